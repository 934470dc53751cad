/*
 * Checks and decodes SKU-02 heat-meter frames. FrameOk holds the tests that the long and the short
 * answers share: exact size, start and end bytes, the big-endian length field, and the three check
 * bytes that Sku02Check computes over everything before them. Sku02DateTime reads the record's
 * date fields through a BigEndianReader and validates them before encoding. The reader and the
 * writer bound every access by the span they wrap and clear Ok_ on the first access out of range.
 * A caller can therefore make a series of reads or writes and test Ok once.
 */
#include "devices/protocol/heat_meter_frames.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::uint8_t FrameStart = 0x68;
constexpr std::uint8_t FrameEnd = 0x16;
constexpr std::size_t LengthFieldOffset = 13;
constexpr std::uint32_t LongFrameLengthField = 80;
constexpr std::uint32_t ShortFrameLengthField = 8;
constexpr std::size_t DateOffset = 30;

// Start bytes, end byte, length field and the check bytes just before the end byte.
bool FrameOk(std::span<const std::uint8_t> frame, std::size_t size, std::uint32_t lengthField) {
    // The size is tested first, so the fixed indices below and the length-field read stay in
    // range.
    if (frame.size() != size)
        return false;
    if (frame[0] != FrameStart || frame[3] != FrameStart || frame[size - 1] != FrameEnd)
        return false;
    if (BigEndianReader(frame).U32(LengthFieldOffset) != lengthField)
        return false;
    // The check bytes sit just before the end byte: for 114 bytes at 110..112, computed over
    // 0..109.
    const std::size_t checkOffset = size - 4;
    const auto check = Sku02Check(frame.first(checkOffset));
    return std::equal(check.begin(), check.end(), frame.begin() + checkOffset);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month must be 1..12; Sku02DateTime tests it before this call through short-circuit evaluation.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

std::array<std::uint8_t, 3> Sku02Check(std::span<const std::uint8_t> bytes) {
    std::uint8_t x = 0, y = 0;
    for (std::uint8_t b : bytes) {
        x ^= b;
        y = static_cast<std::uint8_t>(y + b);
    }
    // Example: for the bytes 01 02, x = 03 and y = 03, so z = 03 + 06 = 09 and the result is {03,
    // F6, 09}.
    const auto z = static_cast<std::uint8_t>(y + 2 * x);
    return {x, static_cast<std::uint8_t>(~z), z};
}

bool Sku02LongFrameOk(std::span<const std::uint8_t> frame) {
    return FrameOk(frame, Sku02LongFrameSize, LongFrameLengthField);
}

bool Sku02ShortFrameOk(std::span<const std::uint8_t> frame) {
    return FrameOk(frame, Sku02ShortFrameSize, ShortFrameLengthField);
}

TDateTime Sku02DateTime(std::span<const std::uint8_t> frame) {
    const BigEndianReader r(frame);
    const int year = r.U16(DateOffset);
    const int month = r.U8(DateOffset + 2), day = r.U8(DateOffset + 3);
    const int hour = r.U8(DateOffset + 4), minute = r.U8(DateOffset + 5), second = r.U8(DateOffset + 6);
    // A frame shorter than 37 bytes clears Ok. The day is tested against its month only once the
    // month is valid, so 29 February gives 0 in 2023 and passes in 2024.
    if (!r.Ok() || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return 0.0;
    return EncodeDateTime(year, month, day, hour, minute, second);
}

bool BigEndianReader::Have(std::size_t offset, std::size_t count) const {
    // Offset is tested against the size first, so size - offset cannot wrap. Offset 112 and count
    // 4 on 114 bytes fail because 4 > 2.
    if (offset > Data_.size() || count > Data_.size() - offset) {
        // Ok_ is mutable so that const reads can clear it, and nothing sets it back.
        Ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t BigEndianReader::U8(std::size_t offset) const {
    return Have(offset, 1) ? Data_[offset] : 0;
}

std::uint16_t BigEndianReader::U16(std::size_t offset) const {
    if (!Have(offset, 2))
        return 0;
    // The bytes 07 E8 give 0x07E8 = 2024.
    return static_cast<std::uint16_t>(Data_[offset] << 8 | Data_[offset + 1]);
}

std::uint32_t BigEndianReader::U32(std::size_t offset) const {
    if (!Have(offset, 4))
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | Data_[offset + i];
    return value;
}

float BigEndianReader::F32(std::size_t offset) const {
    // The bits are reinterpreted, not converted; a failed read gives 0.0f.
    return std::bit_cast<float>(U32(offset));
}

bool BigEndianWriter::Have(std::size_t offset, std::size_t count) {
    // The same bound as the reader: a write that does not fit changes no byte.
    if (offset > Data_.size() || count > Data_.size() - offset) {
        Ok_ = false;
        return false;
    }
    return true;
}

void BigEndianWriter::U8(std::size_t offset, std::uint8_t value) {
    if (Have(offset, 1))
        Data_[offset] = value;
}

void BigEndianWriter::U16(std::size_t offset, std::uint16_t value) {
    if (!Have(offset, 2))
        return;
    Data_[offset] = static_cast<std::uint8_t>(value >> 8);
    Data_[offset + 1] = static_cast<std::uint8_t>(value);
}

void BigEndianWriter::U32(std::size_t offset, std::uint32_t value) {
    if (!Have(offset, 4))
        return;
    for (std::size_t i = 0; i < 4; ++i)
        Data_[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void BigEndianWriter::F32(std::size_t offset, float value) {
    U32(offset, std::bit_cast<std::uint32_t>(value));
}
