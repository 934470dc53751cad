#pragma once
// Names of the map's device objects: finding an object by name and making a name no object bears.
#include "core/record/graph_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The first record of PointList whose name equals the text exactly (letter case counts), or null.
std::shared_ptr<TGraphPoint> FindObjectByName(std::string_view name);

// "Новый", or when an object of PointList bears that name the first of "Новый 1", "Новый 2", ... that none
// bears (exact comparison).
std::string MakeNewObjectName();

// The candidates in the order MakeNewObjectName tries them: 0 gives "Новый", n gives "Новый n".
std::string NewObjectNameCandidate(std::uint64_t n);
