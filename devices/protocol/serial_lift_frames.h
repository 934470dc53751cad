#pragma once
// Frames of the serial lift controller family: CRC-8 (polynomial 0x43, MSB first, start 0) and the tests
// of a received frame's kind. A test on a frame too short to hold its byte is false.
#include <cstddef>
#include <cstdint>
#include <span>

std::uint8_t Crc8(std::span<const std::uint8_t> bytes);

// Byte 14 has bit 7 set, or the low 4 bits of byte 8 are not 2.
bool IsModeFrame(std::span<const std::uint8_t> frame);
// Byte 9 has bit 4 or bit 5 set.
bool IsDoorFlagFrame(std::span<const std::uint8_t> frame);
// Byte 3 is '1', 'A', 'Q' or 'a'.
bool IsStatusLetter(std::span<const std::uint8_t> frame);
// Byte 3 is '1' or 'A'.
bool IsStatusLetterUpper(std::span<const std::uint8_t> frame);
// Byte 3 is 'Q' or 'a'.
bool IsStatusLetterLower(std::span<const std::uint8_t> frame);
// Byte 3 is 0x11, '!', 'q' or 's'.
bool IsControlLetter(std::span<const std::uint8_t> frame);
