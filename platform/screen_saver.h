#pragma once
// The desktop's screen saver, reached through its D-Bus interface (org.freedesktop.ScreenSaver) with
// dbus-send, and through xdg-screensaver. Only the screen saver is asked to go away: no window of
// another program is ever closed.
#include <string>

// The programs used; their paths are settings.
struct ScreenSaverPrograms {
    std::string DbusSend = "dbus-send";
    std::string XdgScreensaver = "xdg-screensaver";
};

// Longest wait for one of those programs, in milliseconds.
inline constexpr int ScreenSaverQueryMs = 3000;

// True when the desktop reports its screen saver active; false when it is not or cannot be asked.
bool IsScreenSaverRunning(const ScreenSaverPrograms& programs = {});
// Asks the desktop to end its screen saver now.
void CloseScreenSaver(const ScreenSaverPrograms& programs = {});
