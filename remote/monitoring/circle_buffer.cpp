/*
 * Implements a locked byte queue whose unread bytes lie in Data_[Read_, Write_). Every public
 * method takes Lock_, and MakeRoom, called under it, either grows the storage in Step_ increments
 * or slides the unread run to the front so that n bytes fit at Write_. Writers either Add a block,
 * or call GetFreePointer, fill the space and then Commit. Readers Peek and then Remove. Emptying
 * through Remove or Clear puts both positions back to 0.
 */
#include "remote/monitoring/circle_buffer.h"

#include "remote/monitoring/norvek_log.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Negative sizes are clamped: the initial storage is at least 0, the step at least 1 so the growth
// loop in MakeRoom ends, and a negative maximum becomes 0, meaning no limit.
TCircleBuffer::TCircleBuffer(int initialSize, int step, int maximum)
    : Data_(static_cast<std::size_t>(std::max(initialSize, 0))), Step_(std::max(step, 1)),
      Maximum_(std::max(maximum, 0)) {}

int TCircleBuffer::Count() const {
    std::lock_guard lock(Lock_);
    return Write_ - Read_;
}

// With no maximum, room is what still fits below INT_MAX. Otherwise the result is clamped so it is
// never negative.
int TCircleBuffer::Room() const {
    std::lock_guard lock(Lock_);
    if (Maximum_ == 0)
        return INT_MAX - (Write_ - Read_);
    return std::max(Maximum_ - (Write_ - Read_), 0);
}

// The caller holds Lock_.
bool TCircleBuffer::MakeRoom(int n) {
    const int count = Write_ - Read_;
    int size = static_cast<int>(Data_.size());
    if (size - count < n) {
        // Grow by whole steps until n bytes fit, but never past the maximum.
        const long long needed = static_cast<long long>(count) + n;
        long long grown = size;
        while (grown < needed)
            grown += Step_;
        if ((Maximum_ != 0 && grown > Maximum_) || grown > INT_MAX)
            return false;
        std::vector<std::uint8_t> bigger(static_cast<std::size_t>(grown));
        std::copy(Data_.begin() + Read_, Data_.begin() + Write_, bigger.begin());
        Data_.swap(bigger);
        Read_ = 0;
        Write_ = count;
        size = static_cast<int>(grown);
    }
    // Total space can suffice while the tail is short. For example, size 16, Read_ 12, Write_ 14
    // and n 4: 14 bytes are free but only 2 follow Write_, so the 2 unread bytes move to 0 and
    // Write_ becomes 2. memmove is used because the ranges may overlap.
    if (size - Write_ < n) {
        std::memmove(Data_.data(), Data_.data() + Read_, static_cast<std::size_t>(count));
        Read_ = 0;
        Write_ = count;
    }
    return true;
}

bool TCircleBuffer::Add(const void* bytes, int n) {
    if (bytes == nullptr || n <= 0)
        return true;
    {
        std::lock_guard lock(Lock_);
        if (MakeRoom(n)) {
            std::memcpy(Data_.data() + Write_, bytes, static_cast<std::size_t>(n));
            Write_ += n;
            return true;
        }
    }
    // The log is written after the lock scope ends, so the file I/O does not hold Lock_.
    WriteNorvekLog("INFO\tTCircleBuffer::Add() Increase() error (%d bytes dropped !)", n);
    return false;
}

std::uint8_t* TCircleBuffer::GetFreePointer(int n) {
    {
        std::lock_guard lock(Lock_);
        // For n <= 0 the current write position is returned without making room.
        if (n <= 0 || MakeRoom(n))
            return Data_.data() + Write_;
    }
    WriteNorvekLog("INFO\tTCircleBuffer::GetFreePointer() Increase() error (%d bytes refused !)", n);
    return nullptr;
}

void TCircleBuffer::Commit(int n) {
    std::lock_guard lock(Lock_);
    // Write_ is capped at the storage size, so an oversized n cannot move it past the end.
    if (n > 0)
        Write_ = std::min(Write_ + n, static_cast<int>(Data_.size()));
}

bool TCircleBuffer::Peek(void* destination, int n) const {
    if (destination == nullptr || n < 1)
        return true;
    std::lock_guard lock(Lock_);
    if (Write_ - Read_ < n)
        return false;
    std::memcpy(destination, Data_.data() + Read_, static_cast<std::size_t>(n));
    return true;
}

void TCircleBuffer::Remove(int n) {
    if (n < 1)
        return;
    std::lock_guard lock(Lock_);
    // Resetting to 0 lets later writes start at the front without a move.
    if (n >= Write_ - Read_) {
        Read_ = 0;
        Write_ = 0;
    } else {
        Read_ += n;
    }
}

void TCircleBuffer::Clear() {
    std::lock_guard lock(Lock_);
    Read_ = 0;
    Write_ = 0;
}

int TCircleBuffer::Size() const {
    std::lock_guard lock(Lock_);
    return static_cast<int>(Data_.size());
}

int TCircleBuffer::ReadPosition() const {
    std::lock_guard lock(Lock_);
    return Read_;
}

int TCircleBuffer::WritePosition() const {
    std::lock_guard lock(Lock_);
    return Write_;
}
