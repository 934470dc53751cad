// The common start of the derived polls and the poll of each derived kind.
#include "devices/polls/derived/derived_poll.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"

namespace {} // namespace

DerivedHandler DerivedPollOf(std::uint8_t kind) {
    switch (kind) {
    case 1:
        return DeriveTemperature;
    case 2:
        return DeriveSecurityLoop;
    case 3:
        return DeriveLiftParameter;
    case 4:
        return DeriveLighting;
    case 5:
        return DeriveVoiceBlock;
    case 9:
        return DeriveIndicator;
    case 10:
        return DeriveAnalog;
    case 11:
        return DeriveSwitch;
    case 16:
        return DeriveSmokeSensor;
    case 20:
        return DeriveChannelSwitch;
    case 21:
        return DeriveKeyReader;
    default:
        return nullptr;
    }
}

TGraphPoint* BeginDerived(ComThread& thread) {
    // The block was not found, or went away since: nothing changes until it is found again.
    if (!IsValidPoint(thread.Source) || thread.DeviceGone())
        return nullptr;
    TGraphPoint& point = *thread.Current;
    const TGraphPoint& block = *thread.Source;
    const std::uint32_t answers = block.AnswerHistory;
    point.PollHistory = block.PollHistory.load();
    point.AnswerHistory = answers;
    if (answers == 0) {
        if (point.Type == KindTemperatureSensor)
            point.Temperature = TGraphPoint::NoTemperature;
        if (point.Type != KindLiftParameter)
            PostPollMessages(thread);
        return nullptr;
    }
    if (thread.DeviceGone())
        return nullptr;
    return thread.Source.get();
}
