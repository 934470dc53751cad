#pragma once
// Frames of the SKU-02 heat meter: three check bytes, the long (114-byte) and short (42-byte) answers,
// big-endian fields and the date-time of a record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/clock.h"

inline constexpr std::size_t Sku02RequestSize = 34;
inline constexpr std::size_t Sku02LongFrameSize = 114;
inline constexpr std::size_t Sku02ShortFrameSize = 42;

// x = XOR of the bytes, y = 8-bit sum: {x, NOT (y + 2x), y + 2x}, modulo 256.
std::array<std::uint8_t, 3> Sku02Check(std::span<const std::uint8_t> bytes);

// Exactly 114 bytes: 0x68 at 0 and 3, 0x16 at 113, big-endian 80 at 13..16, check of 0..109 at 110..112.
bool Sku02LongFrameOk(std::span<const std::uint8_t> frame);
// Exactly 42 bytes: 0x68 at 0 and 3, 0x16 at 41, big-endian 8 at 13..16, check of 0..37 at 38..40.
bool Sku02ShortFrameOk(std::span<const std::uint8_t> frame);

// Year (big-endian 16 bits at 30..31), month, day, hour, minute, second (bytes 32..36) as a date-time.
// 0 when the frame is shorter than 37 bytes or the fields are not a valid date and time.
TDateTime Sku02DateTime(std::span<const std::uint8_t> frame);

// Big-endian fields read at fixed offsets; a read past the end gives 0 and clears Ok().
class BigEndianReader {
public:
    explicit BigEndianReader(std::span<const std::uint8_t> data) : Data_(data) {}

    std::uint8_t U8(std::size_t offset) const;
    std::uint16_t U16(std::size_t offset) const;
    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    // Single precision, byte 0 the most significant.
    float F32(std::size_t offset) const;

    bool Ok() const { return Ok_; }

private:
    bool Have(std::size_t offset, std::size_t count) const;
    std::span<const std::uint8_t> Data_;
    mutable bool Ok_ = true;
};

// Big-endian fields written into a caller's buffer; a write that does not fit writes nothing and clears Ok().
class BigEndianWriter {
public:
    explicit BigEndianWriter(std::span<std::uint8_t> data) : Data_(data) {}

    void U8(std::size_t offset, std::uint8_t value);
    void U16(std::size_t offset, std::uint16_t value);
    void U32(std::size_t offset, std::uint32_t value);
    void I32(std::size_t offset, std::int32_t value) { U32(offset, static_cast<std::uint32_t>(value)); }
    void F32(std::size_t offset, float value);

    bool Ok() const { return Ok_; }

private:
    bool Have(std::size_t offset, std::size_t count);
    std::span<std::uint8_t> Data_;
    bool Ok_ = true;
};
