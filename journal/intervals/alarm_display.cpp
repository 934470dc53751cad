/*
 * Keeps the alarm display values as atomics and reads and writes AlarmsKind and AlarmsGradient in
 * [Setup]; AlarmsMinLenFilter is neither loaded nor saved here.
 */
#include "journal/intervals/alarm_display.h"

std::atomic<std::int32_t> AlarmsKind{0};
std::atomic<bool> AlarmsGradient{true};
std::atomic<std::int32_t> AlarmsMinLenFilter{0};

void LoadAlarmDisplaySettings(TFastIniFile& ini) {
    AlarmsKind = ini.ReadInteger("Setup", "AlarmsKind", 0);
    AlarmsGradient = ini.ReadBool("Setup", "AlarmsGradient", true);
}

void SaveAlarmDisplaySettings(TFastIniFile& ini) {
    ini.WriteInteger("Setup", "AlarmsKind", AlarmsKind.load());
    ini.WriteBool("Setup", "AlarmsGradient", AlarmsGradient.load());
}
