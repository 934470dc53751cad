#pragma once
// The key of the main window's key table and of the held keys by its place on the keyboard, whatever the
// keyboard layout: a letter or digit key is the letter or digit of a US keyboard at that place. No Qt.
#include <cstdint>

// What a key event carries.
struct TKeyStroke {
    // The key as the layout reports it (Qt key code: a character key is its upper-case Unicode character).
    int Key = 0;
    // The first character of the event's text, 0 when none; read when the key is unknown.
    char32_t Text = 0;
    // The hardware key code as xkb numbers it (evdev code + 8), 0 when the platform gives none.
    std::uint32_t ScanCode = 0;
    bool Shift = false;
    bool Keypad = false;
};

// The key at the stroke's place: "A" to "Z", "0" to "9" or "/" as Qt key codes (their ASCII codes); any
// other key is returned as it came. With a scan code the place is read from it; without one a Cyrillic
// letter of the ЙЦУКЕН layout becomes the Latin letter on its key and, with Shift, a shifted character of
// the digit row (US or Russian layout) its digit. Keypad keys are never changed.
int PositionKey(const TKeyStroke& stroke);
