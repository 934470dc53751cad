#pragma once
// Ends and frees stopped threads on a thread of its own, so that whoever stops them waits neither for an
// exchange in progress nor for a line to close.
#include "platform/thread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class ThreadReaper {
public:
    ThreadReaper();
    // Frees everything handed over, then ends.
    ~ThreadReaper();
    ThreadReaper(const ThreadReaper&) = delete;
    ThreadReaper& operator=(const ThreadReaper&) = delete;

    // Asks each thread to end (they may be told already) and frees it once it has; returns at once. A
    // thread still held elsewhere is freed by its last holder.
    void Retire(std::vector<std::shared_ptr<TThread>> threads);
    // Waits until every thread handed over has ended and is let go.
    void WaitIdle();

private:
    class Worker;
    void Run(const Worker& worker);

    std::mutex Lock_;
    std::condition_variable Changed_;
    std::deque<std::shared_ptr<TThread>> Queue_;
    bool Busy_ = false; // one taken from the queue and not yet let go
    bool Stop_ = false;
    std::unique_ptr<Worker> Worker_; // started with the first thread handed over
};
