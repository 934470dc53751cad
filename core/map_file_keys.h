#pragma once
// Typed keys of the current section of a map page file. Numbers are written from their field's width and
// signedness; read values are narrowed to it. A missing or empty key reads 0, false or "".
#include "core/fast_ini_file.h"

#include <cstdint>
#include <string>
#include <string_view>

class MapSectionWriter {
public:
    explicit MapSectionWriter(TFastIniFile& ini) : Ini_(ini) {}

    void U8(std::string_view key, std::uint8_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    void I8(std::string_view key, std::int8_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    void U16(std::string_view key, std::uint16_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    void I16(std::string_view key, std::int16_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    void I32(std::string_view key, std::int32_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    // Any 32-bit word, written as a signed number.
    void Word(std::string_view key, std::uint32_t value) { Ini_.WriteParam(key, TIniParam(value)); }
    // A byte flag: "1" when not 0.
    void Bool(std::string_view key, std::uint8_t value) { Ini_.WriteParam(key, TIniParam(value != 0)); }
    void Float(std::string_view key, float value) { Ini_.WriteParam(key, TIniParam(value)); }
    void Text(std::string_view key, std::string_view value) { Ini_.WriteParam(key, TIniParam(value)); }

private:
    TFastIniFile& Ini_;
};

class MapSectionReader {
public:
    explicit MapSectionReader(TFastIniFile& ini) : Ini_(ini) {}

    bool Has(std::string_view key) { return Ini_.ValueExists(Ini_.CurrentSection, key); }
    std::uint8_t U8(std::string_view key) { return Ini_.ReadParam(key).AsUInt8(); }
    std::int8_t I8(std::string_view key) { return Ini_.ReadParam(key).AsInt8(); }
    std::uint16_t U16(std::string_view key) { return Ini_.ReadParam(key).AsUInt16(); }
    std::int16_t I16(std::string_view key) { return Ini_.ReadParam(key).AsInt16(); }
    std::int32_t I32(std::string_view key) { return Ini_.ReadParam(key).AsInt(); }
    std::uint32_t Word(std::string_view key) { return Ini_.ReadParam(key).AsUInt32(); }
    // A byte flag: 1 when the number is not 0.
    std::uint8_t Bool(std::string_view key) { return Ini_.ReadParam(key).AsBool() ? 1 : 0; }
    float Float(std::string_view key);
    // The whole text; the caller's setter cuts it to its field.
    std::string Text(std::string_view key) { return Ini_.ReadParam(key).AsString(); }

private:
    TFastIniFile& Ini_;
};

// Templates are stored with every blank as "_" and read back with every "_" as a blank.
std::string TemplateToFile(std::string_view text);
std::string TemplateFromFile(std::string_view text);
