// Free texts of the map: their label, copies, selection and hit test.
#include "mainwindow/map_text_label.h"

#include <QWidget>

#include <gtest/gtest.h>

// A new text has a white background, black font colour, Tahoma at size 16, is opaque and visible,
// is on map page 0, has no action and is not selected.
TEST(MapText, NewTextLooksAsTheMapExpects) {
    QWidget owner;
    TText text(&owner, 15, 25, "Подъезд 1");
    TMapLabel& label = *text.Label();
    EXPECT_EQ(text.Owner(), &owner);
    // The label is made without a parent even though the text has an owner.
    EXPECT_EQ(label.parentWidget(), nullptr); // the caller gives the parent
    EXPECT_EQ(label.Caption(), "Подъезд 1");
    EXPECT_EQ(label.pos(), QPoint(15, 25));
    EXPECT_EQ(label.Color(), 0xFFFFFFu);
    EXPECT_EQ(label.FontColor(), 0u);
    EXPECT_EQ(label.FontName(), "Tahoma");
    EXPECT_EQ(label.FontSize(), 16);
    EXPECT_EQ(label.font().pointSize(), 16);
    EXPECT_FALSE(label.Transparent());
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(text.Visible);
    EXPECT_EQ(text.MapIndex, 0);
    EXPECT_EQ(text.Action, TextActionNone);
    EXPECT_EQ(text.ActionParam, 0);
    EXPECT_EQ(text.GetProgName(), "");
    EXPECT_FALSE(text.Selected());
}

// The label's stored properties are applied to the Qt widget as they are set.
TEST(MapText, LabelKeepsTheStoredLook) {
    TMapLabel label("x");
    label.SetAlignment(TMapLabel::AlignCenter);
    label.SetLayout(TMapLabel::LayoutBottom);
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    // Colours are stored with red in the low byte, so 0x0000FF shows as QColor(255, 0, 0).
    label.SetColor(0x0000FF); // red in the low byte
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 0, 0));
    label.SetTransparent(true);
    EXPECT_FALSE(label.autoFillBackground());

    // The size wins over the height when set after it.
    label.SetFontHeight(-16);
    // A height of -16 gives a font 16 pixels high, and the size then reads 12.
    EXPECT_EQ(label.FontSize(), 12);
    EXPECT_EQ(label.font().pixelSize(), 16);
    label.SetFontSize(12);
    EXPECT_EQ(label.font().pointSize(), 12);
    // After SetFontSize(12), the height still reads -16, though the Qt font now has a point size
    // of 12.
    EXPECT_EQ(label.FontHeight(), -16);

    // Clearing bold after setting it leaves it off; it does not toggle.
    label.SetBold(true);
    label.SetBold(false);
    EXPECT_FALSE(label.Bold());
    label.SetPitch(TMapLabel::PitchFixed);
    EXPECT_TRUE(label.font().fixedPitch());
    EXPECT_EQ(label.Pitch(), TMapLabel::PitchFixed);
}

// The source differs from a new text in its action, page, visibility, texts and every label
// setting.
TEST(MapText, CopyTakesTheLookButNotTheProgramName) {
    QWidget owner;
    TText source(&owner, 40, 50, "Котельная");
    source.SetProgName("Txt1");
    source.SetBasic("Prog\\a.bas");
    source.SetVideoTag("Cam 1");
    source.Action = TextActionShowCamera;
    source.ActionParam = 6;
    source.MapIndex = 2;
    source.Visible = false;
    TMapLabel& from = *source.Label();
    from.SetAutoSize(false);
    from.resize(120, 30);
    from.SetAlignment(TMapLabel::AlignRight);
    from.SetLayout(TMapLabel::LayoutCenter);
    from.SetWordWrap(true);
    from.SetTransparent(true);
    from.SetColor(0x00FF00);
    from.SetFontColor(0x123456);
    from.SetFontName("DejaVu Sans");
    from.SetFontSize(9);
    from.SetItalic(true);
    from.SetUnderline(true);
    from.SetStrikeOut(true);
    from.SetCharset(204);
    from.SetPitch(TMapLabel::PitchVariable);

    // The copy gets a new label under the same owner and takes every look setting, but its
    // position resets to (0,0).
    TText copy(source);
    const TMapLabel& to = *copy.Label();
    EXPECT_NE(&to, &from);
    EXPECT_EQ(copy.Owner(), &owner);
    EXPECT_EQ(to.pos(), QPoint(0, 0));
    // The size 120x30 stays on the copy because auto size is off on the source.
    EXPECT_EQ(to.size(), QSize(120, 30));
    EXPECT_EQ(to.Caption(), "Котельная");
    EXPECT_EQ(to.Alignment(), TMapLabel::AlignRight);
    EXPECT_EQ(to.Layout(), TMapLabel::LayoutCenter);
    EXPECT_FALSE(to.AutoSize());
    EXPECT_TRUE(to.WordWrap());
    EXPECT_TRUE(to.Transparent());
    EXPECT_EQ(to.Color(), 0x00FF00u);
    EXPECT_EQ(to.FontColor(), 0x123456u);
    EXPECT_EQ(to.FontName(), "DejaVu Sans");
    EXPECT_EQ(to.FontSize(), 9);
    // Bold was never set on the source, so the copy is not bold.
    EXPECT_FALSE(to.Bold());
    EXPECT_TRUE(to.Italic());
    EXPECT_TRUE(to.Underline());
    EXPECT_TRUE(to.StrikeOut());
    EXPECT_EQ(to.Charset(), 204);
    EXPECT_EQ(to.Pitch(), TMapLabel::PitchVariable);

    // The program name is cleared on the copy; the Basic name, video tag, action, page and
    // visibility are copied.
    EXPECT_EQ(copy.GetProgName(), "");
    EXPECT_EQ(copy.GetBasic(), "Prog\\a.bas");
    EXPECT_EQ(copy.GetVideoTag(), "Cam 1");
    EXPECT_EQ(copy.Action, TextActionShowCamera);
    EXPECT_EQ(copy.ActionParam, 6);
    EXPECT_EQ(copy.MapIndex, 2);
    EXPECT_FALSE(copy.Visible);
    EXPECT_FALSE(copy.Selected());
}

