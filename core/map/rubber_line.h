#pragma once
// A one-pixel straight line drawn on a canvas pixel by pixel, remembering every pixel it covers so that it
// can be taken away without a trace: the rubber line that follows the mouse while two map objects are
// linked, and the lines that show which objects are linked with one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A point of a line, canvas pixels.
struct TLinePoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TLinePoint&) const = default;
};

// The pixels a line is drawn on. Colours are stored colour values (red in the low byte).
class TPixelCanvas {
public:
    virtual std::int32_t GetPixel(std::int32_t x, std::int32_t y) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, std::int32_t colour) = 0;

protected:
    ~TPixelCanvas() = default;
};

class RUBBERLINE {
public:
    // Both ends at (0, 0), nothing saved. Without a form nothing is drawn.
    RUBBERLINE() = default;
    explicit RUBBERLINE(TPixelCanvas* form) : Form(form) {}
    // Frees the saved pixels without putting them back.
    ~RUBBERLINE() = default;
    RUBBERLINE(const RUBBERLINE&) = delete;
    RUBBERLINE& operator=(const RUBBERLINE&) = delete;

    // Draws the line from Start to End in the colour, saving the pixels under it (those of an earlier
    // drawing are dropped, not put back). False without a form or when no room for the pixels is had.
    bool Draw(std::int32_t colour);
    // Puts the saved pixels back along the same path and frees them; without a form it only frees them.
    void Erase();
    // Erase, move the end, Draw in the colour.
    bool MoveEnd(std::int32_t x, std::int32_t y, std::int32_t colour);
    // MoveEnd in the colour of the last drawing.
    bool MoveEndTo(TLinePoint point);
    // Saves the canvas colour at (x, y), then sets it to the colour.
    void PutPixel(std::int32_t x, std::int32_t y, std::int32_t colour);

    // Sets both coordinates of the point to -1, meaning no point.
    static void ClearPoint(TLinePoint& point);

    // A float truncated toward zero; a value outside the 32-bit range gives the lowest number, as the
    // processor's conversion does.
    static std::int32_t TruncateToInt32(float value);
    // Calls visit(x, y) for every pixel of the line from start to end, in drawing order.
    template <class Visit> static void WalkPath(TLinePoint start, TLinePoint end, Visit&& visit);

    TLinePoint Start;
    TLinePoint End;
    std::int32_t Colour = 0;
    TPixelCanvas* Form = nullptr;

    std::size_t SavedCount() const { return Saved_.size(); }
    const std::vector<std::int32_t>& Saved() const { return Saved_; }

private:
    std::vector<std::int32_t> Saved_; // canvas colours under the drawn pixels, in drawing order
};

inline std::int32_t RUBBERLINE::TruncateToInt32(float value) {
    if (!(value > -2147483649.0f && value < 2147483648.0f))
        return INT32_MIN;
    return static_cast<std::int32_t>(std::trunc(value));
}

template <class Visit> void RUBBERLINE::WalkPath(TLinePoint start, TLinePoint end, Visit&& visit) {
    std::int64_t x1 = start.X, y1 = start.Y, x2 = end.X, y2 = end.Y;
    if (x1 == x2) {
        if (y2 < y1)
            std::swap(y1, y2);
        for (std::int64_t y = y1; y <= y2; ++y)
            visit(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y));
        return;
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Slope and intercept in single precision, each rounded once; every column's y truncated toward zero.
    const float m = static_cast<float>(static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1));
    const float b = static_cast<float>(static_cast<double>(y1) - static_cast<double>(x1) * m);
    visit(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
    std::int64_t p = y1;
    for (std::int64_t x = x1 + 1; x <= x2; ++x) {
        const float product = static_cast<float>(x) * m;
        const float sum = product + b;
        const std::int64_t y = TruncateToInt32(sum);
        // Fill the gap to the previous column so that a steep line has no holes.
        for (std::int64_t g = p - 1; g > y; --g)
            visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(g));
        for (std::int64_t g = p + 1; g < y; ++g)
            visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(g));
        visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        p = y;
    }
}
