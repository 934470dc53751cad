/*
 * Answers lift-controller signal names and alarm settings per controller type from a built-in
 * table of seven types, which "SigNames.ini" in the program folder overrides key by key in
 * sections named "Type<n>". Readers open the file afresh on every call; a missing file or key
 * falls back to the built-in value, and a type outside the table falls back to type 0. Writers
 * load the file, change keys and save it once. CountSigTypes runs at start-up to set SigTypeCount,
 * which otherwise stays 7.
 */
#include "core/record/signal_names.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <optional>

// Starts at the built-in count; CountSigTypes replaces it only when the file has at least a Type0
// section.
int SigTypeCount = 7;

namespace {

constexpr const char* SigFileName = "SigNames.ini";
constexpr int BuiltInTypeCount = 7;
// Caps the section scan of CountSigTypes.
constexpr int MaxSigTypes = 255;
constexpr std::size_t SigNameMaxChars = 127;

// Indexed by key index 0..8, in the same order as each built-in type's Names.
constexpr const char* KeyNames[SigNameKeyCount] = {"TO",   "DO",   "SIG0", "SIG1",    "SIG2",
                                                   "SIG3", "SIG4", "FS",   "LiftName"};

// One built-in controller type: the text of each key and the defaults of the three numeric
// settings.
struct SigType {
    const char* Names[SigNameKeyCount];
    std::int32_t AlarmNormMask;
    std::int32_t AlarmTimeMask;
    std::int32_t TimeDelay;
};

// Built-in types 0..6; each Names row follows the order of KeyNames.
const SigType BuiltIn[BuiltInTypeCount] = {
    {{"Вне зоны точной остановки (303)", "Неисправность привода закр. дверей (59)",
      "Состояние блокировки (249)", "Контроль состояния ДШ (241)", "-", "Наличие пассажира (179)",
      "Кнопка СТОП", "Автомат защиты привода дверей (С3)", "Тип 0.65 и 0.71 м/c"},
     204,
     240,
     300},
    {{"Вне зоны точной остановки (260)", "Неисправность привода закр. дверей (86)",
      "Состояние блокировки (34,35)", "Контроль состояния ДШ (38,389А)", "Питание цепей управления (01,101)",
      "Наличие пассажира (97)", "Кнопка СТОП", "Автомат защиты привода дверей (С3)", "Тип 1.0 м/c 143,144"},
     220,
     240,
     300},
    {{"Вне зоны точной остановки (260)", "Неисправность привода откр. дверей (105)",
      "Контроль ДК-блокировки (21-25 0.56)", "Контроль проникновения,блокировки ДШ (350)",
      "Питание цепей управления (01)", "Напряжение 03", "Кнопка СТОП", "Автомат защиты привода дверей (С3)",
      "Тип 1.0 м/c 366"},
     252,
     240,
     300},
    {{"-", "-", "Контроль ДК,ДШ (218-219)", "Контроль ДК-блокировки (L123-L124)", "-",
      "Контроль Реле диспетчеризации(131-132)", "Кнопка СТОП", "-", "Тип УЛЖ 10,17"},
     108,
     243,
     300},
    {{"-", "-", "Контроль ДК,ДШ (611,612)", "Блокировка, РКФ (420,421)", "-",
      "Контроль Реле диспетчеризации(422,423)", "-", "-", "Тип ШУЛК"},
     4,
     211,
     300},
    {{"-", "-", "-", "Контроль Реле диспетчеризации", "-", "-", "-", "-", "Тип УЛ"}, 0, 247, 300},
    {{"Тормоз запитан 220 В", "Закоротка в цепи тормоза", "Обрыв в цепи тормоза",
      "Неисправность диода тормоза", "Неисправность схемы теста тормоза", "Обрыв в цепи ловителя",
      "Напряжение в цепи ловителя", "Отсутствует питание +24 вольта", "ZOV-200 ФРЖ"},
     0,
     255,
     60},
};

const SigType& BuiltInType(int type) {
    // A negative type, or one of 7 and above, reads type 0 instead of indexing past the table.
    return BuiltIn[type >= 0 && type < BuiltInTypeCount ? type : 0];
}

bool ValidIndex(int index) {
    return index >= 0 && index < SigNameKeyCount;
}

std::string SectionName(int type) {
    // Type 3 gives section "Type3".
    return "Type" + std::to_string(type);
}

std::string SigFilePath() {
    return MakeProgramPath(SigFileName);
}

// The file's value of a key, or nothing when the file or the key is missing. Never creates the file.
std::optional<std::string> ReadFileValue(int type, std::string_view key) {
    const std::string path = SigFilePath();
    // A missing file answers nothing before any TFastIniFile is opened.
    if (!FileExists(path))
        return std::nullopt;
    TFastIniFile ini(path);
    const std::string section = SectionName(type);
    // ValueExists tells a missing key from one set to an empty text, so an empty value in the file
    // still overrides the built-in one.
    if (!ini.ValueExists(section, key))
        return std::nullopt;
    return ini.ReadString(section, key, "");
}

std::int32_t ReadFileInteger(int type, std::string_view key, std::int32_t def) {
    const std::optional<std::string> value = ReadFileValue(type, key);
    // An existing key is read through IniStrToInt whatever its text; only a missing key gives the
    // default.
    return value ? IniStrToInt(*value) : def;
}

} // namespace

