#pragma once
// Pasting copied device objects into the map: copies of a selection moved by an offset, or of one object
// at a point, under fresh names, with line addresses taken away so that no two devices answer at one
// address. The copies are appended to PointList.
#include "core/record/graph_point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// How far to the right and down a pasted selection may reach: a copy's left stays at most Width less its
// picture width, its top at most Bottom less its picture height (no lower limits).
struct TPasteArea {
    std::int32_t Width = 0;
    std::int32_t Bottom = 0;
};

// Builds the hint and picture of a record just added to the map.
using TPastedHint = std::function<void(TGraphPoint&)>;

// Copies of the selected objects, in selection order, moved by the offset and limited by the area, on the
// page. Copies that shared a name share one fresh name, and a key reader's LinkName that named a copied
// object names its copy. Line devices get no address (255). Objects no longer on the map are skipped.
// Returns the copies in the order they were appended.
std::vector<std::shared_ptr<TGraphPoint>>
PasteSelection(const std::vector<std::shared_ptr<TGraphPoint>>& selection, std::int32_t offsetX,
               std::int32_t offsetY, TPasteArea area, std::int32_t page, const TPastedHint& hint);

// A copy of the object at (x, y) on the page under a fresh name; nothing when the object is no longer on
// the map. A polled device's copy gets no address, and with copyLinked the objects that take their state
// from it (same name, not polled) are copied too, at the same offsets from the point and under the same
// fresh name. Returns the copies in the order they were appended.
std::vector<std::shared_ptr<TGraphPoint>> PasteObject(const std::shared_ptr<TGraphPoint>& source,
                                                      std::int32_t x, std::int32_t y, std::int32_t page,
                                                      bool copyLinked, const TPastedHint& hint);
