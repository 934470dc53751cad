/*
 * Runs posted tasks on the thread that made the loop by queueing them to a QObject that lives
 * there.
 */
#include "ui/window_handle.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

QtMessageLoop::QtMessageLoop() : Target_(new QObject) {}

QtMessageLoop::~QtMessageLoop() {
    UnregisterWindowsOf(*this);
    delete Target_; // drops the calls still queued to it
}

bool QtMessageLoop::Post(std::function<void()> task) {
    return QMetaObject::invokeMethod(Target_, std::move(task), Qt::QueuedConnection);
}

bool QtMessageLoop::IsOwnerThread() const {
    return QThread::currentThread() == Target_->thread();
}

// Loop_ is declared before Handle_, so it is built before RegisterWindow receives it.
WindowHandle::WindowHandle(MessageReceiver receiver) : Handle_(RegisterWindow(std::move(receiver), Loop_)) {}

WindowHandle::~WindowHandle() {
    UnregisterWindow(Handle_);
}