std::string GetDefaultSigName(int type, int index) {
    // Only the index is checked here; BuiltInType clamps the type.
    if (!ValidIndex(index))
        return "?";
    return BuiltInType(type).Names[index];
}

std::int32_t GetDefaultAlarmNormMask(int type) {
    return BuiltInType(type).AlarmNormMask;
}
std::int32_t GetDefaultAlarmTimeMask(int type) {
    return BuiltInType(type).AlarmTimeMask;
}
std::int32_t GetDefaultTimeDelay(int type) {
    return BuiltInType(type).TimeDelay;
}

std::string GetSigName(int type, int index) {
    if (!ValidIndex(index))
        return "???";
    if (std::optional<std::string> value = ReadFileValue(type, KeyNames[index]))
        return Utf8Truncate(*value, SigNameMaxChars);
    return GetDefaultSigName(type, index);
}

std::int32_t GetAlarmNormMask(int type) {
    return ReadFileInteger(type, "AlarmNormMask", GetDefaultAlarmNormMask(type));
}

std::int32_t GetAlarmTimeMask(int type) {
    return ReadFileInteger(type, "AlarmTimeMask", GetDefaultAlarmTimeMask(type));
}

std::int32_t GetTimeDelay(int type) {
    return ReadFileInteger(type, "TimeDelay", GetDefaultTimeDelay(type));
}

void CountSigTypes() {
    const std::string path = SigFilePath();
    if (!FileExists(path))
        return;
    TFastIniFile ini(path);
    int n = 0;
    // Counts consecutive sections from Type0 and stops at the first gap: with Type0, Type1 and
    // Type3 the count is 2. An existing file without Type0 leaves SigTypeCount as it was.
    while (n < MaxSigTypes && ini.SectionExists(SectionName(n)))
        ++n;
    if (n != 0)
        SigTypeCount = n;
}

bool WriteDefaultSigNames() {
    TFastIniFile ini(SigFilePath());
    // Overwrites every key of each section up to SigTypeCount with the defaults; types from 7
    // upward have no built-in row and so receive type 0's texts and settings.
    for (int type = 0; type < SigTypeCount; ++type) {
        const std::string section = SectionName(type);
        for (int index = 0; index < SigNameKeyCount; ++index)
            ini.WriteString(section, KeyNames[index], GetDefaultSigName(type, index));
        ini.WriteInteger(section, "AlarmNormMask", GetDefaultAlarmNormMask(type));
        ini.WriteInteger(section, "AlarmTimeMask", GetDefaultAlarmTimeMask(type));
        ini.WriteInteger(section, "TimeDelay", GetDefaultTimeDelay(type));
    }
    // All keys are written to the loaded file first and saved once; the result is that save's.
    return ini.Save();
}

bool SetSigName(int type, int index, std::string_view text) {
    if (!ValidIndex(index))
        return false;
    TFastIniFile ini(SigFilePath());
    // The type goes into the section name unchecked, so a type beyond SigTypeCount gets a section
    // of its own.
    ini.WriteString(SectionName(type), KeyNames[index], text);
    return ini.Save();
}

bool SetSigTypeValue(int type, std::int32_t value, std::string_view key) {
    TFastIniFile ini(SigFilePath());
    // Shared writer for the three numeric settings; the key names the setting.
    ini.WriteInteger(SectionName(type), key, value);
    return ini.Save();
}

bool SetAlarmNormMask(int type, std::int32_t value) {
    return SetSigTypeValue(type, value, "AlarmNormMask");
}
bool SetAlarmTimeMask(int type, std::int32_t value) {
    return SetSigTypeValue(type, value, "AlarmTimeMask");
}
bool SetTimeDelay(int type, std::int32_t value) {
    return SetSigTypeValue(type, value, "TimeDelay");
}
