#pragma once
// The list of every object of every map page. The index is the object number that window messages and
// the wire protocols carry, always together with the record's Id.
//
// Adding, removing and reordering take the list's lock. A removed record is invalid for good (its
// Magic is cleared), even while a thread still holds it; whoever holds it frees it by letting go.
// Functions that take a predicate call it under the list's lock: it must not use the list.
#include "core/record/graph_point.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

class GraphPointList {
public:
    using Ptr = std::shared_ptr<TGraphPoint>;

    GraphPointList() = default;
    ~GraphPointList();
    GraphPointList(const GraphPointList&) = delete;
    GraphPointList& operator=(const GraphPointList&) = delete;

    std::size_t Count() const;
    // The record at the index, or null outside the list.
    Ptr At(std::size_t index) const;
    // The record at the index when it is the one with that Id and still valid, else null.
    Ptr Get(std::size_t index, TPointId id) const;
    bool IsValid(std::size_t index, TPointId id) const { return Get(index, id) != nullptr; }
    std::optional<std::size_t> IndexOf(const TGraphPoint* record) const;
    // Copies of the entries in list order, for walking the list without holding its lock.
    std::vector<Ptr> Snapshot() const;

    // The first record for which pred(const TGraphPoint&) holds, or null.
    template <class Pred> Ptr FindFirst(Pred&& pred) const {
        std::shared_lock lock(Lock_);
        for (const Ptr& p : Points_)
            if (pred(static_cast<const TGraphPoint&>(*p)))
                return p;
        return nullptr;
    }

    // Appends the record; returns its index. A null record is not added (nullopt).
    std::optional<std::size_t> Add(Ptr record);
    // Inserts the record before the index (at the end when the index is the count); false when the
    // index is past the end or the record is null.
    bool Insert(std::size_t index, Ptr record);
    // Removes and invalidates the record at the index; null outside the list.
    Ptr RemoveAt(std::size_t index);
    // Removes and invalidates the record; null when it is not in the list.
    Ptr Remove(const TGraphPoint* record);
    // Removes and invalidates every record for which pred(const TGraphPoint&) holds; returns them in
    // list order.
    template <class Pred> std::vector<Ptr> RemoveIf(Pred&& pred) {
        std::vector<Ptr> removed;
        std::unique_lock lock(Lock_);
        std::vector<Ptr> kept;
        kept.reserve(Points_.size());
        for (Ptr& p : Points_) {
            if (pred(static_cast<const TGraphPoint&>(*p))) {
                p->Magic = 0;
                removed.push_back(std::move(p));
            } else {
                kept.push_back(std::move(p));
            }
        }
        Points_.swap(kept);
        return removed;
    }
    // Removes and invalidates every record; returns them in list order.
    std::vector<Ptr> Clear();
    // Moves the record at from so that it stands at to; false when either is outside the list.
    bool Move(std::size_t from, std::size_t to);

private:
    mutable std::shared_mutex Lock_;
    std::vector<Ptr> Points_;
};

// Every object of every map page.
extern GraphPointList PointList;

// The object at the index of PointList is the record with that Id and still valid.
bool IsValidPoint(std::size_t index, TPointId id);
