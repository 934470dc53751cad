/*
 * Keeps the 100 newest events in a fixed array behind one mutex, so Push, Copy and Clear never
 * interleave. The object index is kept apart as an atomic.
 */
#include "journal/last_events.h"

#include <algorithm>

LASTEVENTS LastEventsList;
std::atomic<std::int32_t> LastEventObjectIndex{0};

void LASTEVENTS::Push(const JOURNALREC& record, std::weak_ptr<TGraphPoint> point) {
    std::lock_guard<std::mutex> guard(Lock_);
    // Shifting entries 0..98 up one place overwrites entry 99, the oldest, so the array never
    // grows.
    std::move_backward(Items_.begin(), Items_.end() - 1, Items_.end());
    Items_[0].Record = record;
    Items_[0].Point = std::move(point);
}

// Returning the array by value under the lock gives a reader a snapshot that a concurrent Push
// cannot tear.
std::array<LASTEVENT, LastEventsCount> LASTEVENTS::Copy() const {
    std::lock_guard<std::mutex> guard(Lock_);
    return Items_;
}

void LASTEVENTS::Clear() {
    std::lock_guard<std::mutex> guard(Lock_);
    for (LASTEVENT& item : Items_)
        item.Record = JOURNALREC{};
}
