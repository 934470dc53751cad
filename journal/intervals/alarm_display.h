#pragma once
// Display values shared by every alarm window: the colour scheme and gradient of the strips, and the
// shortest alarm shown.
#include "core/ini/fast_ini_file.h"

#include <atomic>
#include <cstdint>

// Colour scheme of every strip: 0 light, 1 navy, 2 green ("Цветовая схема 1" … "3"); [Setup] AlarmsKind.
extern std::atomic<std::int32_t> AlarmsKind;
// Gradient filling of strip backgrounds and intervals; [Setup] AlarmsGradient.
extern std::atomic<bool> AlarmsGradient;
// Alarms shorter than this many seconds are left out of the alarm grids, strips and details; 0 = off.
// Not stored: the lift and security alarm windows reset it when made and destroyed.
extern std::atomic<std::int32_t> AlarmsMinLenFilter;

// Reads and writes AlarmsKind (default 0) and AlarmsGradient (default on) in [Setup].
void LoadAlarmDisplaySettings(TFastIniFile& ini);
void SaveAlarmDisplaySettings(TFastIniFile& ini);
