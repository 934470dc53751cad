/*
 * Joins and frees retired threads on a single worker that is started lazily. Retire asks each
 * thread to terminate and queues it. Run takes one thread at a time, waits for it outside the lock
 * and drops the queue's reference. WaitIdle blocks until the queue is empty and nothing is in
 * hand. Lock_ guards all of this state, and each change is signalled on Changed_.
 */
#include "devices/polling/thread_reaper.h"

class ThreadReaper::Worker : public TThread {
public:
    explicit Worker(ThreadReaper& owner) : TThread(true), Owner_(owner) {}
    ~Worker() override { StopThread(); }

protected:
    void Execute() override { Owner_.Run(*this); }

private:
    ThreadReaper& Owner_;
};

ThreadReaper::ThreadReaper() = default;

ThreadReaper::~ThreadReaper() {
    {
        std::lock_guard lock(Lock_);
        Stop_ = true;
    }
    Changed_.notify_all();
    if (Worker_)
        Worker_->WaitFor();
}

void ThreadReaper::Retire(std::vector<std::shared_ptr<TThread>> threads) {
    for (const std::shared_ptr<TThread>& thread : threads)
        thread->Terminate();
    {
        std::lock_guard lock(Lock_);
        for (std::shared_ptr<TThread>& thread : threads)
            Queue_.push_back(std::move(thread));
        if (!Worker_) {
            Worker_ = std::make_unique<Worker>(*this);
            Worker_->Start();
        }
    }
    Changed_.notify_all();
}

void ThreadReaper::WaitIdle() {
    std::unique_lock lock(Lock_);
    Changed_.wait(lock, [this] { return Queue_.empty() && !Busy_; });
}

void ThreadReaper::Run(const Worker&) {
    std::unique_lock lock(Lock_);
    for (;;) {
        Changed_.wait(lock, [this] { return !Queue_.empty() || Stop_; });
        // Once Stop_ is set, the worker still drains the queue first and returns only when the
        // queue is empty.
        if (Queue_.empty())
            return;
        std::shared_ptr<TThread> thread = std::move(Queue_.front());
        Queue_.pop_front();
        Busy_ = true;
        // The lock is released while joining so Retire and WaitIdle are not blocked by a slow
        // thread.
        lock.unlock();
        thread->WaitFor();
        thread.reset(); // frees it here (and closes its line) unless someone still holds it
        lock.lock();
        // Busy_ is cleared only after the reference is dropped, so WaitIdle cannot return while a
        // thread is still being freed.
        Busy_ = false;
        Changed_.notify_all();
    }
}
