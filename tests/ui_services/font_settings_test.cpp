/*
 * Tests how fonts and text colours are saved to and loaded from sections of MainSettingsFile,
 * including the exact bytes written to Lift.ini. Each section holds FontName, FontSize, FontBold,
 * FontItalic and FontColor, with the colour as an integer that has red in the low byte. When a
 * section or key is missing, LoadFont uses Arial, the given default size, and no bold or italic.
 * It keeps the caller's colour and other styles. The widget overloads carry the font together with
 * the widget's WindowText colour.
 */
#include "ui/font_settings.h"

#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"
#include "ui/color_value.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

TEST(FontSettings, RoundTripThroughLiftIni) {
    TempFolder folder;
    {
        TFastIniFile ini(folder.File("Lift.ini"));
        SettingsSnapshot settings;
        MainSettingsFile = &ini;
        QFont font("DejaVu Sans");
        font.setPointSize(12);
        font.setBold(true);
        // Red 255 is stored as 255. For the hint font, QColor(0x12, 0x34, 0x56) packs to 0x563412
        // = 5649426.
        SaveFont("MainFont", font, QColor(255, 0, 0));
        QFont hint("Шрифт подсказки");
        hint.setPointSize(18);
        hint.setItalic(true);
        SaveFont("HintFont", hint, QColor(0x12, 0x34, 0x56));
        // The writes stay in memory until Save, so the file is written here, before the block
        // ends.
        ASSERT_TRUE(ini.Save());
    }
    // Keys in their order; red in the low byte of the colour; the Cyrillic name in Windows-1251.
    EXPECT_EQ(folder.Read("Lift.ini"),
              "[MainFont]\r\nFontName=DejaVu Sans\r\nFontSize=12\r\nFontBold=1\r\n"
              "FontItalic=0\r\nFontColor=255\r\n"
              "[HintFont]\r\nFontName=\xd8\xf0\xe8\xf4\xf2 \xef\xee\xe4\xf1\xea\xe0\xe7\xea\xe8\r\n"
              "FontSize=18\r\nFontBold=0\r\nFontItalic=1\r\nFontColor=5649426\r\n");

    // A second TFastIniFile rereads the saved file, so the loads below come from disk.
    TFastIniFile ini(folder.File("Lift.ini"));
    SettingsSnapshot settings;
    MainSettingsFile = &ini;
    QFont font("Courier");
    font.setItalic(true);
    QColor color = Qt::green;
    // Starting from Courier italic with a green colour, every stored field replaces the caller's
    // value, and italic is cleared because the file says 0.
    LoadFont(font, color, "MainFont", 9);
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(color, QColor(255, 0, 0));

    LoadFont(font, color, "HintFont", 9);
    EXPECT_EQ(font.family(), "Шрифт подсказки");
    EXPECT_EQ(font.pointSize(), 18);
    EXPECT_FALSE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(color, QColor(0x12, 0x34, 0x56));
}

TEST(FontSettings, MissingKeysGiveTheDefaults) {
    TempFolder folder;
    folder.Write("Lift.ini", "[OnlyBold]\r\nFontBold=1\r\n[SystemColor]\r\nFontColor=-16777208\r\n");
    TFastIniFile ini(folder.File("Lift.ini"));
    // The same defaults apply when the section is missing and when no settings file is set at all.
    for (TFastIniFile* file : {&ini, static_cast<TFastIniFile*>(nullptr)}) {
        SettingsSnapshot settings;
        MainSettingsFile = file;
        QFont font("Courier");
        font.setPointSize(30);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        QColor color(1, 2, 3);
        LoadFont(font, color, "NoSuchSection", 14);
        EXPECT_EQ(font.family(), "Arial");
        EXPECT_EQ(font.pointSize(), 14);
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
        // Underline is not stored, so LoadFont leaves it as it was.
        EXPECT_TRUE(font.underline()); // other styles stay
        EXPECT_EQ(color, QColor(1, 2, 3));
    }
    QFont font;
    QColor color(1, 2, 3);
    // This overload reads from the given file instead of MainSettingsFile. Only FontBold is
    // present, so bold is taken from the file and everything else falls back.
    LoadFont(ini, font, color, "OnlyBold", 10);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_EQ(color, QColor(1, 2, 3));

    // A system colour (window text) as files from older installations hold it.
    LoadFont(ini, font, color, "SystemColor", 10);
    // The negative stored value resolves to the application palette's active Text colour. Loading
    // does not mark the file as modified.
    EXPECT_EQ(color, QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_FALSE(ini.Modified());
}

TEST(FontSettings, WidgetFontAndTextColour) {
    TempFolder folder;
    TFastIniFile ini(folder.File("Lift.ini"));
    SettingsSnapshot settings;
    MainSettingsFile = &ini;
    QLabel saved;
    QFont font("DejaVu Serif");
    font.setPointSize(21);
    font.setItalic(true);
    saved.setFont(font);
    QPalette palette = saved.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 200));
    saved.setPalette(palette);
    // The widget overload saves the label's font and its WindowText colour under the section name.
    SaveFont("FormSelObjName", &saved);

    QLabel loaded;
    LoadFont(&loaded, "FormSelObjName", 14);
    EXPECT_EQ(loaded.font().family(), "DejaVu Serif");
    EXPECT_EQ(loaded.font().pointSize(), 21);
    EXPECT_TRUE(loaded.font().italic());
    EXPECT_EQ(loaded.palette().color(QPalette::WindowText), QColor(0, 0, 200));

    QLabel fresh; // nothing stored: the defaults
    LoadFont(&fresh, "FormOther", 14);
    EXPECT_EQ(fresh.font().family(), "Arial");
    EXPECT_EQ(fresh.font().pointSize(), 14);
}

// 0x11, 0x22, 0x33 packs as 0x332211, and the conversion works both ways. 0x8000000F resolves to
// the palette's active Button colour instead of a packed RGB value.
TEST(ColorValue, RedIsTheLowByte) {
    EXPECT_EQ(QColorToColorValue(QColor(0x11, 0x22, 0x33)), 0x332211);
    EXPECT_EQ(ColorValueToQColor(0x332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColorValueToQColor(static_cast<std::int32_t>(0x8000000F)),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
}
