/*
 * Keeps one channel state per full address in a vector searched linearly under Lock_. Put replaces
 * the matching entry or appends, reserving 3000 more slots whenever the count reaches Capacity_,
 * which starts at 500. At copies an entry out under the lock.
 */
#include "remote/monitoring/nz_log_list.h"

namespace {

constexpr std::size_t Growth = 3000;

} // namespace

TLogList::TLogList() {
    Items_.reserve(Capacity_);
}

bool TLogList::Put(const SChannelState& record) {
    if (!record.HasFullAddress())
        return false;
    std::lock_guard lock(Lock_);
    for (SChannelState& entry : Items_) {
        if (entry.Address() == record.Address()) {
            entry = record;
            return true;
        }
    }
    if (Items_.size() == Capacity_) {
        Capacity_ += Growth;
        Items_.reserve(Capacity_);
    }
    Items_.push_back(record);
    return true;
}

bool TLogList::At(std::size_t index, SChannelState& record) const {
    std::lock_guard lock(Lock_);
    if (index >= Items_.size())
        return false;
    record = Items_[index];
    return true;
}

std::size_t TLogList::Count() const {
    std::lock_guard lock(Lock_);
    return Items_.size();
}

std::size_t TLogList::Capacity() const {
    std::lock_guard lock(Lock_);
    return Capacity_;
}
