#pragma once
// Fixed-size records as laid out by the original 32-bit program: little-endian fields at fixed offsets.
// Records are written and read field by field through these two classes, never as host structs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) : Data_(size, '\0') {}

    void U8(std::size_t offset, std::uint8_t value);
    void U16(std::size_t offset, std::uint16_t value);
    void U32(std::size_t offset, std::uint32_t value);
    void I8(std::size_t offset, std::int8_t value) { U8(offset, static_cast<std::uint8_t>(value)); }
    void I16(std::size_t offset, std::int16_t value) { U16(offset, static_cast<std::uint16_t>(value)); }
    void I32(std::size_t offset, std::int32_t value) { U32(offset, static_cast<std::uint32_t>(value)); }
    void F32(std::size_t offset, float value);
    void F64(std::size_t offset, double value);
    void Bytes(std::size_t offset, const void* data, std::size_t count);
    // A UTF-8 text stored as Windows-1251 in a NUL-terminated field of fieldSize bytes (truncated).
    void Text(std::size_t offset, std::size_t fieldSize, std::string_view utf8);

    const std::string& Data() const { return Data_; }
    std::size_t Size() const { return Data_.size(); }

private:
    std::string Data_;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : Data_(data) {}

    std::uint8_t U8(std::size_t offset) const;
    std::uint16_t U16(std::size_t offset) const;
    std::uint32_t U32(std::size_t offset) const;
    std::int8_t I8(std::size_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
    std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    float F32(std::size_t offset) const;
    double F64(std::size_t offset) const;
    void Bytes(std::size_t offset, void* out, std::size_t count) const;
    // A Windows-1251 text up to its NUL (or the field's end) as UTF-8.
    std::string Text(std::size_t offset, std::size_t fieldSize) const;

    std::size_t Size() const { return Data_.size(); }
    // False once any read went past the end of the data (such reads give 0).
    bool Ok() const { return Ok_; }

private:
    bool Have(std::size_t offset, std::size_t count) const;
    std::string_view Data_;
    mutable bool Ok_ = true;
};
