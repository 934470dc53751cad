#pragma once
// Typed keys of the current section of a map page file. Numbers are written from their field's width and
// signedness; read values are narrowed to it. A missing or empty key reads 0, false or "".
#include "core/ini/fast_ini_file.h"

#include <cstdint>
#include <string>
#include <string_view>

class MapSectionWriter {
public:
    explicit MapSectionWriter(TIniSection& section) : Section_(section) {}

    void U8(std::string_view key, std::uint8_t value) { Put(key, TIniParam(value)); }
    void I8(std::string_view key, std::int8_t value) { Put(key, TIniParam(value)); }
    void U16(std::string_view key, std::uint16_t value) { Put(key, TIniParam(value)); }
    void I16(std::string_view key, std::int16_t value) { Put(key, TIniParam(value)); }
    void I32(std::string_view key, std::int32_t value) { Put(key, TIniParam(value)); }
    // Any 32-bit word, written as a signed number.
    void Word(std::string_view key, std::uint32_t value) { Put(key, TIniParam(value)); }
    // A byte flag: "1" when not 0.
    void Bool(std::string_view key, std::uint8_t value) { Put(key, TIniParam(value != 0)); }
    void Float(std::string_view key, float value) { Put(key, TIniParam(value)); }
    void Text(std::string_view key, std::string_view value) { Put(key, TIniParam(value)); }

private:
    void Put(std::string_view key, const TIniParam& value) { Section_.WriteString(key, value.AsString()); }

    TIniSection& Section_;
};

class MapSectionReader {
public:
    // A missing section (null) reads as empty.
    explicit MapSectionReader(TIniSection* section) : Section_(section) {}

    bool Has(std::string_view key) { return Section_ && Section_->ParamExists(key); }
    std::uint8_t U8(std::string_view key) { return Value(key).AsUInt8(); }
    std::int8_t I8(std::string_view key) { return Value(key).AsInt8(); }
    std::uint16_t U16(std::string_view key) { return Value(key).AsUInt16(); }
    std::int16_t I16(std::string_view key) { return Value(key).AsInt16(); }
    std::int32_t I32(std::string_view key) { return Value(key).AsInt(); }
    std::uint32_t Word(std::string_view key) { return Value(key).AsUInt32(); }
    // A byte flag: 1 when the number is not 0.
    std::uint8_t Bool(std::string_view key) { return Value(key).AsBool() ? 1 : 0; }
    float Float(std::string_view key);
    // The whole text; the caller's setter cuts it to its field.
    std::string Text(std::string_view key) { return Value(key).AsString(); }

private:
    // The key's value holder; an empty one when the key is missing.
    const TIniParam& Value(std::string_view key) const;

    TIniSection* Section_;
};

// Templates are stored with every blank as "_" and read back with every "_" as a blank.
std::string TemplateToFile(std::string_view text);
std::string TemplateFromFile(std::string_view text);
