/*
 * Implements the shared object list as a vector of shared records behind a reader-writer lock:
 * lookups take the shared lock and every change takes the exclusive one. Each removal path, and
 * the destructor, clears the record's Magic before the list lets go of it, so a thread still
 * holding the record finds it invalid while its last holder frees it. Get pairs the index with the
 * Id, so a message naming an object that has since moved or gone resolves to null instead of to
 * another record.
 */
#include "core/record/point_list.h"

#include <algorithm>
#include <mutex>

GraphPointList PointList;

// Records still listed at destruction are marked invalid too, so copies held elsewhere no longer
// read as live objects.
GraphPointList::~GraphPointList() {
    for (Ptr& p : Points_)
        p->Magic = 0;
}

std::size_t GraphPointList::Count() const {
    std::shared_lock lock(Lock_);
    return Points_.size();
}

GraphPointList::Ptr GraphPointList::At(std::size_t index) const {
    std::shared_lock lock(Lock_);
    return index < Points_.size() ? Points_[index] : nullptr;
}

GraphPointList::Ptr GraphPointList::Get(std::size_t index, TPointId id) const {
    std::shared_lock lock(Lock_);
    if (index >= Points_.size())
        return nullptr;
    const Ptr& p = Points_[index];
    // The Id check rejects a different record that now stands at this index after a removal,
    // insert or move; IsValidPoint then checks the record itself.
    return p->Id == id && IsValidPoint(p) ? p : nullptr;
}

std::optional<std::size_t> GraphPointList::IndexOf(const TGraphPoint* record) const {
    std::shared_lock lock(Lock_);
    // A linear scan by address; a null or unlisted record gives nullopt.
    for (std::size_t i = 0; i < Points_.size(); ++i)
        if (Points_[i].get() == record)
            return i;
    return std::nullopt;
}

std::vector<GraphPointList::Ptr> GraphPointList::Snapshot() const {
    std::shared_lock lock(Lock_);
    // Copying the vector raises each entry's reference count, so the records stay alive while the
    // caller walks them without the lock.
    return Points_;
}

std::optional<std::size_t> GraphPointList::Add(Ptr record) {
    if (!record)
        return std::nullopt;
    std::unique_lock lock(Lock_);
    Points_.push_back(std::move(record));
    // The index is read under the same lock as the push, so it is the new record's even when other
    // writers are waiting.
    return Points_.size() - 1;
}

bool GraphPointList::Insert(std::size_t index, Ptr record) {
    if (!record)
        return false;
    std::unique_lock lock(Lock_);
    if (index > Points_.size())
        return false;
    // An index equal to the size appends.
    Points_.insert(Points_.begin() + static_cast<std::ptrdiff_t>(index), std::move(record));
    return true;
}

GraphPointList::Ptr GraphPointList::RemoveAt(std::size_t index) {
    std::unique_lock lock(Lock_);
    if (index >= Points_.size())
        return nullptr;
    // The pointer is moved out before the erase, so the record outlives the vector shift and
    // reaches the caller with Magic cleared.
    Ptr p = std::move(Points_[index]);
    Points_.erase(Points_.begin() + static_cast<std::ptrdiff_t>(index));
    p->Magic = 0;
    return p;
}

GraphPointList::Ptr GraphPointList::Remove(const TGraphPoint* record) {
    std::unique_lock lock(Lock_);
    const auto it =
        std::find_if(Points_.begin(), Points_.end(), [record](const Ptr& p) { return p.get() == record; });
    if (it == Points_.end())
        return nullptr;
    Ptr p = std::move(*it);
    Points_.erase(it);
    p->Magic = 0;
    return p;
}

std::vector<GraphPointList::Ptr> GraphPointList::Clear() {
    std::vector<Ptr> removed;
    std::unique_lock lock(Lock_);
    // Swapping empties the list in one step under the lock; the records are marked invalid before
    // the lock is released.
    removed.swap(Points_);
    for (Ptr& p : removed)
        p->Magic = 0;
    return removed;
}

bool GraphPointList::Move(std::size_t from, std::size_t to) {
    std::unique_lock lock(Lock_);
    if (from >= Points_.size() || to >= Points_.size())
        return false;
    // Example: moving 1 to 3 on A B C D E rotates [1,4) left by one and gives A C D B E. Moving 3
    // to 1 rotates [1,4) right by one and gives A D B C E. When from equals to, nothing moves and
    // the result is still true.
    if (from < to)
        std::rotate(Points_.begin() + static_cast<std::ptrdiff_t>(from),
                    Points_.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    Points_.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else if (to < from)
        std::rotate(Points_.begin() + static_cast<std::ptrdiff_t>(to),
                    Points_.begin() + static_cast<std::ptrdiff_t>(from),
                    Points_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    return true;
}

bool IsValidPoint(std::size_t index, TPointId id) {
    return PointList.IsValid(index, id);
}
