#pragma once
// Pixels that a plug-in paints an object into: 32-bit 0xAARRGGBB, rows without padding. The map window
// shows them as an ARGB32 image at the object's place.
#include "core/plugins/plugin_api.h"

#include <cstdint>
#include <vector>

class TPluginCanvas {
public:
    // Larger objects are painted in part, from their top left.
    static constexpr std::int32_t MaxSide = 8192;

    // A transparent canvas of the size, each side cut to 0..MaxSide.
    void Reset(std::int32_t width, std::int32_t height);
    bool Empty() const { return Width_ == 0 || Height_ == 0; }

    std::int32_t Width() const { return Width_; }
    std::int32_t Height() const { return Height_; }
    std::int32_t Stride() const { return Width_ * 4; }
    const std::uint32_t* Pixels() const { return Pixels_.data(); }
    // 0 outside the canvas.
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;

    // The view handed to the plug-in; valid until the next Reset.
    PLUGINCANVAS View();

private:
    std::int32_t Width_ = 0;
    std::int32_t Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};
