#pragma once
// Resizing a map text or graph with Shift and the mouse near its right or bottom edge: which edge the
// press takes, and the size each step of the mouse gives. Non-visual.
#include <cstdint>
#include <optional>

enum class TResizeCursor : std::uint8_t { None, Horizontal, Diagonal, Vertical };

struct TWidgetSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TWidgetSize&) const = default;
};

// The edge a Shift press at (x, y) inside a widget of the size takes: the corner when both gaps to the
// right and bottom edges are below 8, else the right edge when its gap is below 6, else the bottom edge.
TResizeCursor ResizeZone(TWidgetSize size, std::int32_t x, std::int32_t y);

// The size after the mouse moved by (dx, dy): the width, the height or both by the edge taken; none when
// either new side would be below 16, whichever edge is taken.
std::optional<TWidgetSize> ResizedSize(TWidgetSize size, std::int32_t dx, std::int32_t dy,
                                       TResizeCursor cursor);
