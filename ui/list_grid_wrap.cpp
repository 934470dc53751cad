/*
 * Splits a cell's text into printed lines. It repeatedly takes the longest fitting first line with
 * FitPrintLine and removes it from the rest. Text is handled as UTF-32, so the limits count
 * characters rather than bytes. Each candidate is converted back to UTF-8 for the caller's measure
 * function.
 */
#include "ui/list_grid_wrap.h"

#include "platform/codec.h"

namespace {

constexpr std::size_t MaxTextCharacters = 255;
constexpr std::size_t MaxLineCharacters = 127;
constexpr int CellPadding = 8;

bool IsBreak(char32_t c) {
    return c == U' ' || c == U'.' || c == U',' || c == U'-' || c == U'/' || c == U'_' || c == U';' ||
           c == U':';
}

int Width(std::u32string_view text, const TextWidthFunction& measure) {
    return measure(Utf32ToUtf8(text));
}

} // namespace

std::u32string FitPrintLine(std::u32string_view text, int width, const TextWidthFunction& measure) {
    if (text.empty())
        return {};
    const std::u32string_view head = text.substr(0, MaxLineCharacters);
    // The whole text is returned only when it is within 127 characters and fits the width.
    if (head.size() == text.size() && Width(text, measure) <= width)
        return std::u32string(text);
    // A lone character is returned even when it is wider than width.
    if (text.size() == 1)
        return std::u32string(text);
    // The longest prefix ending with a separator (not at the line's first or last place) that fits.
    for (std::size_t end = head.size() - 1; end >= 2; --end) {
        // The separator is the prefix's last character, so it stays at the end of this line.
        // Example: if "ab cd" is too wide but "ab " fits, the line is "ab " and "cd" is left for
        // the next one.
        if (IsBreak(head[end - 1]) && Width(head.substr(0, end), measure) <= width)
            return std::u32string(head.substr(0, end));
    }
    // Else the longest prefix that fits.
    for (std::size_t end = head.size(); end >= 1; --end) {
        if (Width(head.substr(0, end), measure) <= width)
            return std::u32string(head.substr(0, end));
    }
    // Not even one character fits: the empty result ends WrapPrintText's loop, and the remaining
    // text is not printed.
    return {};
}

std::vector<std::string> WrapPrintText(std::string_view text, int columnWidth,
                                       const TextWidthFunction& measure) {
    // Only the first 255 characters of a cell are ever wrapped and printed.
    std::u32string rest = Utf8ToUtf32(text).substr(0, MaxTextCharacters);
    std::vector<std::string> lines;
    // Example: a column 100 wide measures lines against 92.
    const int width = columnWidth - CellPadding;
    while (!rest.empty()) {
        const std::u32string line = FitPrintLine(rest, width, measure);
        if (line.empty())
            break;
        lines.push_back(Utf32ToUtf8(line));
        rest.erase(0, line.size());
    }
    return lines;
}

int CountPrintLines(std::string_view text, int columnWidth, const TextWidthFunction& measure) {
    return static_cast<int>(WrapPrintText(text, columnWidth, measure).size());
}
