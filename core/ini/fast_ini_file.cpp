/*
 * Holds an INI file as sections of key–value params, gives typed reads and writes over them, and
 * writes the whole image back on Save, or on destruction when it is modified. Load runs from the
 * constructor unless noLoad is set, and it appends sections and params in file order without
 * merging duplicates, so name lookups return the first match. The file-level Write methods mark
 * the image modified through SectionForWrite, and the delete methods mark it themselves. Changes
 * made directly on a section, or through AddSection, leave the mark unset.
 */
#include "core/ini/fast_ini_file.h"

#include "core/files/serial_log.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

// The name stored for a section created with an empty name. Lookups map an empty name to it as
// well, so "" finds such a section.
constexpr std::string_view kNoName = "NONAMED";

std::string_view SectionLookupName(std::string_view name) {
    return name.empty() ? kNoName : name;
}

// Only ASCII a–z are folded; the bytes of multi-byte UTF-8 letters compare exactly, so case
// matters for them.
char FoldLatin(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The C isspace set, fixed here so results do not depend on the locale.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "%f": six digits after the point, "." whatever the locale.
std::string FormatFixed6(double value) {
    // 400 bytes hold the longest fixed form: DBL_MAX has 309 integer digits, plus the sign, the
    // point and six decimals. For example, 2.5 gives "2.500000".
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (res.ec != std::errc())
        return "0.000000";
    return std::string(buf, res.ptr);
}

// Value of a number that does not fit a double: infinity when it is too large, zero when too small.
double OutOfRangeValue(std::string_view digits, bool negative) {
    long decimalPlace = 0; // power of ten of the first non-zero digit
    bool seenPoint = false, seenDigit = false;
    long intDigits = 0, leadingFracZeros = 0;
    std::size_t i = 0;
    for (; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenPoint) {
                // Leading integer zeros are not counted, so "007" has intDigits 1, just like "7".
                if (seenDigit || c != '0') {
                    seenDigit = true;
                    ++intDigits;
                }
            } else if (!seenDigit) {
                // Zeros after the point are counted only until the first non-zero digit.
                if (c == '0')
                    ++leadingFracZeros;
                else
                    seenDigit = true;
            }
        } else {
            // Stops at the exponent letter or at any other character, and i is left pointing
            // there.
            break;
        }
    }
    // The sign of decimalPlace + exponent decides the result. "12.5e400" has its first digit at
    // 10^1 and an exponent of 400, a sum of 401, so it gives infinity. "0.003e-400" has its first
    // digit at 10^-3, a sum of -403, so it gives zero.
    decimalPlace = intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1);
    long exponent = 0;
    if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < digits.size() && (digits[j] == '+' || digits[j] == '-'))
            expNegative = digits[j++] == '-';
        // Digits are still consumed past the cap, but the exponent stops growing at 100000, far
        // beyond the double range, so the long cannot overflow.
        for (; j < digits.size() && digits[j] >= '0' && digits[j] <= '9'; ++j)
            if (exponent < 100000)
                exponent = exponent * 10 + (digits[j] - '0');
        if (expNegative)
            exponent = -exponent;
    }
    const double magnitude = decimalPlace + exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

} // namespace

// Folding keeps the byte length, so equal lengths and a byte-by-byte pass are enough.
bool IniNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldLatin(a[i]) != FoldLatin(b[i]))
            return false;
    return true;
}

// Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
// "-2147483648" negates 2147483648 to the same bit pattern, which casts to INT32_MIN. Text without
// digits, such as "abc", gives 0.
std::int32_t IniStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double IniStrToFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A second sign is no number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0.0;
    // from_chars accepts "-" but not "+", so the sign is stripped here and applied afterwards.
    // Without the check above, "+-3" would parse as -3.
    const std::string_view rest = text.substr(i);
    double value = 0.0;
    // The general format reads both "1.5" and "1.5e3" and never uses a locale comma, so "1,5"
    // gives 1 by stopping at the comma.
    const auto res =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // On overflow from_chars leaves value unchanged, so the magnitude is worked out from the text
    // instead.
    if (res.ec == std::errc::result_out_of_range)
        return OutOfRangeValue(rest, negative);
    // When no number leads the text, including an empty rest, the result is 0.
    if (res.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

// ---------------------------------------------------------------------------------------------------------
// TIniParam

TIniParam::TIniParam(std::string_view name, std::string_view value) {
    SetName(name);
    SetValue(value);
}

TIniParam::TIniParam(std::string_view value) {
    SetValue(value);
}
// Integer holders store decimal text that AsInt reads back; an int8 of -5 stores "-5", not a
// character.
TIniParam::TIniParam(std::int8_t value) : TIniParam(std::string_view(std::to_string(value))) {}
TIniParam::TIniParam(std::uint8_t value) : TIniParam(std::string_view(std::to_string(value))) {}
TIniParam::TIniParam(std::int16_t value) : TIniParam(std::string_view(std::to_string(value))) {}
TIniParam::TIniParam(std::uint16_t value) : TIniParam(std::string_view(std::to_string(value))) {}
TIniParam::TIniParam(std::int32_t value) : TIniParam(std::string_view(std::to_string(value))) {}
// "%d" of the 32-bit pattern.
TIniParam::TIniParam(std::uint32_t value)
    : TIniParam(std::string_view(std::to_string(static_cast<std::int32_t>(value)))) {}
TIniParam::TIniParam(bool value) : TIniParam(std::string_view(value ? "1" : "0")) {}
// The float widens to double before formatting, so 0.1f stores "0.100000" and 1e-7f stores
// "0.000000".
TIniParam::TIniParam(float value) : TIniParam(std::string_view(FormatFixed6(value))) {}

void TIniParam::SetName(std::string_view name) {
    if (name.empty())
        Name_.reset();
    else
        Name_.emplace(name);
}

// An empty text leaves the optional empty, so a param set to "" reports no value, and Save writes
// nothing after its "=".
void TIniParam::SetValue(std::string_view value) {
    if (value.empty())
        Value_.reset();
    else
        Value_.emplace(value);
}

// A param without a name never matches any key, not even an empty one.
bool TIniParam::NameIs(std::string_view name) const {
    return Name_ && IniNamesEqual(*Name_, name);
}

std::int32_t TIniParam::AsInt() const {
    return Value_ ? IniStrToInt(*Value_) : 0;
}

double TIniParam::AsDouble() const {
    return Value_ ? IniStrToFloat(*Value_) : 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// TIniSection

TIniSection::TIniSection(std::string_view name) : Name_(name.empty() ? kNoName : name) {}

// Linear search for the first match, so with duplicate keys from the file only the first is read
// or overwritten.
TIniParam* TIniSection::FindParam(std::string_view key) {
    for (auto& p : Params_)
        if (p->NameIs(key))
            return p.get();
    return nullptr;
}

TIniParam* TIniSection::GetParam(std::size_t index) {
    return index < Params_.size() ? Params_[index].get() : nullptr;
}

std::string TIniSection::ReadString(std::string_view key, std::string_view def) {
    const TIniParam* p = FindParam(key);
    return p ? p->AsString() : std::string(def);
}

std::int32_t TIniSection::ReadInteger(std::string_view key, std::int32_t def) {
    const TIniParam* p = FindParam(key);
    return p ? p->AsInt() : def;
}

bool TIniSection::ReadBool(std::string_view key, bool def) {
    const TIniParam* p = FindParam(key);
    return p ? p->AsBool() : def;
}

double TIniSection::ReadFloat(std::string_view key, double def) {
    const TIniParam* p = FindParam(key);
    return p ? p->AsDouble() : def;
}

// The first matching param is overwritten in place, keeping its position and the case of its
// stored name; a new key goes to the end.
void TIniSection::WriteString(std::string_view key, std::string_view value) {
    if (TIniParam* p = FindParam(key))
        p->SetValue(value);
    else
        Params_.push_back(std::make_unique<TIniParam>(key, value));
}

void TIniSection::WriteInteger(std::string_view key, std::int32_t value) {
    WriteString(key, std::to_string(value));
}

void TIniSection::WriteBool(std::string_view key, bool value) {
    WriteString(key, value ? "1" : "0");
}

void TIniSection::WriteFloat(std::string_view key, double value) {
    WriteString(key, FormatFixed6(value));
}

void TIniSection::AddParam(std::unique_ptr<TIniParam> param) {
    if (param)
        Params_.push_back(std::move(param));
}

// Matches by address, so null or a param owned elsewhere changes nothing. Erasing destroys the
// param, so any pointer to it must not be used afterwards.
void TIniSection::DeleteParam(TIniParam* param) {
    if (!param)
        return;
    for (auto it = Params_.begin(); it != Params_.end(); ++it) {
        if (it->get() == param) {
            Params_.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// TFastIniFile

TFastIniFile::TFastIniFile(std::string fileName, bool noLoad, bool ownerOnly)
    : FileName_(std::move(fileName)), OwnerOnly_(ownerOnly) {
    // With noLoad the image starts empty and LoadFailed_ stays false, so Save will replace any
    // existing file.
    if (!noLoad)
        Load();
}

TFastIniFile::~TFastIniFile() {
    if (Modified_) {
        // Exceptions must not leave a destructor, so any that escape are swallowed here.
        try {
            Save();
        } catch (...) {
        }
    }
}

namespace {

// How reading the file went.
enum class ReadOutcome { Read, Missing, Failed };

// Reads the file whole; a missing file is created empty and reads as empty. Missing: it does not exist
// and cannot be created either.
ReadOutcome ReadOrCreate(const std::string& path, unsigned mode, std::string& bytes) {
    bytes.clear();
    int fd = OpenFile(path, O_RDONLY);
    // Only ENOENT leads to creating the file; any other open error, permissions for example,
    // counts as Failed.
    if (fd < 0 && errno == ENOENT) {
        fd = OpenFile(path, O_RDONLY | O_CREAT, mode);
        if (fd < 0)
            return ReadOutcome::Missing;
    }
    if (fd < 0)
        return ReadOutcome::Failed;
    const bool ok = ReadToEnd(fd, bytes);
    ::close(fd);
    return ok ? ReadOutcome::Read : ReadOutcome::Failed;
}

// Each line break (CR LF, a lone CR or a lone LF) becomes one blank, so that no text adds lines.
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, so "a\r\nb" gives "a b", while "a\n\nb" gives "a  b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

void TFastIniFile::Load() {
    try {
        std::string bytes;
        const ReadOutcome outcome = ReadOrCreate(FileName_, OwnerOnly_ ? 0600 : 0644, bytes);
        // Missing leaves LoadFailed_ false, so a later Save may create the file. Failed sets it,
        // and Save then refuses to overwrite content it could not read.
        if (outcome != ReadOutcome::Read) {
            Error_ = true;
            LoadFailed_ = outcome == ReadOutcome::Failed;
            Sections_.clear();
            return;
        }
        // CR and LF are single bytes in both encodings, so the text is decoded whole and split after.
        const std::string text = Cp1251ToUtf8(bytes);
        TIniSection* current = nullptr;
        std::size_t pos = 0;
        while (pos < text.size()) {
            // A line ends at LF (CR LF or a lone LF); a lone CR stays inside the line.
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string_view line(text.data() + pos, end - pos);
            pos = end + 1;

            // The LF is already outside the line, so only a trailing CR remains to strip, and CR
            // LF files parse like LF files.
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.remove_suffix(1);
            // Only blanks are dropped, not tabs, so "  key=1" is read as "key=1".
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
            if (line.empty())
                continue;

            // A header always starts a new section, even when its name repeats. "[]" or a header
            // without "]" is skipped, and the lines after it keep going into the previous section.
            if (line.front() == '[') {
                const std::size_t close = line.find(']');
                if (close != std::string_view::npos && close > 1)
                    current = AddSection(line.substr(1, close - 1));
                continue;
            }
            // Key lines before the first valid header have no section and are dropped.
            if (!current)
                continue;
            const std::size_t eq = line.find('=');
            // A line without "=", or one that starts with it, has no key and is dropped.
            if (eq == std::string_view::npos || eq == 0)
                continue;
            // Only the first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
            const std::string_view key = TrimTrailingBlanks(line.substr(0, eq));
            std::string_view value = line.substr(eq + 1);
            // Trailing blanks go, back to but not including the first character.
            while (value.size() > 1 && value.back() == ' ')
                value.remove_suffix(1);
            // For example, "Port = 3  " gives key "Port" and value " 3", and a value made only of
            // blanks keeps one blank.
            current->AddParam(std::make_unique<TIniParam>(key, value));
        }
        Modified_ = false;
    } catch (...) {
        // Any exception here is treated as a failed read and brings the same save lockout as a
        // read error.
        Error_ = true;
        LoadFailed_ = true;
        Sections_.clear();
    }
}

bool TFastIniFile::Save() {
    // The image of a file that could not be read is not the file: writing it would lose the file's content.
    if (LoadFailed_) {
        Error_ = true;
        // The log line is written once per object; later refusals stay silent.
        if (!SaveRefusalLogged_ && SerialLog)
            SerialLog->Write("Файл " + FileName_ + " не удалось прочитать: он не перезаписывается");
        SaveRefusalLogged_ = true;
        return false;
    }
    try {
        std::string text;
        // Sections and params are written in their current order: the load order, followed by
        // anything appended since.
        for (std::size_t s = 0; s < Sections_.size(); ++s) {
            TIniSection& section = *Sections_[s];
            text += '[';
            text += OneLine(section.Name());
            text += "]\r\n";
            for (std::size_t i = 0; i < section.ParamCount(); ++i) {
                const TIniParam& p = *section.GetParam(i);
                // A param without a name still writes "=value", and Load skips that line on the
                // next read because it starts with "=".
                if (p.GetName())
                    text += OneLine(*p.GetName());
                text += '=';
                if (p.GetValue())
                    text += OneLine(*p.GetValue());
                text += "\r\n";
            }
            if (BlankLines && s + 1 < Sections_.size())
                text += "\r\n";
        }
        // On failure Modified stays set, so the destructor tries the save again.
        if (!ReplaceFile(FileName_, Utf8ToCp1251(text), OwnerOnly_ ? 0600 : 0644, OwnerOnly_)) {
            Error_ = true;
            return false;
        }
        Modified_ = false;
        return true;
    } catch (...) {
        Error_ = true;
        return false;
    }
}

// Always appends, even when a section of that name exists, and never sets Modified. A section
// added here and left empty is still written as a header.
TIniSection* TFastIniFile::AddSection(std::string_view name) {
    Sections_.push_back(std::make_unique<TIniSection>(name));
    return Sections_.back().get();
}

TIniSection* TFastIniFile::FindSection(std::string_view name) {
    const std::string_view wanted = SectionLookupName(name);
    for (auto& s : Sections_)
        if (IniNamesEqual(s->Name(), wanted))
            return s.get();
    return nullptr;
}

TIniSection* TFastIniFile::GetSection(std::size_t index) {
    return index < Sections_.size() ? Sections_[index].get() : nullptr;
}

bool TFastIniFile::ValueExists(std::string_view section, std::string_view key) {
    TIniSection* s = FindSection(section);
    return s && s->ParamExists(key);
}

std::string TFastIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) {
    TIniSection* s = FindSection(section);
    return s ? s->ReadString(key, def) : std::string(def);
}

std::int32_t TFastIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) {
    TIniSection* s = FindSection(section);
    return s ? s->ReadInteger(key, def) : def;
}

bool TFastIniFile::ReadBool(std::string_view section, std::string_view key, bool def) {
    TIniSection* s = FindSection(section);
    return s ? s->ReadBool(key, def) : def;
}

double TFastIniFile::ReadFloat(std::string_view section, std::string_view key, double def) {
    TIniSection* s = FindSection(section);
    return s ? s->ReadFloat(key, def) : def;
}

// Modified is set even when the write stores the value that was already there.
TIniSection* TFastIniFile::SectionForWrite(std::string_view section) {
    Modified_ = true;
    TIniSection* s = FindSection(section);
    return s ? s : AddSection(section);
}

void TFastIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    SectionForWrite(section)->WriteString(key, value);
}

void TFastIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    SectionForWrite(section)->WriteInteger(key, value);
}

void TFastIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    SectionForWrite(section)->WriteBool(key, value);
}

void TFastIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    SectionForWrite(section)->WriteFloat(key, value);
}

