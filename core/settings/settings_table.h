#pragma once
// The settings table: one row per setting of "Lift.ini" (variable, type, section, key, default), made
// from the list of settings_list.h, and the routines that load and save every setting through it.
#include "core/settings/settings_list.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

class TFastIniFile;

// Row types as stored in the table.
enum TSettingType : std::uint8_t {
    SettingText = 0,  // std::string
    SettingInt = 1,   // signed 32-bit
    SettingBool = 2,  // "1" or "0"
    SettingInt16 = 3, // signed 16-bit in the file (the Z8SRV port is held unsigned)
};

struct TSettingRow {
    using TTarget = std::variant<std::monostate, std::string*, std::atomic<std::int32_t>*, std::atomic<bool>*,
                                 std::atomic<std::int16_t>*, std::atomic<std::uint16_t>*>;

    TTarget Target; // monostate in the end row
    TSettingType Type = SettingText;
    const char* Section = nullptr;
    const char* Key = nullptr;    // at most 31 characters
    std::int32_t Default = 0;     // types 1-3 (booleans: non-zero is on)
    const char* DefaultText = ""; // type 0
};

#define KAVLO_COUNT_SETTING(type, section, key, def) +1
constexpr std::size_t SettingsTableRows = 0 KAVLO_SETTINGS(KAVLO_COUNT_SETTING, KAVLO_COUNT_SETTING);
#undef KAVLO_COUNT_SETTING
// The rows in file order, ended by a row without a target.
extern const TSettingRow SettingsTable[SettingsTableRows + 1];

// Fills every setting from the file: the table rows, [TK], [Svet], the CallMORepeat limit and KpwMax.
// Missing keys give the defaults. The SMS subscribers have their own file (remote/abonents.h).
void LoadSettings(TFastIniFile& file);
// The same on MainSettingsFile; nothing when it does not exist.
void LoadSettings();

// Writes every setting into the file image. The file reaches the disk by its Save or when it is freed.
void SaveSettings(TFastIniFile& file);
void SaveSettings();

// Makes MainSettingsFile on "Lift.ini" of the program folder, readable and writable by the owner only.
void OpenMainSettingsFile();
// Frees MainSettingsFile; it writes "Lift.ini" when it was modified.
void CloseMainSettingsFile();
