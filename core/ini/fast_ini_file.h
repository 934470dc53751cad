#pragma once
// INI files held whole in memory: typed reads with a default, writes to the image, written back in
// load order. Texts are UTF-8 in memory and Windows-1251 on disk.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Section and key names match byte for byte, Latin letters without regard to case.
bool IniNamesEqual(std::string_view a, std::string_view b);
// Decimal reading: blanks skipped, optional sign, digits up to the first other character; wraps at 32 bits.
std::int32_t IniStrToInt(std::string_view text);
// Float reading with "." as the decimal point whatever the locale; no number gives 0.
double IniStrToFloat(std::string_view text);

// One key and value; also the typed value holder of the map-file reader and writer.
class TIniParam {
public:
    TIniParam() = default;
    TIniParam(std::string_view name, std::string_view value);
    TIniParam(const TIniParam& other) = default;
    TIniParam& operator=(const TIniParam& other) = default;
    // Value holders without a name.
    explicit TIniParam(std::string_view value);
    explicit TIniParam(const char* value) : TIniParam(std::string_view(value)) {}
    explicit TIniParam(std::int8_t value);
    explicit TIniParam(std::uint8_t value);
    explicit TIniParam(std::int16_t value);
    explicit TIniParam(std::uint16_t value);
    explicit TIniParam(std::int32_t value);
    explicit TIniParam(std::uint32_t value);
    explicit TIniParam(bool value);
    explicit TIniParam(float value);

    void SetName(std::string_view name);
    void SetValue(std::string_view value);
    // None (no text) when empty.
    const std::optional<std::string>& GetName() const { return Name_; }
    const std::optional<std::string>& GetValue() const { return Value_; }
    bool NameIs(std::string_view name) const;

    std::string AsString() const { return Value_ ? *Value_ : std::string(); }
    std::int32_t AsInt() const;
    std::int8_t AsInt8() const { return static_cast<std::int8_t>(AsInt()); }
    std::uint8_t AsUInt8() const { return static_cast<std::uint8_t>(AsInt()); }
    std::int16_t AsInt16() const { return static_cast<std::int16_t>(AsInt()); }
    std::uint16_t AsUInt16() const { return static_cast<std::uint16_t>(AsInt()); }
    std::uint32_t AsUInt32() const { return static_cast<std::uint32_t>(AsInt()); }
    bool AsBool() const { return AsInt() != 0; }
    double AsDouble() const;

    operator std::string() const { return AsString(); }
    operator std::int32_t() const { return AsInt(); }
    operator bool() const { return AsBool(); }
    operator double() const { return AsDouble(); }

private:
    std::optional<std::string> Name_;
    std::optional<std::string> Value_;
};

class TIniSection {
public:
    explicit TIniSection(std::string_view name);

    const std::string& Name() const { return Name_; }
    std::size_t ParamCount() const { return Params_.size(); }

    TIniParam* FindParam(std::string_view key);
    TIniParam* GetParam(std::size_t index);
    bool ParamExists(std::string_view key) { return FindParam(key) != nullptr; }

    std::string ReadString(std::string_view key, std::string_view def);
    std::int32_t ReadInteger(std::string_view key, std::int32_t def);
    bool ReadBool(std::string_view key, bool def);
    double ReadFloat(std::string_view key, double def);

    void WriteString(std::string_view key, std::string_view value);
    void WriteInteger(std::string_view key, std::int32_t value);
    void WriteBool(std::string_view key, bool value);
    void WriteFloat(std::string_view key, double value);

    // Ownership passes to the section.
    void AddParam(std::unique_ptr<TIniParam> param);
    void DeleteParam(TIniParam* param);

private:
    std::string Name_;
    std::vector<std::unique_ptr<TIniParam>> Params_;
};

class TFastIniFile {
public:
    // ownerOnly: the file holds passwords; it is created and always written with mode 0600.
    explicit TFastIniFile(std::string fileName, bool noLoad = false, bool ownerOnly = false);
    ~TFastIniFile();
    TFastIniFile(const TFastIniFile&) = delete;
    TFastIniFile& operator=(const TFastIniFile&) = delete;

    // Writes the image back: every line break inside a name or value is written as a blank. Refused (false,
    // Error set, a line in the general log) when the file exists but could not be read.
    bool Save();

    TIniSection* AddSection(std::string_view name);
    TIniSection* FindSection(std::string_view name);
    TIniSection* GetSection(std::size_t index);
    std::size_t SectionCount() const { return Sections_.size(); }
    bool SectionExists(std::string_view name) { return FindSection(name) != nullptr; }
    bool ValueExists(std::string_view section, std::string_view key);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def);
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def);
    bool ReadBool(std::string_view section, std::string_view key, bool def);
    double ReadFloat(std::string_view section, std::string_view key, double def);

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view name);
    void EraseSection(std::string_view name) { DeleteSection(name); }

    // The scratch param, overwritten by the next ReadParam.
    TIniParam& ReadParam(std::string_view section, std::string_view key);
    TIniParam& ReadParam(std::string_view key) { return ReadParam(CurrentSection, key); }
    void WriteParam(std::string_view section, std::string_view key, const TIniParam& param);
    void WriteParam(std::string_view key, const TIniParam& param) { WriteParam(CurrentSection, key, param); }

    const std::string& FileName() const { return FileName_; }
    bool Modified() const { return Modified_; }
    bool Error() const { return Error_; }

    bool BlankLines = false;
    std::string CurrentSection;

private:
    void Load();
    // Sets Modified and returns the first section of that name, appended when missing.
    TIniSection* SectionForWrite(std::string_view section);
    void RemoveSection(TIniSection* section);

    std::string FileName_;
    std::vector<std::unique_ptr<TIniSection>> Sections_;
    bool Modified_ = false;
    bool Error_ = false;
    // The file exists but reading it failed: the image is not its content and is never saved over it.
    bool LoadFailed_ = false;
    bool SaveRefusalLogged_ = false;
    bool OwnerOnly_ = false;
    TIniParam Scratch_;
};
