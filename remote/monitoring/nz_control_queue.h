#pragma once
// Control commands received from the monitoring server, first in first out, until the main window takes
// them one per tick.
#include "remote/monitoring/nz_records.h"

#include <cstddef>
#include <deque>
#include <mutex>

class TControlQueue {
public:
    TControlQueue() = default;
    TControlQueue(const TControlQueue&) = delete;
    TControlQueue& operator=(const TControlQueue&) = delete;

    void Push(const SControlCommand& command);
    // The oldest command; false when none waits.
    bool Pop(SControlCommand& command);
    std::size_t Count() const;
    // Room kept for commands: 10 at first, 10 more each time it is full.
    std::size_t Capacity() const;

private:
    mutable std::mutex Lock_;
    std::deque<SControlCommand> Items_;
    std::size_t Capacity_ = 10;
};
