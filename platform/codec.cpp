/*
 * Converts between UTF-8, used inside the program, and the single-byte Windows-1251 and CP866
 * encodings, and maps letter case. NextCode is the one UTF-8 reader: Encode, MapCodes, Utf8Length,
 * Utf8Truncate and Utf8ToUtf32 all step through text with it, so a broken sequence always costs
 * one byte and yields U+FFFD the same way everywhere. AppendUtf8 is the one writer, used by
 * Decode, MapCodes and Utf32ToUtf8. The byte tables cover only the ranges that arithmetic on code
 * points cannot.
 */
#include "platform/codec.h"

#include <array>

namespace {

// Windows-1251, bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// CP866, bytes 0xB0..0xDF (box drawing) and 0xF0..0xFF.
constexpr std::array<char16_t, 48> kCp866Box = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
// Indexed by byte minus 0xF0, as kCp866Box is by byte minus 0xB0. UnicodeToCp866 searches both
// tables linearly for the reverse mapping, so a code point found in neither becomes '?'.
constexpr std::array<char16_t, 16> kCp866Tail = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457,
                                                 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
                                                 0x2116, 0x00A4, 0x25A0, 0x00A0};

// Bytes below 0x80 pass as ASCII, and 0xC0..0xFF are one straight run. For example, 0xC5 gives
// 0x0410 + 5 = U+0415. Only 0x80..0xBF need the table.
char32_t Cp1251ToCode(unsigned char b) {
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return 0x0410 + (b - 0xC0);
    return kCp1251High[b - 0x80];
}

// CP866 splits its letters into two runs: 0x80..0xAF gives U+0410..U+043F, and 0xE0..0xEF gives
// U+0440..U+044F. For example, 0xE3 gives 0x0440 + 3 = U+0443. The two tables fill the gaps.
char32_t Cp866ToCode(unsigned char b) {
    if (b < 0x80)
        return b;
    if (b < 0xB0)
        return 0x0410 + (b - 0x80);
    if (b < 0xE0)
        return kCp866Box[b - 0xB0];
    if (b < 0xF0)
        return 0x0440 + (b - 0xE0);
    return kCp866Tail[b - 0xF0];
}

unsigned char UnicodeToCp866(char32_t c) {
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x043F)
        return static_cast<unsigned char>(0x80 + (c - 0x0410));
    if (c >= 0x0440 && c <= 0x044F)
        return static_cast<unsigned char>(0xE0 + (c - 0x0440));
    for (std::size_t i = 0; i < kCp866Box.size(); ++i)
        if (kCp866Box[i] == c)
            return static_cast<unsigned char>(0xB0 + i);
    for (std::size_t i = 0; i < kCp866Tail.size(); ++i)
        if (kCp866Tail[i] == c)
            return static_cast<unsigned char>(0xF0 + i);
    return '?';
}

// Reads one code point at pos; advances pos. Returns U+FFFD for a broken sequence (one byte consumed).
char32_t NextCode(std::string_view s, std::size_t& pos) {
    // Precondition: pos < s.size(), which the loop condition of every caller ensures.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t code = 0;
    // The lead byte sets the length and supplies its low bits. For example, 0xD0 gives len 2 and
    // code 0x10, and a following 0x9F then gives (0x10 << 6) | 0x1F = 0x41F.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        code = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        code = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        code = b0 & 0x07;
    } else {
        // A stray continuation byte (10xxxxxx) or a byte 0xF8..0xFF starts no sequence.
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text, or one with a bad continuation byte, consumes
    // only its lead byte, so the bytes after it are read again as fresh starts.
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and surrogate halves, so each code point
    // returned has exactly one encoding. For example, C0 80 decodes to 0, which is below kMin[2] =
    // 0x80, and is rejected.
    if (code < kMin[len] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return code;
}

template <typename ToCode> std::string Decode(std::string_view bytes, ToCode toCode) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes)
        AppendUtf8(out, toCode(static_cast<unsigned char>(ch)));
    return out;
}

// Writes one byte per code point. fromCode answers '?' for anything it cannot encode, including
// the U+FFFD that NextCode gives for broken input.
template <typename FromCode> std::string Encode(std::string_view text, FromCode fromCode) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = NextCode(text, pos);
        out.push_back(static_cast<char>(fromCode(code)));
    }
    return out;
}

// Latin a..z and U+0430..U+044F move down by a fixed offset, and U+0450..U+045F move down by 0x50
// onto U+0400..U+040F; for example, U+0451 gives U+0401. Other code points pass through unchanged.
char32_t UpperCode(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F)
        return c - 0x50;
    if (c == 0x0491)
        return 0x0490;
    return c;
}

// The exact inverse of UpperCode over the same ranges.
char32_t LowerCode(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

// The output can be longer than the input, since each broken byte becomes the three-byte U+FFFD.
template <typename Map> std::string MapCodes(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        AppendUtf8(out, map(NextCode(text, pos)));
    return out;
}

} // namespace

// Picks 1 to 4 bytes by range. For example, U+0416 is at least 0x80 and below 0x800, so it gives
// 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The letter run goes by arithmetic; any other non-ASCII code point is looked up in kCp1251High,
// and one with no byte there becomes '?'.
unsigned char UnicodeToCp1251(char32_t c) {
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    for (std::size_t i = 0; i < kCp1251High.size(); ++i)
        if (kCp1251High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    return Decode(bytes, Cp1251ToCode);
}
std::string Utf8ToCp1251(std::string_view text) {
    return Encode(text, UnicodeToCp1251);
}
std::string Cp866ToUtf8(std::string_view bytes) {
    return Decode(bytes, Cp866ToCode);
}
std::string Utf8ToCp866(std::string_view text) {
    return Encode(text, UnicodeToCp866);
}

std::string Cp1251CharToUtf8(unsigned char byte) {
    std::string out;
    AppendUtf8(out, Cp1251ToCode(byte));
    return out;
}

// Counts the steps NextCode takes, so each broken byte counts as one character.
std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n)
        NextCode(text, pos);
    return n;
}

// Cuts only at character boundaries as NextCode sees them. Broken bytes count as one character
// each and are copied unchanged, not replaced.
std::string Utf8Truncate(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n)
        NextCode(text, pos);
    return std::string(text.substr(0, pos));
}

std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(NextCode(text, pos));
    return out;
}

std::string Utf32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

std::string Utf8ToUpper(std::string_view text) {
    return MapCodes(text, UpperCode);
}
std::string Utf8ToLower(std::string_view text) {
    return MapCodes(text, LowerCode);
}
