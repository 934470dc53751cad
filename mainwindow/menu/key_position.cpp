#include "mainwindow/menu/key_position.h"

#include <array>
#include <utility>

namespace {

// Qt::Key_unknown.
constexpr int UnknownKey = 0x01ffffff;

// The keys of a US keyboard by xkb key code (evdev code + 8); 0 where no letter or digit is.
int UsKeyAt(std::uint32_t code) {
    static constexpr const char* DigitRow = "1234567890"; // evdev 2..11
    static constexpr const char* TopRow = "QWERTYUIOP";   // evdev 16..25
    static constexpr const char* HomeRow = "ASDFGHJKL";   // evdev 30..38
    static constexpr const char* BottomRow = "ZXCVBNM";   // evdev 44..50
    constexpr std::uint32_t SlashKey = 53;
    if (code < 8)
        return 0;
    const std::uint32_t evdev = code - 8;
    if (evdev >= 2 && evdev <= 11)
        return DigitRow[evdev - 2];
    if (evdev >= 16 && evdev <= 25)
        return TopRow[evdev - 16];
    if (evdev >= 30 && evdev <= 38)
        return HomeRow[evdev - 30];
    if (evdev >= 44 && evdev <= 50)
        return BottomRow[evdev - 44];
    if (evdev == SlashKey)
        return '/';
    return 0;
}

// The Latin letter on the key of a Cyrillic letter of the ЙЦУКЕН layout, 0 for any other character.
int LatinOfCyrillic(char32_t c) {
    // Lower case to upper case: а..я, ё.
    if (c >= U'а' && c <= U'я')
        c -= U'а' - U'А';
    else if (c == U'ё')
        c = U'Ё';
    static constexpr std::array<std::pair<char32_t, char>, 26> Letters{{
        {U'Й', 'Q'}, {U'Ц', 'W'}, {U'У', 'E'}, {U'К', 'R'}, {U'Е', 'T'}, {U'Н', 'Y'}, {U'Г', 'U'},
        {U'Ш', 'I'}, {U'Щ', 'O'}, {U'З', 'P'}, {U'Ф', 'A'}, {U'Ы', 'S'}, {U'В', 'D'}, {U'А', 'F'},
        {U'П', 'G'}, {U'Р', 'H'}, {U'О', 'J'}, {U'Л', 'K'}, {U'Д', 'L'}, {U'Я', 'Z'}, {U'Ч', 'X'},
        {U'С', 'C'}, {U'М', 'V'}, {U'И', 'B'}, {U'Т', 'N'}, {U'Ь', 'M'},
    }};
    for (const auto& [cyrillic, latin] : Letters)
        if (cyrillic == c)
            return latin;
    return 0;
}

// With Shift: the digit under a shifted character of the digit row of the US and Russian layouts, and the
// "/" key of the Russian layout (Shift gives ","); 0 for any other character.
int KeyOfShifted(char32_t c) {
    static constexpr std::array<std::pair<char32_t, char>, 16> Shifted{{
        {U'!', '1'},
        {U'@', '2'},
        {U'"', '2'},
        {U'#', '3'},
        {U'№', '3'},
        {U'$', '4'},
        {U';', '4'},
        {U'%', '5'},
        {U'^', '6'},
        {U':', '6'},
        {U'&', '7'},
        {U'?', '7'},
        {U'*', '8'},
        {U'(', '9'},
        {U')', '0'},
        {U',', '/'},
    }};
    for (const auto& [shifted, key] : Shifted)
        if (shifted == c)
            return key;
    return 0;
}

} // namespace

int PositionKey(const TKeyStroke& stroke) {
    if (stroke.Keypad)
        return stroke.Key;
    if (stroke.ScanCode != 0) {
        const int key = UsKeyAt(stroke.ScanCode);
        return key ? key : stroke.Key;
    }
    const char32_t c =
        stroke.Key == 0 || stroke.Key == UnknownKey ? stroke.Text : static_cast<char32_t>(stroke.Key);
    if (const int latin = LatinOfCyrillic(c))
        return latin;
    if (stroke.Shift)
        if (const int key = KeyOfShifted(c))
            return key;
    return stroke.Key;
}
