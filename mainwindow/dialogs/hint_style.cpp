/*
 * Pure computations behind the hint's look: colour channels from the 0..10 steps, the gradient
 * pace, the box size and the window position. None of them touches a widget.
 */
#include "mainwindow/dialogs/hint_style.h"

#include <algorithm>

int HintColorChannel(std::int32_t step) {
    const std::int64_t value = 5 + 25 * (10 - static_cast<std::int64_t>(step));
    // The double modulo keeps the result in 0..255 for any step: step 11 gives -20, which wraps to
    // 236.
    return static_cast<int>(((value % 256) + 256) % 256);
}

std::uint32_t HintColor(std::int32_t r, std::int32_t g, std::int32_t b) {
    return static_cast<std::uint32_t>(HintColorChannel(r)) |
           static_cast<std::uint32_t>(HintColorChannel(g)) << 8 |
           static_cast<std::uint32_t>(HintColorChannel(b)) << 16;
}

THintGradient HintGradientFor(int lineCount) {
    // One line fades by 3 per step down to 33 and two lines by 2 down to 22; any other count, zero
    // included, fades by 1 down to 11.
    if (lineCount == 1)
        return {3, 33};
    if (lineCount == 2)
        return {2, 22};
    return {1, 11};
}

int NextGradientChannel(int value, std::int32_t step, const THintGradient& pace) {
    if (value <= pace.Floor)
        return value;
    // The 64-bit product and the clamp keep large or negative steps from overflowing or leaving
    // 0..255.
    const std::int64_t next = value - static_cast<std::int64_t>(step) * pace.Factor;
    return static_cast<int>(std::clamp<std::int64_t>(next, 0, 255));
}

std::vector<std::string> HintCaptionLines(std::string_view caption) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = caption.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(caption.substr(start));
            return lines;
        }
        lines.emplace_back(caption.substr(start, end - start));
        start = end + 1;
    }
}

THintSize HintBoxSize(int widestLine, int linesHeight, std::int32_t style) {
    THintSize size{widestLine + HintExtraWidth, linesHeight + HintExtraHeight};
    if (style == HintStyleShadow || style == HintStyleRounded)
        size.Height += HintShadowSize;
    return size;
}

THintPlace PlaceHintWindow(int mouseX, int mouseY, const THintSize& size, const THintScreen& screen) {
    // A mouse at x 10 on a screen starting at 0 gives a left edge of 0, not -22.
    THintPlace place{std::max(mouseX, screen.Left + 32) - 32, mouseY + 16};
    const int right = screen.Left + screen.Width;
    const int bottom = screen.Top + screen.Height;
    // With a screen width of 1024, a box 200 wide placed at 900 would pass 1024, so its left edge
    // becomes 822.
    if (place.Left + size.Width > right)
        place.Left = right - size.Width - 2;
    if (place.Top + size.Height > bottom)
        place.Top = bottom - size.Height;
    return place;
}
