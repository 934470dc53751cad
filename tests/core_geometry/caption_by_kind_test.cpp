/*
 * Checks how SetType fills a point's caption text, visibility, transparency, frame and colour for
 * each kind. Every field starts at a marker value, so a field the kind leaves alone is visible in
 * the table. Further cases cover the picture reset for kind 3, the colour of a temperature sensor
 * without an owner window, and whether SetName refreshes the caption.
 */
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint8_t Kept = 9; // a flag value no rule writes
constexpr std::uint32_t KeptColour = 0x123456;

struct CaptionCase {
    std::uint8_t Kind;
    std::uint32_t Attrib;
    std::string Text;
    std::uint8_t Shown, Transparent, Frame;
    std::uint32_t Colour;
};

// Every caption field starts at a value no rule writes, so "kept" shows as that value.
void Preset(TGraphPoint& p, std::uint32_t attrib) {
    p.Attrib = attrib;
    p.SetCaptionText("прежний");
    p.CaptionShown = Kept;
    p.CaptionTransparent = Kept;
    p.CaptionFrame = Kept;
    p.CaptionColor = KeptColour;
    // Temperature 0 fixes the colour that kind 1 picks for a sensor that is not switched off.
    p.Temperature = 0;
}

TEST(CaptionByKind, EachKindGetsItsCaption) {
    // Kinds 1 and 3 show their caption despite CaptionHidden, and SwitchedOff replaces kind 1's
    // text. Kinds 2, 4, 16 and 20 hide the caption and keep the old text, 10 clears the text and
    // 11 hides the name. Kind 21 takes transparency from the CaptionTransparent bit, and 24
    // changes nothing.
    const CaptionCase cases[] = {
        {0, 0, "Лифт 1", 1, 1, Kept, KeptColour},
        {0, AttribBit::CaptionHidden, "Лифт 1", 0, 1, Kept, KeptColour},
        {23, 0, "Лифт 1", 1, 1, Kept, KeptColour},
        {9, AttribBit::CaptionHidden, "Лифт 1", 0, 1, Kept, KeptColour},
        {1, 0, "T=xx°", 1, 0, 1, 0xFFFA00},
        {1, AttribBit::SwitchedOff | AttribBit::CaptionHidden, "ВЫКЛ", 1, 0, 1, 0xFF00000F},
        {2, 0, "прежний", 0, 1, Kept, KeptColour},
        {16, 0, "прежний", 0, 1, Kept, KeptColour},
        {3, AttribBit::CaptionHidden, "---", 1, 0, 1, 0xFFFFFF},
        {4, 0, "прежний", 0, Kept, Kept, KeptColour},
        {20, 0, "прежний", 0, Kept, Kept, KeptColour},
        {10, AttribBit::CaptionHidden, "", 1, 1, Kept, KeptColour},
        {11, 0, "Лифт 1", 0, 1, Kept, KeptColour},
        {21, 0, "прежний", 1, 0, 1, 0xFFFFFF},
        {21, AttribBit::CaptionTransparent | AttribBit::CaptionHidden, "прежний", 0, 1, 1, 0xFFFFFF},
        {24, 0, "прежний", Kept, Kept, Kept, KeptColour},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.Kind) << " attrib " << std::hex << c.Attrib);
        // The arguments are owner window, left, page, name and top, so this point has owner 7.
        TGraphPoint p(7, 0, 0, "Лифт 1", 0);
        Preset(p, c.Attrib);
        p.SetType(c.Kind);
        EXPECT_EQ(p.GetCaptionText(), c.Text);
        EXPECT_EQ(p.CaptionShown.load(), c.Shown);
        EXPECT_EQ(p.CaptionTransparent.load(), c.Transparent);
        EXPECT_EQ(p.CaptionFrame.load(), c.Frame);
        EXPECT_EQ(p.CaptionColor.load(), c.Colour);
    }
}

TEST(CaptionByKind, ParameterKindStartsAtPictureZero) {
    TGraphPoint p(7, 0, 0, "Параметр", 0);
    Preset(p, 0);
    p.PictureIndex = 5;
    p.SetType(3);
    EXPECT_EQ(p.PictureIndex.load(), 0);
    // Switching to kind 3 also raises a caption redraw request.
    EXPECT_NE(p.TakeRedrawRequest() & TGraphPoint::RedrawCaption, 0);
}

TEST(CaptionByKind, TemperatureSensorWithoutOwnerIsWhite) {
    // With owner window 0 the colour is white at temperature 125, while the owned point gets a
    // different colour at the same value.
    TGraphPoint p(0, 0, 0, "Т1", 0);
    p.Attrib = 0;
    p.Temperature = 125;
    p.SetType(1);
    EXPECT_EQ(p.CaptionColor.load(), 0xFFFFFFu);
    TGraphPoint owned(7, 0, 0, "Т2", 0);
    owned.Attrib = 0;
    owned.Temperature = 125;
    owned.SetType(1);
    EXPECT_EQ(owned.CaptionColor.load(), 0x0000FFu);
}

TEST(CaptionByKind, RenamingFollowsTheKind) {
    TGraphPoint lift(7, 0, 0, "Лифт 1", 0);
    lift.SetType(0);
    // This earlier request is taken and dropped so that the flag checked below comes from SetName.
    lift.TakeRedrawRequest();
    lift.SetName("Лифт 2");
    EXPECT_EQ(lift.GetCaptionText(), "Лифт 2");
    EXPECT_NE(lift.TakeRedrawRequest() & TGraphPoint::RedrawCaption, 0);

    TGraphPoint voice(7, 0, 0, "Блок", 0);
    voice.SetCaptionText("текст");
    voice.SetType(5);
    // For kind 5 the caption does not follow the name, so renaming keeps the text and leaves it
    // hidden.
    voice.SetName("Блок 2");
    EXPECT_EQ(voice.GetCaptionText(), "текст");
    EXPECT_EQ(voice.CaptionShown.load(), 0);
}

} // namespace
