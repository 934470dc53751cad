// The hover hint: its colour, gradient pace, size and place on the screen, the hint window and the
// hint style dialog on a real settings file.
#include "core/settings/settings_table.h"
#include "mainwindow/dialogs/hint_painter.h"
#include "mainwindow/dialogs/hint_style.h"
#include "mainwindow/dialogs/hint_style_dialog.h"
#include "mainwindow/dialogs/hint_window.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cstdint>
#include <limits>

TEST(HintStyle, HintColorFromSteps) {
    struct Row {
        std::int32_t R, G, B;
        std::uint32_t Color; // red in the low byte
    } rows[] = {
        {1, 0, 0, 0xFFFFE6},                                                // RGB 230,255,255
        {0, 0, 0, 0xFFFFFF},  {10, 10, 10, 0x050505}, {0, 5, 10, 0x0582FF}, // 255, 130, 5
        {11, 0, 0, 0xFFFFEC},                                               // -20 wraps to 236
        {-1, 0, 0, 0xFFFF18},                                               // 280 wraps to 24
    };
    for (const Row& row : rows)
        EXPECT_EQ(HintColor(row.R, row.G, row.B), row.Color) << row.R << " " << row.G << " " << row.B;
}

TEST(HintStyle, GradientFadesFasterForShortCaptions) {
    EXPECT_EQ(HintGradientFor(1), (THintGradient{3, 33}));
    EXPECT_EQ(HintGradientFor(2), (THintGradient{2, 22}));
    EXPECT_EQ(HintGradientFor(3), (THintGradient{1, 11}));
    EXPECT_EQ(HintGradientFor(7), (THintGradient{1, 11}));
    // Red channel with HintR 1 after five lines: one line drops 3 a line, three lines 1 a line.
    int oneLine = 255, threeLines = 255;
    for (int i = 0; i < 5; ++i) {
        oneLine = NextGradientChannel(oneLine, 1, HintGradientFor(1));
        threeLines = NextGradientChannel(threeLines, 1, HintGradientFor(3));
    }
    EXPECT_EQ(oneLine, 240);
    EXPECT_EQ(threeLines, 250);
    // A channel at its floor stays; one just above drops past it, never below 0.
    EXPECT_EQ(NextGradientChannel(33, 10, HintGradientFor(1)), 33);
    EXPECT_EQ(NextGradientChannel(34, 10, HintGradientFor(1)), 4);
    EXPECT_EQ(NextGradientChannel(40, 20, HintGradientFor(1)), 0);
    // Steps far out of range from a hand-edited Lift.ini only clamp the channel.
    EXPECT_EQ(NextGradientChannel(200, -390451573, HintGradientFor(3)), 255);
    EXPECT_EQ(NextGradientChannel(200, std::numeric_limits<std::int32_t>::min(), HintGradientFor(1)), 255);
    EXPECT_EQ(NextGradientChannel(200, std::numeric_limits<std::int32_t>::max(), HintGradientFor(1)), 0);
}

