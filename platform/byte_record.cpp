/*
 * Writes fixed-offset little-endian fields into a zero-filled buffer and reads them back from a
 * string view. Writes past the end of the buffer are dropped. Reads past the end give 0 and clear
 * Ok_ through Have. Multi-byte values are built from single bytes, so the layout does not depend
 * on the host's byte order. Texts are converted between UTF-8 and Windows-1251.
 */
#include "platform/byte_record.h"

#include "platform/codec.h"

#include <cstring>

void ByteWriter::U8(std::size_t offset, std::uint8_t value) {
    if (offset < Data_.size())
        Data_[offset] = static_cast<char>(value);
}

void ByteWriter::U16(std::size_t offset, std::uint16_t value) {
    U8(offset, static_cast<std::uint8_t>(value));
    // Example: 0x1234 writes 0x34 at offset and 0x12 at offset + 1.
    U8(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        U8(offset + i, static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::F32(std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(offset, bits);
}

void ByteWriter::F64(std::size_t offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(offset, static_cast<std::uint32_t>(bits));
    U32(offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

void ByteWriter::Bytes(std::size_t offset, const void* data, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < count; ++i)
        U8(offset + i, p[i]);
}

void ByteWriter::Text(std::size_t offset, std::size_t fieldSize, std::string_view utf8) {
    if (fieldSize == 0)
        return;
    // Conversion comes before truncation, so the limit counts Windows-1251 bytes. At most
    // fieldSize - 1 bytes are kept and the rest of the field is zeroed. Example: "abcdefghij" in
    // an 8-byte field stores "abcdefg" and one NUL.
    std::string bytes = Utf8ToCp1251(utf8);
    if (bytes.size() > fieldSize - 1)
        bytes.resize(fieldSize - 1);
    for (std::size_t i = 0; i < fieldSize; ++i)
        U8(offset + i, i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0);
}

bool ByteReader::Have(std::size_t offset, std::size_t count) const {
    // Written as count > size - offset so that offset + count cannot overflow.
    if (offset > Data_.size() || count > Data_.size() - offset) {
        Ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8(std::size_t offset) const {
    return Have(offset, 1) ? static_cast<std::uint8_t>(Data_[offset]) : 0;
}

std::uint16_t ByteReader::U16(std::size_t offset) const {
    // The whole range is checked first, so a value cut off by the end of the data gives 0 rather
    // than a half-filled value.
    if (!Have(offset, 2))
        return 0;
    return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
}

std::uint32_t ByteReader::U32(std::size_t offset) const {
    if (!Have(offset, 4))
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | U8(offset + i);
    return v;
}

float ByteReader::F32(std::size_t offset) const {
    const std::uint32_t bits = U32(offset);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double ByteReader::F64(std::size_t offset) const {
    // All 8 bytes are checked up front, so a tail holding only the first half gives 0 rather than
    // half a value.
    if (!Have(offset, 8))
        return 0;
    const std::uint64_t bits = U32(offset) | (static_cast<std::uint64_t>(U32(offset + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ByteReader::Bytes(std::size_t offset, void* out, std::size_t count) const {
    auto* p = static_cast<unsigned char*>(out);
    if (!Have(offset, count)) {
        // On a short range the output is zero-filled, so the caller never sees stale bytes.
        std::memset(p, 0, count);
        return;
    }
    std::memcpy(p, Data_.data() + offset, count);
}

std::string ByteReader::Text(std::size_t offset, std::size_t fieldSize) const {
    if (!Have(offset, fieldSize))
        return {};
    std::string_view field = Data_.substr(offset, fieldSize);
    const std::size_t nul = field.find('\0');
    // A field with no NUL is taken whole.
    if (nul != std::string_view::npos)
        field = field.substr(0, nul);
    return Cp1251ToUtf8(field);
}
