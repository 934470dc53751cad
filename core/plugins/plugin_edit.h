#pragma once
// Moving and resizing a plug-in object on the map with the mouse: where a press falls near the object's
// right and bottom edges, and one step of a resize that follows the cursor.
#include "core/plugins/plugin_api.h"

#include <cstdint>

enum class PluginSizeCursor : std::uint8_t { None, Horizontal, Vertical, Diagonal };

// Presses closer than this to the right or bottom edge resize the object.
inline constexpr std::int32_t PluginResizeZone = 6;
// Width and height a resize keeps at least.
inline constexpr std::int32_t PluginMinimumSize = 8;

// The size cursor for a press at (x, y): diagonal near the bottom-right corner, horizontal near the right
// edge, vertical near the bottom edge, none elsewhere.
PluginSizeCursor PluginResizeCursor(const PLUGINOBJECT& object, std::int32_t x, std::int32_t y);

struct TPluginResizeStep {
    bool Resized = false;
    // The object grew smaller on some side: the map under its old rectangle needs repainting.
    bool Uncovers = false;
    std::int32_t OldLeft = 0, OldTop = 0, OldWidth = 0, OldHeight = 0;
};

// One step of a resize to the cursor (x, y) from the anchor, by the cursor kind. A step that would make
// the width or the height smaller than the minimum does nothing and leaves the anchor; otherwise the
// anchor becomes the cursor.
TPluginResizeStep ResizePluginObject(PLUGINOBJECT& object, PluginSizeCursor cursor, std::int32_t& anchorX,
                                     std::int32_t& anchorY, std::int32_t x, std::int32_t y);
