#pragma once
// What the polling threads need of the main window: its handle, the numbers of its messages and command
// codes, the object-state message, the run-time state it keeps for them, the screen saver and the senders
// of the monitoring link. Non-visual; the main window fills LiftMain once it is up, writes its state on its
// own thread and handles the messages there.
#include "core/record/graph_point.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Messages received by the main window.
inline constexpr UINT WM_MAIN_COMMAND = WM_APP + 400; // wParam argument, lParam command code
inline constexpr UINT WM_OBJECT_STATE = WM_APP + 402; // wParam the record's Id, lParam its index in PointList
inline constexpr UINT WM_LIFT_BREAK = WM_APP + 403;   // wParam channel index, lParam faulty-lift count

// WM_MAIN_COMMAND codes posted by the polling threads.
inline constexpr LPARAM MC_LAMP_PAUSED = 0;
inline constexpr LPARAM MC_LAMP_CYCLE = 1;
inline constexpr LPARAM MC_EXCHANGE_DONE = 2;
// Posted by the state handler: the system check (wParam 0) when a lift stops and AutoOnBZL is set, and a
// debug record of the lift controller (wParam the lift block's Id), extended (".ub") or basic (".uksl").
inline constexpr LPARAM MC_SYSTEM_CHECK = 4;
inline constexpr LPARAM MC_SAVE_UB_RECORD = 14;
inline constexpr LPARAM MC_SAVE_UKSL_RECORD = 16;
inline constexpr LPARAM MC_LAMP_ERROR = 9;
// The motor of a lift overheated; wParam the lift block's Id. The main window stops that lift.
inline constexpr LPARAM MC_MOTOR_OVERHEAT = 12;
inline constexpr LPARAM MC_NOTIFICATION = 17;
inline constexpr LPARAM MC_LAMP_CYCLE_ALT = 19;
// Posted by the monitoring link every StatPeriod seconds: recompute the statistics counters and send them.
inline constexpr LPARAM MC_STATISTICS_SNAPSHOT = 23;
// Posted with ShowFoto on: show the card of the key's holder. wParam 0; the message carries the key record
// by value as its text (TMCODE::ToBytes, read back with TMCODE::FromBytes).
inline constexpr LPARAM MC_SHOW_KEY_HOLDER = 24;

// The main window; 0 while there is none.
extern std::atomic<HWND> LiftMain;

// Seconds left of the start-up mute; 0 once it has run out.
extern std::atomic<std::int32_t> StartupMuteCounter;

// Temperature limit of each motor type for the current month, by a lift's EngineIndex; the main window
// fills it from the motor types file. Entries without a motor hold TempPorog.
extern std::array<std::atomic<std::int8_t>, 256> MotorTemperatureLimits;

// Posts WM_MAIN_COMMAND to the main window; false when there is none.
bool PostMainCommand(WPARAM argument, LPARAM code);

// Posts WM_OBJECT_STATE for the record at that index of PointList to the record's owner window; false
// when it has none or the window is gone.
bool PostObjectState(const TGraphPoint& record, std::size_t index);
// Receiver side of WM_OBJECT_STATE: the record the message names when it still stands at that index and
// is valid, else null (the message is then dropped).
std::shared_ptr<TGraphPoint> ObjectOfStateMessage(WPARAM wParam, LPARAM lParam);

// Closes a running screen saver when UseScreenSaver is on and the event class is in the ScreenSaver mask.
void WakeFromScreenSaver(int eventClass);

// One state report of an object for the monitoring link, as the senders fill it; the link stamps it with
// its client id and sends it as a channel-state record.
struct NorvekReport {
    TDateTime Time = 0;
    std::uint16_t A1 = 0, A2 = 0, A3 = 0, A4 = 0;
    std::uint8_t DataType = 0;
    std::uint8_t Quality = 0; // 0 valid, 1 switched off, 3 no valid state, 4 never polled
    std::array<std::uint8_t, 16> Value{};
};

// The monitoring link as the senders see it. The link plugs itself in while it runs.
class NorvekReportSink {
public:
    virtual ~NorvekReportSink() = default;
    // Queues the report; false when the link is not registered with its server (the report is kept
    // for the next registration all the same).
    virtual bool SendReport(const NorvekReport& report) = 0;
};

// The running link, null while it is off.
std::shared_ptr<NorvekReportSink> NorvekLinkSink();
void SetNorvekLinkSink(std::shared_ptr<NorvekReportSink> sink);

// Senders of the monitoring link. Each first records the value it reports as the record's ReportedValue,
// then, while the link runs and the record has monitoring addresses (A3, A4), queues the report.
// An object event: DTYPE and state byte; ReportedValue takes the picture index.
void NorvekSendObjectEvent(TGraphPoint& record, int event, std::int32_t value);
// A value event: the value's low byte with the given time.
void NorvekSendObjectValue(TGraphPoint& record, int event, std::int32_t value, TDateTime time);
// The state of a lighting unit or channel switch from its picture index.
void NorvekSendLightState(TGraphPoint& record, std::int32_t value);
// An analog value past its limit, as an int32; ReportedValue takes the float's bits.
void NorvekSendLimitEvent(TGraphPoint& record, float value);
// Queues a key event (the text cut to 16 bytes) for the monitoring link; nothing while the link does
// not run or the address is incomplete.
void NorvekSendKeyEvent(std::uint16_t a3, std::uint16_t a4, std::string_view keyText, TDateTime keyTime);
