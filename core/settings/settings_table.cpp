/*
 * Binds each setting variable to its section and key in "Lift.ini" and copies values between those
 * variables and a TFastIniFile. The table rows come from expanding the settings list macro, and
 * each row holds a typed pointer in a variant. LoadRow and SaveRow dispatch on that pointer type,
 * and ForEachRow walks the rows up to the end row. LoadSettings and SaveSettings run the table
 * first, then the numbered [TK] and [Svet] keys and KpwMax, which live outside it.
 * MainSettingsFile is the shared file object, and OpenMainSettingsFile must run before the
 * parameterless Load and Save do anything.
 */
#include "core/settings/settings_table.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "platform/program_path.h"

#include <string_view>
#include <sys/stat.h>
#include <type_traits>

namespace {

// The pointer parameter picks the variant alternative, so a row's target type follows from the
// variable passed; text rows carry their default in DefaultText and numeric rows in Default.
constexpr TSettingRow Text(std::string* target, const char* section, const char* key, const char* def) {
    return TSettingRow{target, SettingText, section, key, 0, def};
}
constexpr TSettingRow Int(std::atomic<std::int32_t>* target, const char* section, const char* key,
                          std::int32_t def) {
    return TSettingRow{target, SettingInt, section, key, def, ""};
}
constexpr TSettingRow Bool(std::atomic<bool>* target, const char* section, const char* key,
                           std::int32_t def) {
    return TSettingRow{target, SettingBool, section, key, def, ""};
}
constexpr TSettingRow Int16(std::atomic<std::int16_t>* target, const char* section, const char* key,
                            std::int32_t def) {
    return TSettingRow{target, SettingInt16, section, key, def, ""};
}
// UInt16 rows share the SettingInt16 tag: the file holds a signed 16-bit value (see SaveRow), and
// only the variable is unsigned.
constexpr TSettingRow UInt16(std::atomic<std::uint16_t>* target, const char* section, const char* key,
                             std::int32_t def) {
    return TSettingRow{target, SettingInt16, section, key, def, ""};
}

} // namespace

// KAVLO_SETTING_ROW targets the global named by the key alone, while KAVLO_SECTION_SETTING_ROW
// pastes section and key into one name, so section A with key B targets &AB with the strings "A"
// and "B".
#define KAVLO_SETTING_ROW(type, section, key, def) type(&key, #section, #key, def),
#define KAVLO_SECTION_SETTING_ROW(type, section, key, def) type(&section##key, #section, #key, def),
// The trailing default-constructed row holds monostate and ends the table; constinit makes the
// whole table constant-initialized, so it is complete before any dynamic initializer reads it.
constinit const TSettingRow SettingsTable[SettingsTableRows + 1] = {
    KAVLO_SETTINGS(KAVLO_SETTING_ROW, KAVLO_SECTION_SETTING_ROW) TSettingRow{},
};

namespace {

// std::visit picks the branch by the pointer type, and a missing key yields the row's default; the
// monostate alternative matches no branch, so the end row changes nothing.
void LoadRow(TFastIniFile& file, const TSettingRow& row) {
    std::visit(
        [&](auto target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *target = file.ReadString(row.Section, row.Key, row.DefaultText);
            } else if constexpr (std::is_same_v<T, std::atomic<std::int32_t>>) {
                target->store(file.ReadInteger(row.Section, row.Key, row.Default));
            } else if constexpr (std::is_same_v<T, std::atomic<bool>>) {
                target->store(file.ReadBool(row.Section, row.Key, row.Default != 0));
            } else if constexpr (std::is_same_v<T, std::atomic<std::int16_t>>) {
                // The cast truncates values outside 16 bits: 70000 in the file becomes 4464.
                target->store(static_cast<std::int16_t>(file.ReadInteger(row.Section, row.Key, row.Default)));
            } else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>) {
                // A file value of -1 loads as 65535 here, which matches how SaveRow writes that
                // value.
                target->store(
                    static_cast<std::uint16_t>(file.ReadInteger(row.Section, row.Key, row.Default)));
            }
        },
        row.Target);
}

