#pragma once
// The relations display of key X: lines from an object to the objects linked with it (same name, the
// linked lift block, the loops a key reader guards), as plain data for the map to draw. No Qt.
#include <cstdint>
#include <memory>
#include <vector>

class TGraphPoint;

struct TRelationLine {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::uint32_t Colour = 0; // stored colour value, red in the low byte
    bool operator==(const TRelationLine&) const = default;
};

// The lines for a press at (x, y) on the object, with the objects of the map in list order; empty when an
// object that is not polled has no polled namesake.
std::vector<TRelationLine> RelationLines(const std::shared_ptr<TGraphPoint>& object, std::int32_t x,
                                         std::int32_t y,
                                         const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                         std::int32_t currentPage);

// The centre of the object's picture.
std::int32_t PointCenterX(const TGraphPoint& point);
std::int32_t PointCenterY(const TGraphPoint& point);
