/*
 * Checks the point-picture helpers against fixed tables: the one-number template formatter, the
 * temperature-to-colour scale, the picture and panel marker the painter is given for a record, and
 * the redraw flags raised by the caption and picture setters. Every record comes from the
 * fixture's Point helper, so it starts switched on, polled and answering, with all panel levels at
 * 255, and is not in the point list. The painter test also sets ShowTK and ShowGoodTK for each
 * case, so the expected marker depends on those two flags as well as on the record.
 */
#include "core/record/point_bits.h"
#include "devicestate/picture_state.h"
#include "devicestate/point_hint_format.h"

#include "state_fixture.h"

#include <limits>

class PictureState : public StateTest {};

TEST_F(PictureState, TemplateFormatterTakesOneNumericConversion) {
    // The table fixes the formatter's rules. %d truncates toward zero and clamps to the int range
    // (1e12 gives 2147483647, NaN gives 0), and %X shows -1 as 32 bits. %% becomes one percent
    // sign and only the first numeric conversion is filled. %s and %n are copied as text while a
    // later %d is still filled. A conversion with %*, or with a three-digit width or precision, is
    // left as written.
    const struct {
        const char* Pattern;
        double Value;
        std::string Text;
    } cases[] = {
        {"T=%02d°", 7, "T=07°"},
        {" %05d ", 1234, " 01234 "},
        {"%.1f м", 25.0, "25.0 м"},
        {"%f", 2.5, "2.500000"},
        {"%d", 2.9, "2"},
        {"%d", -2.9, "-2"},
        {"%+d", 3, "+3"},
        {"%-4d|", 3, "3   |"},
        {"%x", 255, "ff"},
        {"%X", -1, "FFFFFFFF"},
        {"%5.2e", 1234.5, "1.23e+03"},
        {"%ld", 42, "42"},
        {"%f", 1e300, ""}, // formatted below
        {"100%% = %d", 5, "100% = 5"},
        {"%d и %d", 1, "1 и %d"},
        {"%s %d", 4, "%s 4"},
        {"%n%d", 4, "%n4"},
        {"%*d", 4, "%*d"},
        {"%123d", 4, "%123d"},
        {"%.123f", 4, "%.123f"},
        {"без числа", 4, "без числа"},
        {"в конце %", 4, "в конце %"},
        {"", 4, ""},
        {"%d", std::numeric_limits<double>::quiet_NaN(), "0"},
        {"%d", 1e12, "2147483647"},
        {"%d", -1e12, "-2147483648"},
    };
    for (const auto& c : cases) {
        // The 1e300 case has no expected text, so it is picked out by pattern and size and checked
        // by length alone; this shows long output is not cut.
        if (std::string(c.Pattern) == "%f" && c.Value > 1e299) {
            EXPECT_EQ(FormatTemplateNumber(c.Pattern, c.Value).size(), 308u); // 301 digits, ".", 6 decimals
            continue;
        }
        EXPECT_EQ(FormatTemplateNumber(c.Pattern, c.Value), c.Text) << c.Pattern;
    }
}

TEST_F(PictureState, TemperatureColours) {
    const struct {
        int T;
        std::uint32_t Colour;
    } cases[] = {
        {-55, 0xFF0000}, {0, 0xFFFA00},  {1, 0xFFFF00},   {14, 0x13FF00},  {15, 0x00FF00},
        {29, 0x00FFEE},  {30, 0x00FFFF}, {125, 0x0000FF}, {-60, 0xFF0000}, {130, 0x0000FF},
    };
    // Below -55 every temperature gives the same red, and above 125 the same blue, as -60 and 130
    // show. Between those ends each channel moves in steps: red falls from 0xFF at 1 to 0x13 at 14
    // and 0x00 at 15.
    for (const auto& c : cases)
        EXPECT_EQ(TemperatureColorValue(c.T), c.Colour) << c.T;
    auto owned = Point(1);
    EXPECT_EQ(owned->TemperatureColor(14), 0x13FF00u);
    // A record built with a null window handle gives white where a record from the fixture, built
    // with handle 3, gives the scale colour.
    TGraphPoint unowned(HWND{}, 0, 0, "Без окна", 0);
    EXPECT_EQ(unowned.TemperatureColor(14), 0xFFFFFFu);
}

