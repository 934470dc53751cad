#pragma once
// The fields of a free map text and of its label that the map page file stores, as plain values. The font
// stays as the file keeps it; the main window turns it into its own font when it makes the label.
#include <cstddef>
#include <cstdint>
#include <string>

struct TTextFields {
    static constexpr std::size_t ProgNameSize = 32; // 31 characters
    static constexpr std::size_t BasicSize = 128;   // 127 characters
    static constexpr std::size_t VideoTagSize = 128;

    std::string Text;     // the label's text (key "Name")
    bool Visible = true;  // the operator's "shown" flag of the text
    std::int32_t Top = 0; // label bounds, pixels
    std::int32_t Left = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Alignment = 0; // 0 left, 1 right, 2 centre
    std::int32_t Layout = 0;    // 0 top, 1 centre, 2 bottom
    bool AutoSize = true;
    bool Transparent = false;
    bool WordWrap = false;
    std::uint32_t Color = 0xFFFFFF; // background, a stored colour value
    std::uint32_t FontColor = 0;
    // Negative: the characters' height in pixels; positive: the cell height. FontSize, applied after it,
    // wins when it is not 0.
    std::int32_t FontHeight = 0;
    std::string FontName = "Tahoma";
    std::int32_t FontSize = 16; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::uint8_t Charset = 1;
    std::int32_t Pitch = 0; // 0 default, 1 variable, 2 fixed
    std::string ProgName;
    std::int32_t Action = 0; // click action code
    std::int32_t ActionParam = 0;
    std::string Basic; // program file of the "run program" action
    std::string VideoTag;

    std::int32_t MapIndex = 0; // page that shows the text
    bool Shown = false;        // label made visible: its page is the current one

    bool operator==(const TTextFields&) const = default;
};
