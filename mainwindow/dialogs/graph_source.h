#pragma once
// Values that feed a map graph: a duplex data block of the map named by the graph, and the current second.
#include <cstdint>
#include <memory>
#include <string_view>

class TGraphPoint;

// The value index that reads the second of the local time (0..59) instead of the block's table.
inline constexpr std::int32_t GraphSecondsIndex = 32;

// The valid duplex data block (kind 12) of that name in PointList, or null.
std::shared_ptr<TGraphPoint> FindZxrlPointByName(std::string_view name);

// The value at the index of the named block: false without such a block, and while the block has not
// delivered values; index 32 gives the current second for any existing block.
bool GraphSourceValue(std::string_view sourceName, std::int32_t index, double& value);
