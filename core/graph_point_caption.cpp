/*
 * Sets a point's caption text, colour, frame and visibility from its kind and attribute bits, all
 * in one switch. Each case sets only the fields it names; the rest keep whatever an earlier call
 * or other code left in them.
 */
#include "core/graph_point.h"
#include "core/point_hint_job.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t ButtonFace = 0xFF00000F;            // system colour: button face
constexpr std::uint32_t AttribReaderTransparent = 1u << 11; // kind 21: key text without background

} // namespace

// Caption content and style by kind. Kinds whose caption the hint fills in (1, 3, 10) get their
// placeholder here; a kind not named keeps its caption as it is.
void TGraphPoint::UpdateCaption() {
    // The attribute word is read once, so every test in this call sees the same bits.
    const std::uint32_t attrib = Attrib;
    // Only the name-caption kinds and kind 21 honour the hidden bit; every other named kind forces
    // its caption shown or hidden regardless.
    const std::uint8_t shownUnlessHidden = (attrib & attrib_bit::CaptionHidden) == 0 ? 1 : 0;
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
        // A switched-off point shows a fixed caption on the button-face colour. Otherwise it shows
        // the temperature placeholder, coloured by TemperatureColor from the current Temperature.
        if ((attrib & attrib_bit::SwitchedOff) != 0) {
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
    // The caption text is left as it is; only the style changes, and transparency follows
    // attribute bit 11.
    case 21:
        CaptionShown = shownUnlessHidden;
        CaptionTransparent = (attrib & AttribReaderTransparent) != 0 ? 1 : 0;
        CaptionFrame = 1;
        SetCaptionColor(White);
        break;
    default:
        break;
    }
}
