/*
 * Converts between byte strings and spaced hex text in tests. HexBytes reads whitespace-separated
 * tokens, and ToHex writes two uppercase digits per byte separated by single spaces.
 */
#pragma once
// Byte images written as hex in tests: "01 02 00x6 F0 3F" (HHxN repeats the byte N times).
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

inline std::string HexBytes(std::string_view text) {
    std::string bytes;
    std::istringstream in{std::string(text)};
    std::string token;
    while (in >> token) {
        const std::size_t x = token.find('x');
        const int value = std::stoi(token.substr(0, x), nullptr, 16);
        // The part before x is hex and the count after it is decimal. So FFx3 gives three 0xFF
        // bytes, while 0x10 gives ten zero bytes.
        const int repeat = x == std::string::npos ? 1 : std::stoi(token.substr(x + 1));
        bytes.append(static_cast<std::size_t>(repeat), static_cast<char>(value));
    }
    return bytes;
}

inline std::string ToHex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        // The high nibble is written first, so byte 0xF4 becomes F4.
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
