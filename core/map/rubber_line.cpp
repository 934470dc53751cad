/*
 * Draws a rubber line on Form pixel by pixel, saving each pixel's old colour in Saved_ in path
 * order. Erase walks the same path and puts those colours back. This works only while Start and
 * End are unchanged, which is why MoveEnd erases before it moves End.
 */
#include "core/map/rubber_line.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

bool RUBBERLINE::Draw(std::int32_t colour) {
    if (!Form)
        return false;
    Colour = colour;
    // Swapping with an empty vector frees the old buffer, not just its contents.
    std::vector<std::int32_t>().swap(Saved_);
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(End.X) - Start.X);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(End.Y) - Start.Y);
    try {
        // If the reservation fails, Draw returns false before any pixel is drawn.
        Saved_.reserve(static_cast<std::size_t>(std::max(dx, dy) + 4));
    } catch (const std::exception&) {
        return false;
    }
    WalkPath(Start, End, [this, colour](std::int32_t x, std::int32_t y) { PutPixel(x, y, colour); });
    return true;
}

void RUBBERLINE::Erase() {
    if (Saved_.empty())
        return;
    if (Form) {
        std::size_t i = 0;
        // The i-th pixel of the path gets back the i-th saved colour; any pixel beyond the saved
        // count is left as it is.
        WalkPath(Start, End, [this, &i](std::int32_t x, std::int32_t y) {
            if (i < Saved_.size())
                Form->SetPixel(x, y, Saved_[i]);
            ++i;
        });
    }
    std::vector<std::int32_t>().swap(Saved_);
}

bool RUBBERLINE::MoveEnd(std::int32_t x, std::int32_t y, std::int32_t colour) {
    Erase();
    End = {x, y};
    return Draw(colour);
}

bool RUBBERLINE::MoveEndTo(TLinePoint point) {
    return MoveEnd(point.X, point.Y, Colour);
}

void RUBBERLINE::PutPixel(std::int32_t x, std::int32_t y, std::int32_t colour) {
    if (!Form)
        return;
    Saved_.push_back(Form->GetPixel(x, y));
    Form->SetPixel(x, y, colour);
}

void RUBBERLINE::ClearPoint(TLinePoint& point) {
    // (-1, -1) marks a point as cleared.
    point.X = -1;
    point.Y = -1;
}
