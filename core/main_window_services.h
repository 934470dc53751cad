#pragma once
// What the polling threads need of the main window: its handle, the numbers of its messages and command
// codes, the object-state message, and the senders of the monitoring link. Non-visual; the main window
// fills LiftMain once it is up and handles the messages on its own thread.
#include "core/graph_point.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Messages received by the main window.
inline constexpr UINT WM_MAIN_COMMAND = WM_APP + 400; // wParam argument, lParam command code
inline constexpr UINT WM_OBJECT_STATE = WM_APP + 402; // wParam the record's Id, lParam its index in PointList
inline constexpr UINT WM_LIFT_BREAK = WM_APP + 403;   // wParam channel index, lParam faulty-lift count

// WM_MAIN_COMMAND codes posted by the polling threads.
inline constexpr LPARAM MC_LAMP_PAUSED = 0;
inline constexpr LPARAM MC_LAMP_CYCLE = 1;
inline constexpr LPARAM MC_EXCHANGE_DONE = 2;
inline constexpr LPARAM MC_LAMP_ERROR = 9;
inline constexpr LPARAM MC_NOTIFICATION = 17;
inline constexpr LPARAM MC_LAMP_CYCLE_ALT = 19;

// The main window; 0 while there is none.
extern std::atomic<HWND> LiftMain;

// Posts WM_MAIN_COMMAND to the main window; false when there is none.
bool PostMainCommand(WPARAM argument, LPARAM code);

// Posts WM_OBJECT_STATE for the record at that index of PointList to the record's owner window; false
// when it has none or the window is gone.
bool PostObjectState(const TGraphPoint& record, std::size_t index);
// Receiver side of WM_OBJECT_STATE: the record the message names when it still stands at that index and
// is valid, else null (the message is then dropped).
std::shared_ptr<TGraphPoint> ObjectOfStateMessage(WPARAM wParam, LPARAM lParam);

// Senders of the monitoring link. While the link runs and the record has monitoring addresses (A3, A4)
// they store the value into ReportedValue and queue the event for the link; the link is not built yet,
// so they queue nothing.
void NorvekSendObjectEvent(TGraphPoint& record, int event, std::int32_t value);
void NorvekSendObjectValue(TGraphPoint& record, int event, std::int32_t value, TDateTime time);
void NorvekSendLightState(TGraphPoint& record, std::int32_t value);
void NorvekSendLimitEvent(TGraphPoint& record, float value);
