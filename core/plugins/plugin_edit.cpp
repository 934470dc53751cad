/*
 * Handles resizing a plug-in object with the mouse. PluginResizeCursor picks a cursor from the
 * pointer's distance to the object's right and bottom edges. ResizePluginObject then applies each
 * mouse move to the object's size, measured from an anchor point that it moves forward.
 */
#include "core/plugins/plugin_edit.h"

PluginSizeCursor PluginResizeCursor(const PLUGINOBJECT& object, std::int32_t x, std::int32_t y) {
    const std::int32_t right = object.Left + object.Width - x;
    const std::int32_t bottom = object.Top + object.Height - y;
    // Both distances under PluginResizeZone means the bottom right corner. A distance turns
    // negative once the pointer is past an edge, and that still counts as inside the zone.
    if (right < PluginResizeZone && bottom < PluginResizeZone)
        return PluginSizeCursor::Diagonal;
    if (right < PluginResizeZone)
        return PluginSizeCursor::Horizontal;
    if (bottom < PluginResizeZone)
        return PluginSizeCursor::Vertical;
    return PluginSizeCursor::None;
}

TPluginResizeStep ResizePluginObject(PLUGINOBJECT& object, PluginSizeCursor cursor, std::int32_t& anchorX,
                                     std::int32_t& anchorY, std::int32_t x, std::int32_t y) {
    TPluginResizeStep step;
    if (cursor == PluginSizeCursor::None)
        return step;
    const std::int32_t dx = x - anchorX;
    const std::int32_t dy = y - anchorY;
    // The minimum is checked for both width and height whatever the cursor. A refused move leaves
    // the anchor where it was, so the next move is measured from it again.
    if (object.Width + dx < PluginMinimumSize || object.Height + dy < PluginMinimumSize)
        return step;
    // Shrinking exposes map area that must be redrawn. For example, Width 100, anchorX 200 and x
    // 190 give dx -10, Width 90 and Uncovers true.
    step.Uncovers = dx < 0 || dy < 0;
    step.OldLeft = object.Left;
    step.OldTop = object.Top;
    step.OldWidth = object.Width;
    step.OldHeight = object.Height;
    anchorX = x;
    anchorY = y;
    if (cursor != PluginSizeCursor::Vertical)
        object.Width += dx;
    if (cursor != PluginSizeCursor::Horizontal)
        object.Height += dy;
    step.Resized = true;
    return step;
}
