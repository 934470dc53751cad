/*
 * Implements the locking list operations for the four levels of the item tree. An entry's key is
 * its address cut to its level: Put replaces by key, Remove matches with zero parts as wildcards,
 * and Sort orders by a padded tuple. Every member function takes the list's own mutex, and
 * Snapshot hands readers a copy. The explicit instantiations at the end supply the four lists the
 * header declares extern.
 */
#include "remote/monitoring/tag_tree_lists.h"

#include <algorithm>
#include <tuple>

namespace {

// Key parts of an entry: its address down to its level.
constexpr int Level(const SConfigA1&) {
    return 1;
}
constexpr int Level(const SConfigA2&) {
    return 2;
}
constexpr int Level(const SConfigA3&) {
    return 3;
}
constexpr int Level(const SConfigA4&) {
    return 4;
}

std::uint16_t Part(const SVarAddr& a, int n) {
    switch (n) {
    case 1:
        return a.A1;
    case 2:
        return a.A2;
    case 3:
        return a.A3;
    default:
        return a.A4;
    }
}

// Compares only the parts up to the level, so two A2 entries (5,3,1,0) and (5,3,9,9) share a key.
template <class Record> bool SameKey(const Record& a, const Record& b) {
    for (int n = 1; n <= Level(a); ++n)
        if (Part(a.Address(), n) != Part(b.Address(), n))
            return false;
    return true;
}

// A zero part of the address matches anything, so (5,0,0,0) matches every entry under A1 5; parts
// below the entry's level are ignored.
template <class Record> bool Matches(const Record& entry, const SVarAddr& address) {
    for (int n = 1; n <= Level(entry); ++n) {
        const std::uint16_t wanted = Part(address, n);
        if (wanted != 0 && wanted != Part(entry.Address(), n))
            return false;
    }
    return true;
}

// Keys are padded to five elements so every level compares lexicographically; only A4 uses DType
// as the last tie-break.
auto SortKey(const SConfigA1& r) {
    return std::make_tuple(r.A1, 0, 0, 0, 0);
}
auto SortKey(const SConfigA2& r) {
    return std::make_tuple(r.A1, r.A2, 0, 0, 0);
}
auto SortKey(const SConfigA3& r) {
    return std::make_tuple(r.A1, r.A2, r.A3, 0, 0);
}
auto SortKey(const SConfigA4& r) {
    return std::make_tuple(r.A1, r.A2, r.A3, r.A4, static_cast<int>(r.DType));
}

} // namespace

template <class Record> void TagTreeList<Record>::Put(const Record& record) {
    std::lock_guard lock(Lock_);
    for (Record& entry : Items_) {
        if (SameKey(entry, record)) {
            entry = record;
            return;
        }
    }
    Items_.push_back(record);
}

template <class Record> void TagTreeList<Record>::Remove(const SVarAddr& address) {
    std::lock_guard lock(Lock_);
    std::erase_if(Items_, [&](const Record& entry) { return Matches(entry, address); });
}

template <class Record> void TagTreeList<Record>::Clear() {
    std::lock_guard lock(Lock_);
    Items_.clear();
}

// The sort is stable, so entries with equal keys keep their arrival order.
template <class Record> void TagTreeList<Record>::Sort() {
    std::lock_guard lock(Lock_);
    std::stable_sort(Items_.begin(), Items_.end(),
                     [](const Record& a, const Record& b) { return SortKey(a) < SortKey(b); });
}

template <class Record> std::size_t TagTreeList<Record>::Count() const {
    std::lock_guard lock(Lock_);
    return Items_.size();
}

template <class Record> std::vector<Record> TagTreeList<Record>::Snapshot() const {
    std::lock_guard lock(Lock_);
    return Items_;
}

template class TagTreeList<SConfigA1>;
template class TagTreeList<SConfigA2>;
template class TagTreeList<SConfigA3>;
template class TagTreeList<SConfigA4>;

// Unlike Remove, zero parts are not wildcards here: all four parts must be equal.
std::optional<SConfigA4> TA4List::FindA4(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3,
                                         std::uint16_t a4) const {
    const SVarAddr wanted(a1, a2, a3, a4);
    std::lock_guard lock(Lock_);
    for (const SConfigA4& entry : Items_)
        if (entry.Address() == wanted)
            return entry;
    return std::nullopt;
}

// Each list is locked on its own, so the four are not changed as one step.
void NzTagTree::SortAll() {
    A1.Sort();
    A2.Sort();
    A3.Sort();
    A4.Sort();
}

void NzTagTree::ClearAll() {
    A1.Clear();
    A2.Clear();
    A3.Clear();
    A4.Clear();
}
