/*
 * Runs Execute on a joinable std::thread owned by the object; LifeLock_ orders starting and
 * joining, WakeLock_ the terminate wake-up and the stored exception.
 */
#include "platform/thread.h"

TThread::TThread(bool createSuspended) : CreatedSuspended_(createSuspended) {}

TThread::~TThread() {
    StopThread();
}

void TThread::Start() {
    std::lock_guard lock(LifeLock_);
    if (Started_.load())
        return;
    Started_.store(true);
    Thread_ = std::thread(&TThread::Run, this);
    // Run stores its own id too, so a WaitFor from inside Execute sees it even before this line
    // runs.
    ThreadId_.store(Thread_.get_id());
}

void TThread::StartUnlessSuspended() {
    if (!CreatedSuspended_)
        Start();
}

void TThread::Run() {
    ThreadId_.store(std::this_thread::get_id());
    try {
        Execute();
    } catch (...) {
        std::lock_guard lock(WakeLock_);
        FatalException_ = std::current_exception();
    }
    Finished_.store(true);
}

void TThread::Terminate() {
    {
        std::lock_guard lock(WakeLock_);
        Terminated_.store(true);
    }
    Wake_.notify_all();
}

void TThread::WaitFor() {
    // A thread cannot join itself, so its own call returns; before Start the id is empty and
    // matches no thread.
    if (std::this_thread::get_id() == ThreadId_.load())
        return;
    std::lock_guard lock(LifeLock_);
    if (Thread_.joinable())
        Thread_.join();
}

void TThread::StopThread() {
    Terminate();
    WaitFor();
}

std::exception_ptr TThread::FatalException() const {
    std::lock_guard lock(WakeLock_);
    return FatalException_;
}

bool TThread::SleepOrTerminated(std::chrono::milliseconds time) {
    std::unique_lock lock(WakeLock_);
    return Wake_.wait_for(lock, time, [this] { return Terminated_.load(); });
}