TEST_F(PictureState, WhatThePainterDraws) {
    struct Case {
        const char* What;
        std::uint8_t Kind;
        std::uint32_t Attrib;
        std::int32_t Picture;
        std::uint8_t Level; // Panel1Level, or PanelLevel of kind 5
        bool ShowTk, ShowGood;
        std::int32_t Drawn;
        std::optional<std::uint32_t> Marker;
    };
    const Case cases[] = {
        {"plain", 0, AttribBit::LiftControllerPolled, 7, 255, false, false, 7, std::nullopt},
        {"nothing to draw", 0, AttribBit::LiftControllerPolled, -1, 255, true, true, -1, std::nullopt},
        {"machine-room call with lift state", 0, AttribBit::LiftControllerPolled, 12, 255, false, false, 12,
         std::nullopt},
        {"machine-room call without lift state", 0, 0, 12, 255, false, false, 1, std::nullopt},
        {"faulty panel", 0, AttribBit::LiftControllerPolled | AttribBit::CarPanel, 7, 10, true, false, 7,
         MarkerRed},
        {"faulty panel, markers off", 0, AttribBit::LiftControllerPolled | AttribBit::CarPanel, 7, 10, false,
         true, 7, std::nullopt},
        {"faulty panel, block off", 0,
         AttribBit::LiftControllerPolled | AttribBit::CarPanel | AttribBit::SwitchedOff, 8, 10, true, true, 8,
         std::nullopt},
        {"good panel", 0, AttribBit::LiftControllerPolled | AttribBit::CarPanel, 7, 20, true, true, 7,
         MarkerGreen},
        {"good panel, good not shown", 0, AttribBit::LiftControllerPolled | AttribBit::CarPanel, 7, 20, true,
         false, 7, std::nullopt},
        {"voice faulty", 5, 0, 1, 3, true, false, 1, MarkerRed},
        {"voice measured", 5, 0, 1, 30, true, true, 1, MarkerGreen},
        {"voice not measured", 5, 0, 1, 255, true, true, 1, MarkerYellow},
        {"voice not measured, good not shown", 5, 0, 1, 255, true, false, 1, std::nullopt},
        {"other kind", 2, 0, 0, 3, true, true, 0, std::nullopt},
    };
    // For kind 0 with CarPanel, level 10 gives red and 20 gives green. For kind 5, level 3 gives
    // red, 30 green and 255 yellow. Red needs only ShowTK, while green and yellow also need
    // ShowGoodTK. SwitchedOff removes the marker, and kind 2 gets none.
    for (const Case& c : cases) {
        auto p = Point(c.Kind);
        // DigitalSound is added in every case; with Sound left at 1 by the fixture, the loop still
        // expects SoundOff and LocalTalk to be false.
        p->Attrib = 0x40000000 | c.Attrib | AttribBit::DigitalSound;
        p->PictureIndex = c.Picture;
        p->Panel1Level = c.Level;
        p->KindArea.PanelLevel = c.Level;
        ShowTK = c.ShowTk;
        ShowGoodTK = c.ShowGood;
        // Index 12 is the only picture the table replaces: without LiftControllerPolled it is
        // drawn as 1. Every other index passes through unchanged, including -1 for nothing to
        // draw.
        const TPictureState s = PointPictureState(*p);
        EXPECT_EQ(s.Picture, c.Drawn) << c.What;
        EXPECT_EQ(s.PanelMarker, c.Marker) << c.What;
        EXPECT_FALSE(s.SoundOff) << c.What;
        EXPECT_FALSE(s.LocalTalk) << c.What;
    }

    auto p = Point(0);
    p->Sound = 0;
    p->KindArea.Telemetry = 0x80;
    // With Sound 0 and telemetry 0x80 the state reports SoundOff, but LocalTalk appears only once
    // DigitalSound is added as well.
    EXPECT_TRUE(PointPictureState(*p).SoundOff);
    EXPECT_FALSE(PointPictureState(*p).LocalTalk);
    p->Attrib = p->Attrib | AttribBit::DigitalSound;
    EXPECT_TRUE(PointPictureState(*p).LocalTalk);
    // A kind-5 record with DigitalSound and the same telemetry value, but Sound still 1, does not
    // report local talk.
    auto q = Point(5);
    q->Attrib = q->Attrib | AttribBit::DigitalSound;
    q->KindArea.Telemetry = 0x80;
    EXPECT_FALSE(PointPictureState(*q).LocalTalk);
}

TEST_F(PictureState, CaptionChangesAskForARedraw) {
    auto p = Point(10);
    // This first take empties anything the new record already had pending, so the checks below see
    // only the calls made here.
    p->TakeRedrawRequest();
    p->SetCaption("12");
    p->SetCaptionColor(0x123456);
    EXPECT_EQ(p->TakeRedrawRequest(), TGraphPoint::RedrawCaption);
    // Repeating the same caption, colour and current picture raises no flag, and the earlier take
    // has already cleared the previous ones.
    p->SetCaption("12");
    p->SetCaptionColor(0x123456);
    p->SetPicture(p->PictureIndex);
    EXPECT_EQ(p->TakeRedrawRequest(), 0);
    // The picture and caption flags are separate bits and combine within one take.
    p->SetPicture(4);
    p->SetCaption("13");
    EXPECT_EQ(p->TakeRedrawRequest(), TGraphPoint::RedrawPicture | TGraphPoint::RedrawCaption);
}
