/*
 * Holds, in atomics, the state the polling threads share with the main window, and posts messages
 * to it or to a record's owner window, which turns the message's Id and index back into a record.
 */
#include "core/services/main_window_services.h"

#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "platform/screen_saver.h"

std::atomic<HWND> LiftMain{0};

std::atomic<std::int32_t> StartupMuteCounter{0};

std::array<std::atomic<std::int8_t>, 256> MotorTemperatureLimits;

namespace {

constexpr std::int8_t DefaultLimit = 80; // TempPorog's default, until the motor types are loaded

// Defined after MotorTemperatureLimits in this file, so the array exists and every entry holds
// DefaultLimit before the main window loads its limits.
struct DefaultLimits {
    DefaultLimits() {
        for (std::atomic<std::int8_t>& limit : MotorTemperatureLimits)
            limit.store(DefaultLimit);
    }
} defaultLimits;

} // namespace

bool PostMainCommand(WPARAM argument, LPARAM code) {
    const HWND window = LiftMain.load();
    return window != 0 && PostMessage(window, WM_MAIN_COMMAND, argument, code);
}

bool PostObjectState(const TGraphPoint& record, std::size_t index) {
    const HWND owner = record.Owner;
    return owner != 0 && PostMessage(owner, WM_OBJECT_STATE, record.Id, static_cast<LPARAM>(index));
}

std::shared_ptr<TGraphPoint> ObjectOfStateMessage(WPARAM wParam, LPARAM lParam) {
    if (lParam < 0 || wParam > UINT32_MAX)
        return nullptr;
    return PointList.Get(static_cast<std::size_t>(lParam), static_cast<TPointId>(wParam));
}

void WakeFromScreenSaver(int eventClass) {
    // ScreenSaver is a bit mask: with ScreenSaver 1 and eventClass 2, 1 & 2 is 0, so nothing
    // closes.
    if (!UseScreenSaver || (ScreenSaver.load() & eventClass) == 0)
        return;
    if (IsScreenSaverRunning())
        CloseScreenSaver();
}
