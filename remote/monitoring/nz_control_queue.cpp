/*
 * Implements a locked first-in-first-out queue of control commands. Capacity_ grows by 10 whenever
 * the count reaches it, but Push always appends.
 */
#include "remote/monitoring/nz_control_queue.h"

void TControlQueue::Push(const SControlCommand& command) {
    std::lock_guard lock(Lock_);
    if (Items_.size() == Capacity_)
        Capacity_ += 10;
    Items_.push_back(command);
}

bool TControlQueue::Pop(SControlCommand& command) {
    std::lock_guard lock(Lock_);
    if (Items_.empty())
        return false;
    command = Items_.front();
    Items_.pop_front();
    return true;
}

std::size_t TControlQueue::Count() const {
    std::lock_guard lock(Lock_);
    return Items_.size();
}

std::size_t TControlQueue::Capacity() const {
    std::lock_guard lock(Lock_);
    return Capacity_;
}
