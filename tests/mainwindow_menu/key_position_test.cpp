// Keys by their place on the keyboard: the xkb key code when the platform gives one, else the Cyrillic
// letters of the ЙЦУКЕН layout and the shifted digit row of the US and Russian layouts.
#include "mainwindow/menu/key_position.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// evdev code + 8, as the xcb and Wayland keyboards give it.
constexpr std::uint32_t Xkb(std::uint32_t evdev) {
    return evdev + 8;
}

TKeyStroke Stroke(int key, std::uint32_t scanCode = 0, bool shift = false, bool keypad = false,
                  char32_t text = 0) {
    TKeyStroke stroke;
    stroke.Key = key;
    stroke.Text = text;
    stroke.ScanCode = scanCode;
    stroke.Shift = shift;
    stroke.Keypad = keypad;
    return stroke;
}

TEST(PositionKey, ScanCodeGivesTheUsKeyAtThatPlace) {
    struct Case {
        const char* What;
        TKeyStroke Stroke;
        int Expected;
    };
    const Case cases[] = {
        {"Latin Q", Stroke('Q', Xkb(16)), 'Q'},
        {"Cyrillic Й on Q", Stroke(0x0419, Xkb(16)), 'Q'},
        {"Cyrillic Д on L", Stroke(0x0414, Xkb(38)), 'L'},
        {"Cyrillic Ь on M", Stroke(0x042C, Xkb(50)), 'M'},
        {"Cyrillic Я on Z", Stroke(0x042F, Xkb(44)), 'Z'},
        {"US Shift+1", Stroke('!', Xkb(2), true), '1'},
        {"Russian Shift+2", Stroke('"', Xkb(3), true), '2'},
        {"Russian Shift+3", Stroke(0x2116, Xkb(4), true), '3'},
        {"US Shift+9", Stroke('(', Xkb(10), true), '9'},
        {"0", Stroke('0', Xkb(11)), '0'},
        {"US Shift+/", Stroke('?', Xkb(53), true), '/'},
        {"Russian . on the / key", Stroke('.', Xkb(53)), '/'},
        {"Russian Ж on ;", Stroke(0x0416, Xkb(39)), 0x0416},
        {"US ; key", Stroke(';', Xkb(39)), ';'},
        {"F5", Stroke(Qt::Key_F5, Xkb(63)), Qt::Key_F5},
        {"Shift", Stroke(Qt::Key_Shift, Xkb(42), true), Qt::Key_Shift},
        {"Enter", Stroke(Qt::Key_Return, Xkb(28)), Qt::Key_Return},
        {"keypad End", Stroke(Qt::Key_End, Xkb(79), false, true), Qt::Key_End},
        {"keypad * with Shift", Stroke('*', Xkb(55), true, true), '*'},
        {"code below 8", Stroke(0x0419, 3), 0x0419},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionKey(c.Stroke), c.Expected) << c.What;
}

TEST(PositionKey, WithoutScanCodeCyrillicLettersBecomeTheirLatinKeys) {
    const std::u32string cyrillic = U"ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
    const std::string latin = "QWERTYUIOPASDFGHJKLZXCVBNM";
    ASSERT_EQ(cyrillic.size(), latin.size());
    for (std::size_t i = 0; i < cyrillic.size(); ++i) {
        const char32_t upper = cyrillic[i];
        const char32_t lower = upper + (U'а' - U'А');
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(upper))), latin[i]) << latin[i];
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(upper), 0, true)), latin[i]) << latin[i];
        // An unknown key read from its text, in either case.
        EXPECT_EQ(PositionKey(Stroke(Qt::Key_unknown, 0, false, false, lower)), latin[i]) << latin[i];
        EXPECT_EQ(PositionKey(Stroke(0, 0, true, false, upper)), latin[i]) << latin[i];
    }
    // Letters on keys that are no letters of a US keyboard stay as they are.
    for (const char32_t other : std::u32string(U"ХЪЖЭБЮЁ"))
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(other))), static_cast<int>(other));
    EXPECT_EQ(PositionKey(Stroke(Qt::Key_unknown, 0, false, false, U'ё')), Qt::Key_unknown);
    EXPECT_EQ(PositionKey(Stroke('Q')), 'Q');
    EXPECT_EQ(PositionKey(Stroke(Qt::Key_F5)), Qt::Key_F5);
    EXPECT_EQ(PositionKey(Stroke(0)), 0);
}

TEST(PositionKey, WithoutScanCodeShiftedDigitRowGivesTheDigits) {
    const std::u32string us = U"!@#$%^&*()";
    const std::u32string russian = U"!\"№;%:?*()";
    const std::string digits = "1234567890";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(us[i]), 0, true)), digits[i]) << "US " << digits[i];
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(russian[i]), 0, true)), digits[i])
            << "Russian " << digits[i];
        EXPECT_EQ(PositionKey(Stroke(Qt::Key_unknown, 0, true, false, russian[i])), digits[i])
            << "text " << digits[i];
        EXPECT_EQ(PositionKey(Stroke(digits[i], 0, true)), digits[i]);
    }
    // The Russian layout's Shift on the "/" key.
    EXPECT_EQ(PositionKey(Stroke(',', 0, true)), '/');
    EXPECT_EQ(PositionKey(Stroke('/', 0, true)), '/');
    // Without Shift these are the keys of their own.
    for (const char32_t c : std::u32string(U";,:\"?!"))
        EXPECT_EQ(PositionKey(Stroke(static_cast<int>(c))), static_cast<int>(c));
    // Keypad keys are never changed.
    EXPECT_EQ(PositionKey(Stroke('*', 0, true, true)), '*');
    EXPECT_EQ(PositionKey(Stroke(0x0419, 0, false, true)), 0x0419);
}

} // namespace
