/*
 * Chooses the text for status-bar panel 2 by taking the polling channels in turn. Each lamp
 * message offers its channel, and only the channel whose turn it is gets shown. A shown channel
 * moves the turn on, and the next one must wait at least MinimumGapMs.
 */
#include "mainwindow/messages/status_rotation.h"

#include "core/settings/settings.h"
#include "platform/clock.h"

std::optional<std::string> LinkQualityText(int channel, std::int32_t polls, std::int32_t answers) {
    if (polls <= 0)
        return std::nullopt;
    // The product is taken in 64 bits so answers x 100 cannot overflow. For example, 2 answers to
    // 3 polls gives 200 / 3 = 66.
    std::int64_t percent = static_cast<std::int64_t>(answers) * 100 / polls;
    // 199 answers to 200 polls gives 19900 / 200 = 99, which is shown as 100.
    if (percent == 99)
        percent = 100;
    return std::to_string(channel + 1) + ": " + std::to_string(percent) + " %";
}

std::optional<std::string> TStatusRotation::Advance(IMainWindowActions& actions, int channel,
                                                    bool cycleCode) {
    // A cycle-time message counts only with ShowPeriod on, and a link-quality message only with it
    // off.
    if (cycleCode != ShowPeriod.load())
        return std::nullopt;
    const int count = actions.ChannelCount();
    // The lines were rebuilt with fewer channels: the turn of one that is gone goes back to the first.
    if (Turn_ >= count)
        Turn_ = 0;
    // The first call skips the gap test, because Shown_ is still false.
    if (channel != Turn_ || (Shown_ && TicksSince(LastChange_) < MinimumGapMs))
        return std::nullopt;
    LastChange_ = GetTickCount();
    Shown_ = true;
    // With 3 channels, turn 2 wraps to 0. The turn moves before the figures are read, so a channel
    // without figures still uses up its turn.
    Turn_ = count > 0 && Turn_ + 1 < count ? Turn_ + 1 : 0;
    const std::optional<ChannelFigures> figures = actions.Channel(channel);
    if (!figures)
        return std::nullopt;
    if (cycleCode)
        return std::to_string(channel + 1) + ": " + std::to_string(figures->CycleTime) + " мс";
    return LinkQualityText(channel, figures->PollCount, figures->AnswerCount);
}
