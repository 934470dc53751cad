#pragma once
// The GSM 7-bit default alphabet with its extension table: UTF-8 text to septets and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint8_t GsmEscape = 0x1B;

// Septets of a UTF-8 text; a character of the extension table takes two (escape first), a character with
// no GSM form becomes "?". Stops before the character that would pass maxSeptets.
std::vector<std::uint8_t> Utf8ToGsmSeptets(std::string_view text, std::size_t maxSeptets);
// UTF-8 text of septets (only their low 7 bits count). An escape before a code the extension table lacks
// gives the basic character; an escape at the end gives a blank.
std::string GsmSeptetsToUtf8(const std::vector<std::uint8_t>& septets);
