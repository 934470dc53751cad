#pragma once
// Status-bar panel 2 shows one polling channel at a time: the cycle time (codes 1 and 19, with ShowPeriod
// on) or the link quality (code 2, with it off) of the channel whose turn it is, at most every 500 ms.
#include "mainwindow/messages/main_window_actions.h"

#include <cstdint>
#include <optional>
#include <string>

class TStatusRotation {
public:
    static constexpr std::uint32_t MinimumGapMs = 500;

    // A lamp message of code 1, 19 or 2 from the channel: the text to show in panel 2, when it is this
    // channel's turn and the gap has passed (the turn then moves on); none otherwise.
    std::optional<std::string> Advance(IMainWindowActions& actions, int channel, bool cycleCode);

    int Turn() const { return Turn_; }

private:
    int Turn_ = 0;
    std::uint32_t LastChange_ = 0;
    bool Shown_ = false;
};

// "n: p %" of a channel's exchanges: answers x 100 / polls, 99 shown as 100; none without polls.
std::optional<std::string> LinkQualityText(int channel, std::int32_t polls, std::int32_t answers);