// Modified is set even when the key is absent. The section is removed whenever it ends up with no
// params, including one that was already empty. With duplicate sections, only the first is
// touched.
void TFastIniFile::DeleteKey(std::string_view section, std::string_view key) {
    TIniSection* s = FindSection(section);
    if (!s)
        return;
    Modified_ = true;
    s->DeleteParam(s->FindParam(key));
    if (s->ParamCount() == 0)
        RemoveSection(s);
}

void TFastIniFile::DeleteSection(std::string_view name) {
    if (TIniSection* s = FindSection(name)) {
        RemoveSection(s);
        Modified_ = true;
    }
}

void TFastIniFile::RemoveSection(TIniSection* section) {
    for (auto it = Sections_.begin(); it != Sections_.end(); ++it) {
        if (it->get() == section) {
            Sections_.erase(it);
            return;
        }
    }
}

// Scratch_ is reset on every call and takes only the value, never the name, so a missing key
// returns an empty holder whose AsInt is 0.
TIniParam& TFastIniFile::ReadParam(std::string_view section, std::string_view key) {
    TIniSection* s = FindSection(section);
    const TIniParam* p = s ? s->FindParam(key) : nullptr;
    Scratch_ = TIniParam();
    if (p && p->GetValue())
        Scratch_.SetValue(*p->GetValue());
    return Scratch_;
}

// The value travels as text: a holder without a value stores "", which SetValue turns back into no
// value.
void TFastIniFile::WriteParam(std::string_view section, std::string_view key, const TIniParam& param) {
    SectionForWrite(section)->WriteString(key, param.AsString());
}
