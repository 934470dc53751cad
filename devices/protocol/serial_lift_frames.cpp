/*
 * Computes a table-driven CRC-8 over frame bytes and sorts received frames into kinds by testing
 * single bytes at fixed offsets. Every test reads through ByteAt, so a frame too short for the
 * tested byte gives false instead of reading past the span. The four status-letter tests share
 * StatusByteIsOneOf, which compares byte 3 with a fixed set of values.
 */
#include "devices/protocol/serial_lift_frames.h"

#include <array>
#include <initializer_list>

namespace {

constexpr std::uint8_t Crc8Polynomial = 0x43;

// Entry i is i run through 8 MSB-first shift steps, XORing the polynomial whenever bit 7 was set
// before the shift; crc is unsigned and grows past 8 bits, so the cast keeps the low byte.
// Example: i = 1 reaches 0x80 after 7 shifts, and the 8th gives 0x100 ^ 0x43 = 0x143, stored as
// 0x43.
constexpr std::array<std::uint8_t, 256> MakeCrc8Table() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? ((crc << 1) ^ Crc8Polynomial) : (crc << 1);
        table[i] = static_cast<std::uint8_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> Crc8Table = MakeCrc8Table();

// Byte k of the frame, or nothing when the frame is shorter.
bool ByteAt(std::span<const std::uint8_t> frame, std::size_t k, std::uint8_t& value) {
    // The out value is left untouched when the frame is too short.
    if (k >= frame.size())
        return false;
    value = frame[k];
    return true;
}

bool StatusByteIsOneOf(std::span<const std::uint8_t> frame, std::initializer_list<std::uint8_t> letters) {
    std::uint8_t b;
    if (!ByteAt(frame, 3, b))
        return false;
    for (std::uint8_t letter : letters)
        if (b == letter)
            return true;
    return false;
}

} // namespace

std::uint8_t Crc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (std::uint8_t b : bytes)
        crc = Crc8Table[b ^ crc];
    return crc;
}

bool IsModeFrame(std::span<const std::uint8_t> frame) {
    std::uint8_t b8, b14;
    if (!ByteAt(frame, 8, b8) || !ByteAt(frame, 14, b14))
        return false;
    // Needs at least 15 bytes. Example: b8 = 0x12 and b14 = 0x00 give false; b8 = 0x13 gives true.
    return (b14 & 0x80) != 0 || (b8 & 0x0F) != 2;
}

bool IsDoorFlagFrame(std::span<const std::uint8_t> frame) {
    std::uint8_t b9;
    return ByteAt(frame, 9, b9) && (b9 & 0x30) != 0;
}

bool IsStatusLetter(std::span<const std::uint8_t> frame) {
    return StatusByteIsOneOf(frame, {'1', 'A', 'Q', 'a'});
}
bool IsStatusLetterUpper(std::span<const std::uint8_t> frame) {
    return StatusByteIsOneOf(frame, {'1', 'A'});
}
bool IsStatusLetterLower(std::span<const std::uint8_t> frame) {
    return StatusByteIsOneOf(frame, {'Q', 'a'});
}
bool IsControlLetter(std::span<const std::uint8_t> frame) {
    return StatusByteIsOneOf(frame, {0x11, '!', 'q', 's'});
}
