#pragma once
// Pure helpers of the meter protocols read through a duplex data block: the four-byte float of the
// identifier-addressed meters, BCD bytes, the SKU-02 request and the C-mode Host Link "RR" request.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Sign: bit 7 of b1; biased exponent: b0 - 2 (0 when b0 is 0 or 1); fraction: the low 23 bits of b1 b2 b3.
float DecodeDeviceFloat(const std::array<std::uint8_t, 4>& bytes);
// High nibble x 10 + low nibble.
int BcdToInt(std::uint8_t byte);

// A 34-byte SKU-02 request: 0x68, length 34, 0x68, 2, the identifier (big-endian) at 21..24, the command at
// 29, the check of bytes 0..29 at 30..32, 0x16 at 33; zero elsewhere.
std::array<std::uint8_t, 34> Sku02Query(std::uint8_t command, std::uint32_t identifier);

inline constexpr std::size_t RrQuerySize = 17;
// XOR of the bytes.
std::uint8_t RrChecksum(std::span<const std::uint8_t> bytes);
// '@', the unit as two decimal digits, the two letters, the word and the count as four decimal digits each,
// the check of those 13 characters as two upper-case hex digits, '*', carriage return.
std::array<std::uint8_t, RrQuerySize> RrQuery(std::string_view command, std::uint16_t word,
                                              std::uint16_t count, std::uint8_t unit);
// Four hexadecimal digits, most significant first; a character that is no hex digit counts as 0.
std::uint16_t HexWord(std::span<const std::uint8_t, 4> digits);
