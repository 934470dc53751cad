/*
 * Decides, without widgets, which edge a press takes and what size a move gives. The arithmetic
 * runs in 64 bits, so gaps and sums of 32-bit inputs cannot overflow.
 */
#include "mainwindow/texts/widget_resize.h"

namespace {

constexpr std::int32_t CornerGap = 8;
constexpr std::int32_t EdgeGap = 6;
constexpr std::int32_t MinimumSide = 16;

} // namespace

TResizeCursor ResizeZone(TWidgetSize size, std::int32_t x, std::int32_t y) {
    // Example: a 100×50 widget pressed at (95, 47) has gaps 5 and 3 and takes the corner. At (95,
    // 20), gaps of 5 and 30 take the right edge.
    const std::int64_t right = std::int64_t{size.Width} - x;
    const std::int64_t bottom = std::int64_t{size.Height} - y;
    // The corner is tested first, so gaps of 6 or 7 on both sides still take the corner.
    if (right < CornerGap && bottom < CornerGap)
        return TResizeCursor::Diagonal;
    if (right < EdgeGap)
        return TResizeCursor::Horizontal;
    if (bottom < EdgeGap)
        return TResizeCursor::Vertical;
    return TResizeCursor::None;
}

std::optional<TWidgetSize> ResizedSize(TWidgetSize size, std::int32_t dx, std::int32_t dy,
                                       TResizeCursor cursor) {
    const std::int64_t width = std::int64_t{size.Width} + dx;
    const std::int64_t height = std::int64_t{size.Height} + dy;
    // Both sides are checked even when only one changes. Example: 100×50, Horizontal, dx 10, dy
    // -40 gives height 10 and is refused. The upper bounds keep the narrowing casts below in
    // range.
    if (width < MinimumSide || height < MinimumSide || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    TWidgetSize resized = size;
    // Only the sides of the edge taken change; the other keeps its old value.
    if (cursor == TResizeCursor::Horizontal || cursor == TResizeCursor::Diagonal)
        resized.Width = static_cast<std::int32_t>(width);
    if (cursor == TResizeCursor::Vertical || cursor == TResizeCursor::Diagonal)
        resized.Height = static_cast<std::int32_t>(height);
    return resized;
}
