#pragma once
// The look of the map's hover hints without a screen: the hint colour from the colour steps, the
// gradient's pace, the box size for a caption and where the hint window goes on the screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// HintStyle values.
enum : std::int32_t {
    HintStylePlain = 0,    // "Обычная Windows"
    HintStyleShadow = 1,   // "С тенью"
    HintStyleRounded = 2,  // "Скругленная"
    HintStyleGradient = 3, // "Цветная"
    HintStylePicture = 4,  // "Мраморная (файл картинки)"
};

// The pale yellow of the box, a stored colour value (RGB 255,255,176).
inline constexpr std::uint32_t HintBoxColor = 0xB0FFFF;
inline constexpr int HintShadowSize = 4;   // shadow and rounded border room, pixels
inline constexpr int HintTextLeft = 7;     // text start in the box
inline constexpr int HintTextTop = 4;      // first line's top
inline constexpr int HintExtraWidth = 24;  // box width over the widest line
inline constexpr int HintExtraHeight = 12; // box height over the lines

// One channel of the hint colour: (5 + 25 * (10 - step)) modulo 256, so step 0 gives 255 and 10 gives 5.
int HintColorChannel(std::int32_t step);
// The hint colour of the steps HintR, HintG, HintB as a stored colour value (red in the low byte).
std::uint32_t HintColor(std::int32_t r, std::int32_t g, std::int32_t b);

// The pace of the gradient style: after each line of pixels every channel above Floor drops by its step
// times Factor; short captions fade faster.
struct THintGradient {
    int Factor = 1;
    int Floor = 11;
    bool operator==(const THintGradient&) const = default;
};
THintGradient HintGradientFor(int lineCount);
// The channel value for the next line of pixels.
int NextGradientChannel(int value, std::int32_t step, const THintGradient& pace);

// The caption's lines, split at line feeds; a caption ending with a line feed has an empty last line.
std::vector<std::string> HintCaptionLines(std::string_view caption);

// The box for a caption: the widest line + 24, the lines' heights + 12, 4 more for the shadow and
// rounded styles.
struct THintSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const THintSize&) const = default;
};
THintSize HintBoxSize(int widestLine, int linesHeight, std::int32_t style);

// Where the hint window goes: its left edge 32 pixels left of the mouse (the mouse's x taken as at least
// 32), its top 16 pixels below; moved left to end 2 pixels before the screen's right edge and up to end at
// its bottom when it would pass them. Screen coordinates.
struct THintPlace {
    int Left = 0;
    int Top = 0;
    bool operator==(const THintPlace&) const = default;
};
struct THintScreen {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
THintPlace PlaceHintWindow(int mouseX, int mouseY, const THintSize& size, const THintScreen& screen);
