/*
 * Sets a record's caption and picture and chooses the caption's look by kind. SetPicture,
 * SetCaption and SetCaptionColor store a value and, only when it changed, OR a bit into
 * RedrawRequest_. Those bits collect until TakeRedrawRequest takes and clears them. UpdateCaption
 * applies each kind's caption rules through these setters, so a call that changes nothing asks for
 * no redraw. TemperatureColorValue maps degrees to a colour in four linear pieces.
 */
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "platform/codec.h"

#include <algorithm>

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t ButtonFace = 0xFF00000F; // system colour: button face

} // namespace

// The pieces meet at -55, 0, 14/15, 29/30 and 125. For example, t = -55 gives 0xFF0000, and t = 0
// gives (14025 / 56 = 250) * 256 + 0xFF0000 = 0xFFFA00. t = 15 gives 0x00FF00, and t = 125 gives
// 0x00FFFF - 255 * 256 = 0x0000FF.
std::uint32_t TemperatureColorValue(int t) {
    t = std::clamp(t, -55, 125);
    int colour;
    if (t <= 0)
        colour = ((255 * t + 14025) / 56) * 256 + 0xFF0000;
    else if (t <= 14)
        colour = 0xFFFF00 - ((255 * t - 255) / 14) * 65536;
    else if (t <= 29)
        colour = (255 * t - 3825) / 15 + 0x00FF00;
    else
        colour = 0x00FFFF - ((255 * t - 7650) / 95) * 256;
    return static_cast<std::uint32_t>(colour);
}

std::uint32_t TGraphPoint::TemperatureColor(int t) const {
    return Owner == HWND{} ? White : TemperatureColorValue(t);
}

void TGraphPoint::SetPicture(std::int32_t n) {
    if (PictureIndex.exchange(n) != n)
        RedrawRequest_ |= RedrawPicture;
}

void TGraphPoint::SetCaption(std::string_view text) {
    // Compares with the text as it would be stored, so a text longer than the field that matches
    // after the cut raises no redraw.
    if (GetCaptionText() == Utf8Truncate(text, CaptionTextSize - 1))
        return;
    SetCaptionText(text);
    RedrawRequest_ |= RedrawCaption;
}

void TGraphPoint::SetCaptionColor(std::uint32_t colour) {
    if (CaptionColor.exchange(colour) != colour)
        RedrawRequest_ |= RedrawCaption;
}

// Caption content and style by kind. Kinds whose caption the hint fills in (1, 3, 10) get their
// placeholder here; a kind not named keeps its caption as it is.
void TGraphPoint::UpdateCaption() {
    // Attrib is read once, so every choice below uses the same option bits.
    const std::uint32_t attrib = Attrib;
    const std::uint8_t shownUnlessHidden = (attrib & AttribBit::CaptionHidden) == 0 ? 1 : 0;
    switch (Type.load()) {
    case 0:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 22:
    case 23:
        SetCaption(GetName());
        CaptionTransparent = 1;
        CaptionShown = shownUnlessHidden;
        break;
    case 1:
        CaptionFrame = 1;
        CaptionTransparent = 0;
        CaptionShown = 1;
        if ((attrib & AttribBit::SwitchedOff) != 0) {
            SetCaption("ВЫКЛ");
            SetCaptionColor(ButtonFace);
        } else {
            SetCaption("T=xx°");
            SetCaptionColor(TemperatureColor(Temperature));
        }
        break;
    case 2:
    case 16:
        CaptionTransparent = 1;
        CaptionShown = 0;
        break;
    case 3:
        CaptionFrame = 1;
        SetCaption("---");
        SetPicture(0);
        CaptionTransparent = 0;
        SetCaptionColor(White);
        CaptionShown = 1;
        break;
    case 4:
    case 5:
    case 15:
    case 20:
        CaptionShown = 0;
        break;
    case 10:
        SetCaption("");
        CaptionShown = 1;
        CaptionTransparent = 1;
        break;
    case 11:
        SetCaption(GetName());
        CaptionTransparent = 1;
        CaptionShown = 0;
        break;
    case 21:
        CaptionShown = shownUnlessHidden;
        CaptionTransparent = (attrib & AttribBit::CaptionTransparent) != 0 ? 1 : 0;
        CaptionFrame = 1;
        SetCaptionColor(White);
        break;
    default:
        break;
    }
}
