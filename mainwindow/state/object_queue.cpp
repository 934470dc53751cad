/*
 * Keeps weak references to map objects without repeats. Add refuses invalid or already queued
 * objects. Contains and Remove match by the pointer each entry still yields. Objects and Count
 * skip entries whose object is gone or invalid, and Count builds the full list on every call.
 */
#include "mainwindow/state/object_queue.h"

#include "core/record/graph_point.h"

#include <algorithm>

bool ObjectQueue::Add(const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object) || Contains(object.get()))
        return false;
    Items_.push_back(object);
    return true;
}

bool ObjectQueue::Contains(const TGraphPoint* object) const {
    return std::any_of(Items_.begin(), Items_.end(),
                       [&](const auto& item) { return item.lock().get() == object; });
}

void ObjectQueue::Remove(const TGraphPoint* object) {
    std::erase_if(Items_, [&](const auto& item) { return item.lock().get() == object; });
}

std::vector<std::shared_ptr<TGraphPoint>> ObjectQueue::Objects() const {
    std::vector<std::shared_ptr<TGraphPoint>> objects;
    for (const auto& item : Items_)
        if (auto object = item.lock(); IsValidPoint(object))
            objects.push_back(std::move(object));
    return objects;
}

std::size_t ObjectQueue::Count() const {
    return Objects().size();
}