// Select swaps the background and font colours; a second Select does not swap them back. Deselect
// on a text that is not selected leaves both colours unchanged.
TEST(MapText, SelectSwapsTheColoursOnce) {
    TText text(nullptr, 0, 0, "a");
    text.Label()->SetColor(0x111111);
    text.Label()->SetFontColor(0x222222);
    text.Deselect();
    EXPECT_EQ(text.Label()->Color(), 0x111111u);
    text.Select();
    text.Select();
    EXPECT_TRUE(text.Selected());
    EXPECT_EQ(text.Label()->Color(), 0x222222u);
    EXPECT_EQ(text.Label()->FontColor(), 0x111111u);
    text.Deselect();
    EXPECT_FALSE(text.Selected());
    EXPECT_EQ(text.Label()->Color(), 0x111111u);
    EXPECT_EQ(text.Label()->FontColor(), 0x222222u);
}

// The label covers x from 10 to 10+30=40 and y from 20 to 20+15=35, with both right and bottom
// edges included. One pixel past either edge, or one to the left, is a miss, and so is any other
// map page.
TEST(MapText, HitTestOnTheCurrentPageWithEdges) {
    TText text(nullptr, 10, 20, "a");
    text.Label()->SetAutoSize(false);
    text.Label()->resize(30, 15);
    text.MapIndex = 1;
    struct Row {
        std::int32_t X, Y, Page;
        bool Hit;
    };
    const Row rows[] = {{10, 20, 1, true},  {40, 35, 1, true}, {41, 35, 1, false},
                        {40, 36, 1, false}, {9, 20, 1, false}, {20, 25, 0, false}};
    for (const Row& row : rows)
        EXPECT_EQ(text.HitTest(row.X, row.Y, row.Page), row.Hit)
            << row.X << "," << row.Y << " page " << row.Page;
}

TEST(MapText, TextsAreCutToTheirFields) {
    TText text(nullptr, 0, 0, "a");
    // The program name is cut to 31 characters.
    text.SetProgName(std::string(40, 'p'));
    EXPECT_EQ(text.GetProgName(), std::string(31, 'p'));
    std::string cyrillic;
    for (int i = 0; i < 130; ++i)
        cyrillic += "ю";
    text.SetBasic(cyrillic);
    text.SetVideoTag(cyrillic);
    // "ю" is two bytes in UTF-8, so keeping 127 characters gives 254 bytes; the Basic name and the
    // video tag are cut at a character boundary.
    EXPECT_EQ(text.GetBasic(), cyrillic.substr(0, 127 * 2));
    EXPECT_EQ(text.GetVideoTag(), cyrillic.substr(0, 127 * 2));
}

TEST(MapText, LabelDeletedWithItsParentFirst) {
    auto owner = std::make_unique<QWidget>();
    TText text(owner.get(), 0, 0, "a");
    // With the owner as its parent, the label is deleted when the owner is deleted.
    text.Label()->setParent(owner.get());
    owner.reset();
    // The text notices the deletion: Label() becomes null and HitTest always misses.
    EXPECT_EQ(text.Label(), nullptr);
    EXPECT_FALSE(text.HitTest(0, 0, 0));
    // Copying a text with no label still gives the copy a label, with an empty caption.
    TText copy(text);
    EXPECT_EQ(copy.Label()->Caption(), "");
}
