#pragma once
// Wrapping of one grid cell's text into a printed column: at most 255 characters of the text, at most
// 127 per line, each line fitting the column's width less 8 pixels; lines break after a blank or one of
// ".,-/_;:" where one fits, else after the last character that fits.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The width of a text (UTF-8) in pixels.
using TextWidthFunction = std::function<int(std::string_view)>;

// The first line of text that fits into width; empty when not even one character fits.
std::u32string FitPrintLine(std::u32string_view text, int width, const TextWidthFunction& measure);
// The printed lines of a cell text in a column of that width.
std::vector<std::string> WrapPrintText(std::string_view text, int columnWidth,
                                       const TextWidthFunction& measure);
int CountPrintLines(std::string_view text, int columnWidth, const TextWidthFunction& measure);
