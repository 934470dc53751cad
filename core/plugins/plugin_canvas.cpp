/*
 * Holds the pixel buffer that a plug-in paints into; Reset sizes it and View hands it out.
 */
#include "core/plugins/plugin_canvas.h"

#include <algorithm>

void TPluginCanvas::Reset(std::int32_t width, std::int32_t height) {
    Width_ = std::clamp(width, 0, MaxSide);
    Height_ = std::clamp(height, 0, MaxSide);
    // Sizes are multiplied as size_t, so even 8192 by 8192 (67,108,864 pixels) cannot overflow
    // int. Every pixel starts at 0, which is fully transparent.
    Pixels_.assign(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_), 0u);
}

std::uint32_t TPluginCanvas::Pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return 0;
    // Rows follow each other without padding, so the index is y * Width + x.
    return Pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) +
                   static_cast<std::size_t>(x)];
}

PLUGINCANVAS TPluginCanvas::View() {
    return PLUGINCANVAS{Pixels_.data(), Width_, Height_, Stride(), 0};
}
