#pragma once
// Text answers and value blocks of the VIS.T heat meter family.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t ViststrTextField = 31; // characters of a name or a value
inline constexpr double ViststrAbsentValue = -1000.0;

// One parsed answer: a and b of "HL0[a:b]", a date, a time, and the name and value of "{NAME=value}".
struct ViststrField {
    std::uint8_t A = 0, B = 0;
    std::uint8_t Day = 0, Month = 0, Year = 0;
    std::uint8_t Hour = 0, Minute = 0, Second = 0;
    std::string Name;  // at most 31 characters
    std::string Value; // at most 31 characters
};

// "HL0[a" and, when a ':' follows after the fifth character, ":b". Any other text changes nothing.
void ParseHl0Field(ViststrField& field, std::string_view text);
// Name := text between the first '{' and the next '='; value := text between the first '=' and the next '}';
// each cut to 31 characters, empty when its delimiters are missing.
void ViststrParseField(ViststrField& field, std::string_view text);
// Parses the field; true and the value's decimal number when its name is the given one (letter case ignored).
bool ViststrNamedInt(ViststrField& field, std::string_view name, std::string_view text, int& number);
// "{DATE=dd.mm.yy}": day, month, year from characters 0, 3 and 6 of the value.
bool ViststrDate(ViststrField& field, std::string_view text);
// "{TIME=hh:mm:ss}": hour, minute, second from characters 0, 3 and 6 of the value.
bool ViststrTime(ViststrField& field, std::string_view text);

// Value i of a block: byte 0 bit 7 = little-endian, bytes 3 (high) and 4 = presence mask, values from byte 5;
// sizes[k] bytes per present value (2, 3, 5 or 9: 8, 16, 32 or 64 data bits and a scale byte). An absent
// value, or one that the block is too short to hold, gives -1000; a size without a meaning, or an index
// above 15, gives 0.
double ViststrValue(std::span<const std::uint8_t> block, std::size_t index,
                    const std::array<std::uint8_t, 16>& sizes);
