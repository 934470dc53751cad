/*
 * Entries are composed before the lock is taken, so only the deque operations run under it.
 */
#include "remote/sms/sms_queue.h"

void SmsQueue::Add(std::string_view number, std::string_view text) {
    std::string entry;
    entry.reserve(number.size() + 1 + text.size());
    entry.append(number);
    entry += ':';
    entry.append(text);
    std::lock_guard lock(Lock_);
    Entries_.push_back(std::move(entry));
}

std::size_t SmsQueue::Count() const {
    std::lock_guard lock(Lock_);
    return Entries_.size();
}

void SmsQueue::Clear() {
    // Declared before the guard, so the swapped-out strings are freed after the lock is released.
    std::deque<std::string> dropped;
    std::lock_guard lock(Lock_);
    dropped.swap(Entries_);
}

std::optional<std::string> SmsQueue::TakeFirst() {
    std::lock_guard lock(Lock_);
    if (Entries_.empty())
        return std::nullopt;
    std::string entry = std::move(Entries_.front());
    Entries_.pop_front();
    return entry;
}
