/*
 * Checks the position typed for moving a picture, and moves the name to it within the list.
 */
#include "core/pictures/picture_set_edit.h"

#include <charconv>

std::optional<int> PictureMoveTarget(std::string_view text, int current, int count) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    // from_chars must consume the whole trimmed text: " 3 " with count 5 gives 3, while "3x", "+3"
    // or an empty text gives none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < 0 || value >= count || value == current)
        return std::nullopt;
    return value;
}

bool MovePictureName(std::vector<std::string>& names, int from, int to) {
    const int count = static_cast<int>(names.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    std::string name = std::move(names[static_cast<std::size_t>(from)]);
    // Erasing first makes to an index in the final order: moving 0 to 2 in a, b, c gives b, c, a.
    names.erase(names.begin() + from);
    names.insert(names.begin() + to, std::move(name));
    return true;
}
