#pragma once
// The lists of the text label dialog: the click actions of a map text, the operator commands that action 2
// posts (the item's index is the command number of WM_OPERATOR_COMMAND) and the view categories of
// action 6 (the index is the category; the report window of that action is of kind index + 14).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t TextActionCount = 8;
inline constexpr std::size_t OperatorCommandCount = 40;
inline constexpr std::size_t ViewCategoryCount = 84;
inline constexpr std::int32_t ViewReportKindOffset = 14;

extern const std::array<const char*, TextActionCount> TextActionNames;
extern const std::array<const char*, OperatorCommandCount> OperatorCommandNames;
// The view categories without their common beginning "Просмотр ".
extern const std::array<const char*, ViewCategoryCount> ViewCategoryTails;

// The item of a view category as the list shows it: "Просмотр " and the category's text.
std::string ViewCategoryName(std::size_t category);
