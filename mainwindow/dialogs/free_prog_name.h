#pragma once
// Program names for map elements: the first of a base and 1, 2, ... that no element bears.
#include <string>
#include <string_view>
#include <vector>

// The first of base + "1", base + "2", ... that none of the names equals, letter case ignored (Latin and
// Cyrillic).
std::string FirstFreeProgName(std::string_view base, const std::vector<std::string>& taken);
