#pragma once
// What the derived polls read of the main window's run-time state, and the command they post to it.
// The main window writes these on its own thread; the polling threads read them.
#include "platform/window_messages.h"

#include <array>
#include <atomic>
#include <cstdint>

// WM_MAIN_COMMAND code: the motor of a lift overheated; wParam the lift block's Id. The main window stops
// that lift.
inline constexpr LPARAM MC_MOTOR_OVERHEAT = 12;

// Seconds left of the start-up mute; 0 once it has run out.
extern std::atomic<std::int32_t> StartupMuteCounter;

// Temperature limit of each motor type for the current month, by a lift's EngineIndex; the main window
// fills it from the motor types file. Entries without a motor hold TempPorog.
extern std::array<std::atomic<std::int8_t>, 256> MotorTemperatureLimits;

// The limit of motor type n; type 0 is TempPorog.
int MotorThreshold(std::uint8_t engineIndex);
