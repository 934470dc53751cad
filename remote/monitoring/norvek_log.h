#pragma once
// The trace of the monitoring-system link, "Norvek.log" in the program folder: one line per call, the
// day, month and time in front, Windows-1251 with CR LF. Any thread may write; every failure is swallowed.
#include <string>

// The log file; until it is set, "Norvek.log" in the program folder.
void SetNorvekLogPath(const std::string& path);
std::string NorvekLogPath();

// One line "dd.mm hh:nn:ss  " + the formatted message (at most 1023 characters).
void WriteNorvekLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
