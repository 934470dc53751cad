/*
 * Holds the run-time state the polling threads read and gives each motor type its temperature
 * limit.
 */
#include "devices/derived_main_window_state.h"

#include "core/settings.h"

std::atomic<std::int32_t> StartupMuteCounter{0};

std::array<std::atomic<std::int8_t>, 256> MotorTemperatureLimits;

namespace {

constexpr std::int8_t DefaultLimit = 80; // TempPorog's default, until the motor types are loaded

// Runs during static initialization, so every entry holds 80 before any motor types are loaded.
struct DefaultLimits {
    DefaultLimits() {
        for (std::atomic<std::int8_t>& limit : MotorTemperatureLimits)
            limit.store(DefaultLimit);
    }
} defaultLimits;

} // namespace

// Type 0 reads TempPorog itself, not the array.
int MotorThreshold(std::uint8_t engineIndex) {
    if (engineIndex == 0)
        return TempPorog.load();
    return MotorTemperatureLimits[engineIndex].load();
}
