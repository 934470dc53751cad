#pragma once
// The workstation's settings: one global per setting, named after its key in "Lift.ini" and declared
// from the list of settings_list.h, and the settings kept outside that list.
// Numbers and flags are atomics of their width, read by every thread without a lock and written by the
// GUI thread. Texts are read and written by the GUI thread only; a thread copies the texts it needs when
// it is built. Initial values are the defaults of the list.
#include "core/settings/settings_list.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TFastIniFile;

// The one INI file "Lift.ini" of the program folder; made and freed by the main window.
extern TFastIniFile* MainSettingsFile;

#define KAVLO_DECLARE_SETTING(type, section, key, def) extern setting_types::type key;
#define KAVLO_DECLARE_SECTION_SETTING(type, section, key, def) extern setting_types::type section##key;
KAVLO_SETTINGS(KAVLO_DECLARE_SETTING, KAVLO_DECLARE_SECTION_SETTING)
#undef KAVLO_DECLARE_SETTING
#undef KAVLO_DECLARE_SECTION_SETTING

// Number of call-control signals; kept outside the table, [Setup] "KpwMax".
constexpr std::uint16_t KpwMaxDefault = 32767;
extern std::atomic<std::uint16_t> KpwMax;

// [TK] daily automatic test-control times; entry n - 1 holds Hour<n> and Min<n>. Hour 0 and minute 0
// together mark an empty entry. Read and written by the GUI thread only.
struct TAutoTestTime {
    std::uint8_t Hour = 0;
    std::uint8_t Min = 0;
};
extern std::array<TAutoTestTime, 12> AutoTestTimes;

// [Svet] monthly lighting schedule; entry m - 1 is month m (January first). GUI thread only.
struct TLightingTime {
    std::uint8_t HourOn = 21;
    std::uint8_t MinOn = 0;
    std::uint8_t HourOff = 9;
    std::uint8_t MinOff = 0;
};
extern std::array<TLightingTime, 12> LightingSchedule;
