// The main-window services that the key evaluation calls from the polling thread.
#include "core/settings.h"
#include "devices/touch_key_poll.h"
#include "platform/screen_saver.h"

void WakeFromScreenSaver(int eventClass) {
    if (!UseScreenSaver || (ScreenSaver.load() & eventClass) == 0)
        return;
    if (IsScreenSaverRunning())
        CloseScreenSaver();
}

void NorvekSendKeyEvent(std::uint16_t, std::uint16_t, std::string_view, TDateTime) {}