// Mirror of LoadRow: writes each variable under the same section and key, reading atomics with
// load().
void SaveRow(TFastIniFile& file, const TSettingRow& row) {
    std::visit(
        [&](auto target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                file.WriteString(row.Section, row.Key, *target);
            } else if constexpr (std::is_same_v<T, std::atomic<std::int32_t>>) {
                file.WriteInteger(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<bool>>) {
                file.WriteBool(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<std::int16_t>>) {
                file.WriteInteger(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>) {
                // Casting to int16 keeps the text signed: 65535 is written as -1 and 40000 as
                // -25536.
                file.WriteInteger(row.Section, row.Key, static_cast<std::int16_t>(target->load()));
            }
        },
        row.Target);
}

// Every row before the end row.
template <typename F> void ForEachRow(F&& f) {
    for (const TSettingRow& row : SettingsTable) {
        if (std::holds_alternative<std::monostate>(row.Target))
            break;
        f(row);
    }
}

// Builds numbered keys: Numbered("Hour", 3) gives "Hour3".
std::string Numbered(std::string_view key, int n) {
    return std::string(key) + std::to_string(n);
}

// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

constexpr int CallMORepeatMax = 5;

} // namespace

// The table rows load first, so the CallMORepeat limit below sees the value just read. The [TK]
// and [Svet] keys are numbered 1 to 12, while the arrays are indexed 0 to 11.
void LoadSettings(TFastIniFile& file) {
    ForEachRow([&](const TSettingRow& row) { LoadRow(file, row); });
    for (int n = 1; n <= 12; ++n) {
        // A default-constructed entry supplies the values for missing keys.
        constexpr TAutoTestTime def{};
        TAutoTestTime& t = AutoTestTimes[n - 1];
        t.Hour = LowByte(file.ReadInteger("TK", Numbered("Hour", n), def.Hour));
        t.Min = LowByte(file.ReadInteger("TK", Numbered("Min", n), def.Min));
    }
    for (int m = 1; m <= 12; ++m) {
        constexpr TLightingTime def{};
        TLightingTime& t = LightingSchedule[m - 1];
        t.HourOn = LowByte(file.ReadInteger("Svet", Numbered("HourOn", m), def.HourOn));
        t.MinOn = LowByte(file.ReadInteger("Svet", Numbered("MinOn", m), def.MinOn));
        t.HourOff = LowByte(file.ReadInteger("Svet", Numbered("HourOff", m), def.HourOff));
        t.MinOff = LowByte(file.ReadInteger("Svet", Numbered("MinOff", m), def.MinOff));
    }
    // Compared unsigned, so a negative value is limited too.
    if (static_cast<std::uint16_t>(CallMORepeat.load()) > CallMORepeatMax)
        CallMORepeat.store(CallMORepeatMax);
    // KpwMax is read outside the table with KpwMaxDefault as its fallback; values above 65535 wrap
    // in the cast.
    KpwMax.store(static_cast<std::uint16_t>(file.ReadInteger("Setup", "KpwMax", KpwMaxDefault)));
}

// Does nothing before OpenMainSettingsFile has run or after CloseMainSettingsFile has freed the
// file.
void LoadSettings() {
    if (MainSettingsFile)
        LoadSettings(*MainSettingsFile);
}

// Writes the same keys that LoadSettings reads, so what is saved here loads back through
// LoadSettings.
void SaveSettings(TFastIniFile& file) {
    ForEachRow([&](const TSettingRow& row) { SaveRow(file, row); });
    for (int n = 1; n <= 12; ++n) {
        const TAutoTestTime& t = AutoTestTimes[n - 1];
        file.WriteInteger("TK", Numbered("Hour", n), t.Hour);
        file.WriteInteger("TK", Numbered("Min", n), t.Min);
    }
    for (int m = 1; m <= 12; ++m) {
        const TLightingTime& t = LightingSchedule[m - 1];
        file.WriteInteger("Svet", Numbered("HourOn", m), t.HourOn);
        file.WriteInteger("Svet", Numbered("MinOn", m), t.MinOn);
        file.WriteInteger("Svet", Numbered("HourOff", m), t.HourOff);
        file.WriteInteger("Svet", Numbered("MinOff", m), t.MinOff);
    }
    file.WriteInteger("Setup", "KpwMax", KpwMax.load());
}

void SaveSettings() {
    if (MainSettingsFile)
        SaveSettings(*MainSettingsFile);
}

void OpenMainSettingsFile() {
    // Closing first frees any earlier file object, so a second call does not leave the first one
    // allocated.
    CloseMainSettingsFile();
    // The chmod result is not checked, so its failure, for example when the file does not exist
    // yet, does not stop the open.
    const std::string path = MakeProgramPath("Lift.ini");
    // A file brought from elsewhere may be readable by all; it holds passwords.
    ::chmod(path.c_str(), 0600);
    MainSettingsFile = new TFastIniFile(path, false, true);
}

// With MainSettingsFile null the delete does nothing; resetting the pointer to null is what makes
// LoadSettings() and SaveSettings() skip afterwards.
void CloseMainSettingsFile() {
    delete MainSettingsFile;
    MainSettingsFile = nullptr;
}
