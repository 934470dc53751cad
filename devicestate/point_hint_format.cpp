/*
 * Fills a caption template with one number without giving the template to printf.
 * FormatTemplateNumber copies the template, turns "%%" into "%", and replaces only the first
 * conversion that ParseConversion accepts. That conversion is printed through a format rebuilt
 * from its own flags and letter. CountTemplateConversions walks the template the same way but
 * counts every accepted conversion. PrintValue picks the argument type from the conversion letter,
 * so format and argument match.
 */
#include "devicestate/point_hint_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace {

struct Conversion {
    std::size_t Length = 0; // characters of the template it takes, '%' included
    std::string Flags;      // flags, width and precision, as printf reads them
    char Type = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a width or precision of at most two digits; false when it has more.
bool ReadNumber(std::string_view s, std::size_t& i, std::string& out) {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    // Three or more digits reject the whole conversion, so "%123d" is copied as text.
    if (i - start > 2)
        return false;
    out.append(s.substr(start, i - start));
    return true;
}

// The conversion that starts at s[0] == '%', or none when it is not a numeric conversion.
std::optional<Conversion> ParseConversion(std::string_view s) {
    Conversion c;
    std::size_t i = 1;
    while (i < s.size() && std::string_view("-+ #0").find(s[i]) != std::string_view::npos)
        c.Flags += s[i++];
    // More than five flag characters also reject the conversion, repeats included.
    if (c.Flags.size() > 5 || !ReadNumber(s, i, c.Flags))
        return std::nullopt;
    if (i < s.size() && s[i] == '.') {
        c.Flags += s[i++];
        if (!ReadNumber(s, i, c.Flags))
            return std::nullopt;
    }
    // Length modifiers are skipped and left out of the rebuilt format, so "%ld" prints as "%d"
    // with a 32-bit value.
    while (i < s.size() && (s[i] == 'h' || s[i] == 'l' || s[i] == 'L'))
        ++i;
    if (i >= s.size() || std::string_view("diuxXoeEfFgG").find(s[i]) == std::string_view::npos)
        return std::nullopt;
    c.Type = s[i];
    c.Length = i + 1;
    return c;
}

// NaN and infinities give 0; other values are cut toward zero and clamped, e.g. -3.7 gives -3 and
// 5e9 gives the largest int32.
std::int32_t ToInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

template <class T> std::string Print(const std::string& format, T value) {
    // The first call only measures the output; a negative or zero size returns an empty string.
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0)
        return {};
    std::vector<char> buf(static_cast<std::size_t>(size) + 1);
    std::snprintf(buf.data(), buf.size(), format.c_str(), value);
    return std::string(buf.data(), static_cast<std::size_t>(size));
}

std::string PrintValue(const Conversion& c, double value) {
    const std::string format = "%" + c.Flags + c.Type;
    switch (c.Type) {
    case 'd':
    case 'i':
        return Print(format, ToInt32(value));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        // Unsigned conversions print the int32's bits, e.g. -1.0 with "%x" gives "ffffffff".
        return Print(format, static_cast<std::uint32_t>(ToInt32(value)));
    default:
        return Print(format, value);
    }
}

} // namespace

std::string FormatTemplateNumber(std::string_view pattern, double value) {
    std::string out;
    bool converted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // After the first conversion, any further '%' is copied as text, e.g. "%d/%d" with 5 gives
        // "5/%d".
        if (!converted) {
            if (const auto c = ParseConversion(pattern.substr(i))) {
                out += PrintValue(*c, value);
                converted = true;
                i += c->Length;
                continue;
            }
        }
        // A '%' that starts no accepted conversion is copied as a single character.
        out += pattern[i++];
    }
    return out;
}

int CountTemplateConversions(std::string_view pattern) {
    int count = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            ++i;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            i += 2;
        } else if (const auto c = ParseConversion(pattern.substr(i))) {
            ++count;
            i += c->Length;
        } else {
            ++i;
        }
    }
    return count;
}
