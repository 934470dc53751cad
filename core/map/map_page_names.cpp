/*
 * Finds device records by name and makes names that no record bears, each time scanning a snapshot
 * of PointList.
 */
#include "core/map/map_page_names.h"

#include "core/record/point_list.h"

#include <unordered_set>

std::shared_ptr<TGraphPoint> FindObjectByName(std::string_view name) {
    // Names are compared outside the list's lock: GetName takes the record's own lock.
    for (const auto& record : PointList.Snapshot())
        if (record->GetName() == name)
            return record;
    return nullptr;
}

std::string NewObjectNameCandidate(std::uint64_t n) {
    return n == 0 ? std::string("Новый") : "Новый " + std::to_string(n);
}

std::string MakeNewObjectName() {
    // The names are gathered into a set once, so each candidate costs one lookup instead of a new
    // pass over the list.
    std::unordered_set<std::string> onMap;
    for (const auto& record : PointList.Snapshot())
        onMap.insert(record->GetName());
    std::uint64_t n = 0;
    while (onMap.contains(NewObjectNameCandidate(n)))
        ++n;
    return NewObjectNameCandidate(n);
}
