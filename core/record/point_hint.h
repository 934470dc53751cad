#pragma once
// What TGraphPoint::UpdateHint needs besides the record: the main window's view of the moment.
#include <cstddef>
#include <cstdint>

struct THintContext {
    std::uint8_t Blink = 0;              // blink phase of the object's line, 0 or 1
    std::int32_t StartupMuteCounter = 0; // seconds left of the start-up mute
};

// The hint holds at most this many characters.
inline constexpr std::size_t HintMaxChars = 255;
