// Map texts made from the map file's fields and given back for saving.
#include "mainwindow/map_text_label.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Fields sets every field to a value other than the label's default, so a field that
// ApplyTextFields or TextFieldsOf drops shows up in the comparison.
TTextFields Fields() {
    TTextFields f;
    f.Text = "Котельная";
    f.Visible = false;
    f.Top = 30;
    f.Left = 40;
    f.Width = 120;
    f.Height = 25;
    f.Alignment = TMapLabel::AlignCenter;
    f.Layout = TMapLabel::LayoutBottom;
    f.AutoSize = false;
    f.Transparent = true;
    f.WordWrap = true;
    f.Color = 0x00FFFF;
    f.FontColor = 0x800000;
    f.FontHeight = -16;
    f.FontName = "DejaVu Sans";
    f.FontSize = 12;
    f.Bold = false;
    f.Italic = true;
    f.Underline = true;
    f.StrikeOut = true;
    f.Charset = 204;
    f.Pitch = TMapLabel::PitchFixed;
    f.ProgName = "Txt1";
    f.Action = TextActionRunProgram;
    f.ActionParam = 7;
    f.Basic = "Prog\\run.bas";
    f.VideoTag = "Cam 1";
    f.MapIndex = 2;
    return f;
}

} // namespace

TEST(MapTextFields, FieldsMakeTheTextAndComeBack) {
    QWidget owner;
    TText text(&owner, 0, 0, "");
    text.Label()->SetBold(true); // a default that the file clears
    ApplyTextFields(text, Fields());

    const TMapLabel& label = *text.Label();
    EXPECT_EQ(label.Caption(), "Котельная");
    // QRect takes left, top, width and height, so Left 40, Top 30, Width 120 and Height 25 give
    // (40,30,120,25).
    EXPECT_EQ(label.geometry(), QRect(40, 30, 120, 25));
    EXPECT_EQ(label.font().pointSize(), 12); // the size, applied after the height, wins
    EXPECT_FALSE(label.font().bold());
    EXPECT_TRUE(label.font().italic());
    EXPECT_TRUE(label.font().strikeOut());
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    // FontColor 0x800000 becomes QColor(0,0,0x80): the low byte is red and the high byte blue.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_FALSE(text.Visible);
    EXPECT_EQ(text.MapIndex, 2);
    EXPECT_EQ(text.GetBasic(), "Prog\\run.bas");
    EXPECT_EQ(label.parentWidget(), nullptr); // parent and visibility stay the caller's

    // Shown is set to false before comparing, because Fields never sets it.
    TTextFields back = TextFieldsOf(text);
    back.Shown = false;
    EXPECT_EQ(back, Fields());
}

// A FontSize of 0 leaves only FontHeight; -32 gives a 32-pixel font, which is read back as a
// FontSize of 24.
TEST(MapTextFields, HeightAloneSetsTheSize) {
    QWidget owner;
    TText text(&owner, 0, 0, "x");
    TTextFields f = Fields();
    f.FontSize = 0; // missing key
    f.FontHeight = -32;
    ApplyTextFields(text, f);
    EXPECT_EQ(text.Label()->font().pixelSize(), 32);
    EXPECT_EQ(TextFieldsOf(text).FontSize, 24);
}