TEST(HintStyle, CaptionLinesAndBoxSize) {
    EXPECT_EQ(HintCaptionLines("a\nbc"), (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(HintCaptionLines("a\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(HintCaptionLines(""), (std::vector<std::string>{""}));
    struct Row {
        std::int32_t Style;
        THintSize Size;
    } rows[] = {{HintStylePlain, {124, 52}},
                {HintStyleShadow, {124, 56}},
                {HintStyleRounded, {124, 56}},
                {HintStyleGradient, {124, 52}},
                {HintStylePicture, {124, 52}}};
    for (const Row& row : rows)
        EXPECT_EQ(HintBoxSize(100, 40, row.Style), row.Size) << row.Style;
}

TEST(HintStyle, PlaceNearTheMouseInsideTheScreen) {
    const THintScreen screen{0, 0, 1024, 768};
    struct Row {
        int X, Y, Width, Height;
        THintPlace Place;
    } rows[] = {
        {500, 300, 100, 40, {468, 316}}, // 32 left of and 16 below the mouse
        {10, 300, 100, 40, {0, 316}},    // the mouse's x taken as at least 32
        {32, 300, 100, 40, {0, 316}},
        {1000, 300, 100, 40, {922, 316}}, // ends 2 pixels before the right edge
        {956, 300, 100, 40, {924, 316}},  // 924 + 100 = 1024: fits as it is
        {957, 300, 100, 40, {922, 316}},
        {500, 740, 100, 40, {468, 728}},  // ends at the bottom
        {500, 712, 100, 40, {468, 728}},  // 728 + 40 = 768: fits
        {1020, 760, 100, 40, {922, 728}}, // both
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceHintWindow(row.X, row.Y, {row.Width, row.Height}, screen), row.Place)
            << row.X << "," << row.Y;
    // A second screen to the right of the first.
    EXPECT_EQ(PlaceHintWindow(1030, 10, {100, 40}, {1024, 0, 800, 600}), (THintPlace{1024 - 32 + 32, 26}));
}

class HintWindowTest : public DialogTest {};

TEST_F(HintWindowTest, WindowTakesThePainterSizeAndPicture) {
    HintStyle = HintStylePicture;
    {
        // No picture file: the style still paints, with the box colour.
        TFormHint none;
        EXPECT_EQ(FormHint, &none);
        EXPECT_TRUE(none.Picture().isNull());
        none.Hint()->SetCaption("Лифт 1\nАвария");
        none.FitToHint();
        EXPECT_EQ(none.size(), none.Hint()->size());
        EXPECT_EQ(none.Hint()->LineCount(), 2);
        const QImage plain = none.Hint()->grab().toImage();
        EXPECT_EQ(plain.pixelColor(plain.width() / 2, plain.height() - 3), QColor(255, 255, 176));
    }
    EXPECT_EQ(FormHint, nullptr);

    // With "Hint.bmp" in the program folder the box is filled with it.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(Folder.File("Hint.bmp"))));
    TFormHint window;
    ASSERT_FALSE(window.Picture().isNull());
    window.Hint()->SetCaption("Лифт 1");
    window.FitToHint();
    const QImage filled = window.Hint()->grab().toImage();
    EXPECT_EQ(filled.pixelColor(filled.width() / 2, filled.height() - 3), QColor(0, 0, 200));

    window.ShowHintWindow(true);
    EXPECT_TRUE(window.Shown());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    SaveScreenshot(window, "hint_window");
    window.ShowHintWindow(false);
    EXPECT_FALSE(window.Shown());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HintWindowTest, EmptyCaptionKeepsTheSize) {
    TFormHint window;
    window.Hint()->SetCaption("Одна строка");
    const QSize size = window.Hint()->size();
    window.Hint()->SetCaption("");
    EXPECT_EQ(window.Hint()->size(), size);
    window.Hint()->SetCaption("Одна строка\n");
    EXPECT_EQ(window.Hint()->LineCount(), 2);
    EXPECT_GT(window.Hint()->height(), size.height());
}

TEST_F(HintWindowTest, StyleDialogChangesTakeEffectAtOnceAndAreSaved) {
    HintStyle = HintStylePlain;
    HintR = 1;
    HintG = 0;
    HintB = 0;
    TFormHint hintWindow;
    TFHintSty dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Настройка вида подсказки");
    EXPECT_TRUE(dialog.StyleGroup()->button(HintStylePlain)->isChecked());
    EXPECT_EQ(dialog.Sample(2)->Caption(), "Однострочная подсказка");
    // Stacked under one another with 16 pixels between them.
    EXPECT_EQ(dialog.Sample(1)->y(), dialog.Sample(0)->geometry().bottom() + 1 + 16);

    const std::array<int, 3> plainHeights{dialog.Sample(0)->height(), dialog.Sample(1)->height(),
                                          dialog.Sample(2)->height()};
    dialog.StyleGroup()->button(HintStyleShadow)->click();
    EXPECT_EQ(HintStyle, HintStyleShadow);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog.Sample(i)->height(), plainHeights[static_cast<std::size_t>(i)] + 4) << i;
    const QSize grown = dialog.size();
    dialog.StyleGroup()->button(HintStyleGradient)->click();
    EXPECT_EQ(dialog.size(), grown); // never shrinks
    EXPECT_GE(dialog.height(), dialog.Sample(2)->geometry().bottom());

    dialog.TrackBar(1)->setValue(7);
    dialog.TrackBar(2)->setValue(10);
    EXPECT_EQ(HintG, 7);
    EXPECT_EQ(HintB, 10);
    EXPECT_EQ(dialog.TrackBar(0)->maximum(), 10);

    // Picture: the chosen path goes to [Setup] HintBmp and into the hint window.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::string pictureFile = Folder.File("marble.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile)));
    OnNextModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "Выберите файл фона для подсказки");
        files->selectFile(QString::fromStdString(pictureFile));
        static_cast<QDialog*>(files)->accept();
    });
    dialog.PictureButton()->click();
    EXPECT_EQ(MainSettingsFile->ReadString("Setup", "HintBmp", ""), pictureFile);
    EXPECT_FALSE(hintWindow.Picture().isNull());

    // Font: given to the samples and the hint window, saved in "HintFont".
    QFont chosen("DejaVu Sans", 21);
    OnNextModal([&](QWidget* modal) {
        auto* fonts = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(fonts, nullptr);
        fonts->setCurrentFont(chosen);
        static_cast<QDialog*>(fonts)->accept();
    });
    dialog.FontButton()->click();
    EXPECT_EQ(dialog.Sample(0)->GetFont().pointSize(), 21);
    EXPECT_EQ(hintWindow.Hint()->GetFont().pointSize(), 21);
    EXPECT_EQ(MainSettingsFile->ReadInteger("HintFont", "FontSize", 0), 21);
    SaveScreenshot(dialog, "hint_style_dialog");

    dialog.CloseButton()->click();
    SaveSettings(*MainSettingsFile);
    ASSERT_TRUE(MainSettingsFile->Save());
    TFastIniFile reread(Folder.File("Lift.ini"));
    EXPECT_EQ(reread.ReadInteger("Setup", "HintStyle", -1), HintStyleGradient);
    EXPECT_EQ(reread.ReadInteger("Setup", "HintG", -1), 7);
    EXPECT_EQ(reread.ReadInteger("Setup", "HintB", -1), 10);
    EXPECT_EQ(reread.ReadString("Setup", "HintBmp", ""), pictureFile);
    EXPECT_TRUE(reread.ValueExists("FHintSty", "Left"));
}
