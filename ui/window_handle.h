#pragma once
// Window handles for Qt windows: messages to the handle run on the thread the window lives in.
#include "platform/window_messages.h"

#include <functional>

class QObject;

// Runs tasks on the thread that made it (the GUI thread) through Qt's event loop.
// Made and destroyed on that thread; its destructor closes the windows registered with it and
// drops the tasks still queued.
class QtMessageLoop : public MessageLoop {
public:
    QtMessageLoop();
    ~QtMessageLoop() override;
    QtMessageLoop(const QtMessageLoop&) = delete;
    QtMessageLoop& operator=(const QtMessageLoop&) = delete;

    bool Post(std::function<void()> task) override;
    bool IsOwnerThread() const override;

private:
    QObject* Target_; // lives in the owner thread; queued calls run on it
};

// A window's handle: registered when made, closed when destroyed. A window keeps it as a member,
// made in the GUI thread, so messages posted to Handle() reach the receiver there.
class WindowHandle {
public:
    explicit WindowHandle(MessageReceiver receiver);
    ~WindowHandle();
    WindowHandle(const WindowHandle&) = delete;
    WindowHandle& operator=(const WindowHandle&) = delete;

    HWND Handle() const { return Handle_; }

private:
    QtMessageLoop Loop_;
    HWND Handle_;
};
