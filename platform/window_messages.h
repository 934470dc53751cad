#pragma once
// Window handles and messages between threads.
//
// A window (or a test) registers a receiver with the message loop of the thread that owns it and
// gets a handle. PostMessage queues a message to that loop; SendMessage runs the receiver on the
// owner's thread and waits for its result. Messages for a window that has closed are dropped.
// Worker threads only post to windows: a thread that sends to a window whose owner is waiting for
// that thread deadlocks, as it would anywhere else.
//
// A text sent with a message belongs to the receiver (Message::Text, which it may move out);
// whatever is not taken, or a message that cannot be delivered, frees its text once.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using HWND = std::uint32_t; // 0 = none; never reused in a run
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

struct Message {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    std::unique_ptr<std::string> Text; // null when the message carries none
};

using MessageReceiver = std::function<LRESULT(Message&)>;

// Runs tasks on the one thread that owns it.
//
// A loop outlives the windows registered with it: a loop's destructor calls
// UnregisterWindowsOf(*this) before anything else, so no message reaches a dying loop.
class MessageLoop {
public:
    virtual ~MessageLoop() = default;
    // Queues the task to run later on the owner thread; false when it cannot be queued.
    // A task that is dropped unrun is destroyed, never run elsewhere.
    virtual bool Post(std::function<void()> task) = 0;
    // True when called on the owner thread.
    virtual bool IsOwnerThread() const = 0;
};

// A plain queue for tests and threads without Qt, pumped by its owner.
// The owner thread is the one that made it, unless BindToCurrentThread moves it.
class MessageQueue : public MessageLoop {
public:
    MessageQueue();
    ~MessageQueue() override;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    bool Post(std::function<void()> task) override;
    bool IsOwnerThread() const override;
    // Makes the calling thread the owner (a worker that pumps a queue made for it).
    void BindToCurrentThread();

    // Runs the tasks queued so far, in order; tasks they queue wait for the next pump.
    // Returns how many ran.
    std::size_t Pump();
    // Waits up to the time given for at least one task, then pumps. Returns how many ran.
    std::size_t WaitAndPump(std::chrono::milliseconds timeout);
    std::size_t Pending() const;

private:
    mutable std::mutex Lock_;
    std::condition_variable Arrived_;
    std::deque<std::function<void()>> Tasks_;
    std::thread::id Owner_;
};

// Registers a window; its receiver runs on the loop's thread. Never returns 0.
HWND RegisterWindow(MessageReceiver receiver, MessageLoop& loop);
// Closes the handle: queued messages to it are dropped, senders waiting on it get 0.
// Called from a thread other than the owner, waits until a receiver call in progress returns.
void UnregisterWindow(HWND window);
// Closes every window registered with the loop (for loop destructors).
void UnregisterWindowsOf(MessageLoop& loop);
bool IsWindow(HWND window);

// Queues the message to the window's thread. False for a closed or unknown handle (the text is then
// freed here).
bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::string text);

// Runs the receiver on the window's thread and returns its result: directly when called on that
// thread, otherwise through its loop, waiting. 0 for an unknown handle, or when the window closes
// before its receiver ran.
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::string text);
// As SendMessage, waiting at most the time given for the receiver to start; a receiver that has started is
// waited for until it returns. None when it did not start in time: the message is then withdrawn and never
// delivered. 0 as SendMessage for an unknown or closed window.
std::optional<LRESULT> SendMessageTimeout(HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                                          std::chrono::milliseconds timeout);
