// The device poll: voice hold, dispatch by kind, link histories and the messages after a poll.
#include "devices/polling/device_poll.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/talk_state.h"
#include "devices/polling/threads_registry.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/other_device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

// The last eight polls in a history.
constexpr std::uint32_t LowEight = 0xFF;

// Pushes one poll result into bit 0; the oldest bit falls off the top. History 0b101 with true
// gives 0b1011.
std::uint32_t Shifted(const SharedValue<std::uint32_t>& history, bool bit) {
    return (history.load() << 1) | (bit ? 1u : 0u);
}

// True only when each of the last eight polls was started and none answered: polls 0xFF with
// answers 0x01 gives false, because the newest poll was answered.
bool EightPollsUnanswered(std::uint32_t polls, std::uint32_t answers) {
    return (polls & LowEight) == LowEight && (answers & LowEight) == 0;
}

void SleepOprosPause(ComThread& thread) {
    // Sleep returns at once for zero or negative pauses.
    thread.Sleep(OprosPause.load());
}

void CountLiftBreak(ComThread& thread, bool count) {
    if (count)
        ++thread.LiftBreakCount;
}

// Bit number bit of LiftBreakShow selects whether its condition counts as a faulty-lift event.
bool ShowBit(int bit) {
    return (LiftBreakShow.load() >> bit) & 1;
}

// While the voice window talks to a device of this line (and SpeakOpros is off) the line polls nothing:
// it only sends the commands the voice window queues.
void VoiceHold(ComThread& thread) {
    // Returns at once when SpeakOpros is set, no voice window exists, nothing is talking, or the
    // talking record belongs to another line.
    if (SpeakOpros || !VoiceWindowExists())
        return;
    const std::shared_ptr<TGraphPoint> talking = VoiceTalkPoint();
    if (!talking || Threads.GetByRay(talking->Luch) != &thread)
        return;
    const WPARAM channel = static_cast<WPARAM>(thread.ChannelIndex.load());
    // A command left from before the hold is dropped; only commands queued during the hold are
    // sent.
    thread.VoiceCommand = 0;
    PostMainCommand(channel, MC_LAMP_PAUSED);
    std::shared_ptr<TGraphPoint> device;
    do {
        device = VoiceTalkPoint();
        if (device) {
            // exchange(0) takes each queued command once; 0 means nothing queued, and only the low
            // byte reaches RequestCommand.
            const std::int32_t command = thread.VoiceCommand.exchange(0);
            if (command != 0 && thread.Block.SelectDevice(*device)) {
                thread.Block.SetAttempts(1);
                thread.Block.RequestCommand = static_cast<std::uint8_t>(command);
                thread.Block.RequestParam = 1;
                thread.Block.Exchange();
            }
        }
        // The hold ends on a stop, or after the step in which the talking record was found gone.
        if (thread.Sleep(thread.PollWaits.VoiceHoldStepMs) || thread.Stopping())
            break;
        if (NorvekEnable && thread.FirstCycleDone && IsValidPoint(device))
            ReportObjectToMonitoring(thread, VoiceLinkedPoint());
    } while (device);
    // After the hold the lamp shows the current cycle phase again.
    PostMainCommand(channel, thread.BlinkPhase ? MC_LAMP_CYCLE_ALT : MC_LAMP_CYCLE);
}

void PollCommonForm(ComThread& thread, LineDeviceHandler handler) {
    if (!thread.Block.IsOpen())
        return;
    ++thread.PollCount;
    // The handler runs only when the device was selected; a failed selection counts as no answer.
    const bool answered = thread.Block.SelectDevice(*thread.Current) && handler(thread);
    // Nothing is written to a record that went away during the exchange.
    if (thread.DeviceGone())
        return;
    if (answered) {
        MarkAnswered(thread);
    } else {
        MarkSilent(thread);
        // A silent duplex block has its data marked invalid.
        if (thread.Current->Type == KindDuplexBlock)
            thread.Current->KindArea.DataValid = 0;
    }
    PostPollMessages(thread);
}

void PollLiftBlockForm(ComThread& thread) {
    if (!thread.Block.IsOpen())
        return;
    ++thread.PollCount;
    TGraphPoint& point = *thread.Current;
    // Starts as ControllerSilent, so a failed selection takes the unanswered path below.
    int result = LiftPoll::ControllerSilent;
    const bool selected = thread.Block.SelectDevice(point);
    if (!selected) {
        if (thread.DeviceGone())
            return;
        MarkBlockSilent(thread);
    } else {
        result = PollLiftBlock(thread);
        if (thread.DeviceGone())
            return;
        CallStep(thread);
        if (thread.DeviceGone())
            return;
        SetBits(point.NewState, StateBit::LocalTalk, (point.KindArea.Telemetry.load() & 0x80) != 0);
    }
    const std::uint32_t handled = point.HandledState;
    // A silent block leaves MainsLost untouched and posts its messages before the pause, unlike
    // the other paths.
    if (result == LiftPoll::BlockSilent) {
        CountLiftBreak(thread, (ShowBit(3) && (handled & StateBit::NoAnswer)) ||
                                   (ShowBit(0) && (handled & StateBit::Fault)));
        PostPollMessages(thread);
        SleepOprosPause(thread);
        return;
    }
    // An answer clears MainsLost and pushes a 1 into LiftAnswerHistory.
    if (result == LiftPoll::Answered) {
        SetBits(point.NewState, StateBit::MainsLost, false);
        point.LiftAnswerHistory = Shifted(point.LiftAnswerHistory, true);
        CountLiftBreak(thread, (ShowBit(0) && (handled & StateBit::Fault)) ||
                                   (ShowBit(1) && (handled & StateBit::Stopped)));
    } else {
        CountLiftBreak(thread, ShowBit(2) && (handled & StateBit::MainsLost));
        // A failed selection went through MarkBlockSilent, which shifted the history already.
        if (selected)
            point.LiftAnswerHistory = Shifted(point.LiftAnswerHistory, false);
        // MainsLost is set once eight polls in a row had no lift answer.
        if (EightPollsUnanswered(point.PollHistory, point.LiftAnswerHistory))
            SetBits(point.NewState, StateBit::MainsLost, true);
    }
    SleepOprosPause(thread);
    PostPollMessages(thread);
}

} // namespace

// Kinds not listed get null, and PollDevice then polls nothing for them.
LineDeviceHandler CommonFormHandler(std::uint8_t kind) {
    switch (kind) {
    case 6:
        return PollAnalogBlock;
    case 7:
        return PollQemBlock;
    case 8:
        return PollConcentrator;
    case KindDuplexBlock:
        return PollDuplexBlock;
    case 13:
        return PollLevelMeter;
    case 14:
        return PollCallPoint;
    case 19:
        return PollFqtConcentrator;
    case 22:
        return PollEmergencyBlock;
    case 23:
        return PollPanelBlock;
    default:
        return nullptr;
    }
}

DerivedHandler DerivedKindHandler(std::uint8_t kind) {
    return DerivedPollOf(kind);
}

// MarkLineDown counts a missed poll only for kinds that this true.
bool HasLinePoll(std::uint8_t kind) {
    return kind == KindLiftBlock || CommonFormHandler(kind) != nullptr;
}

void PollDevice(ComThread& thread) {
    if (thread.DeviceGone())
        return;
    VoiceHold(thread);
    // The voice hold may last long, so the record is checked again before the poll.
    if (thread.DeviceGone())
        return;
    const std::uint8_t kind = thread.Current->Type;
    // Lift blocks take their own form, the listed kinds the common form, program pictures only
    // post their messages, and every other kind its derived handler, if any.
    switch (kind) {
    case KindLiftBlock:
        PollLiftBlockForm(thread);
        return;
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
    case 14:
    case 19:
    case 22:
    case 23:
        if (const LineDeviceHandler handler = CommonFormHandler(kind))
            PollCommonForm(thread, handler);
        return;
    case KindProgramPicture:
        PostPollMessages(thread);
        return;
    default:
        if (const DerivedHandler handler = DerivedKindHandler(kind))
            handler(thread);
        return;
    }
}

// Clears NoAnswer, pushes a 1 into both histories and counts the answer; the OprosPause sleep
// follows answered common-form polls only.
void MarkAnswered(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    SetBits(point.NewState, StateBit::NoAnswer, false);
    point.PollHistory = Shifted(point.PollHistory, true);
    point.AnswerHistory = Shifted(point.AnswerHistory, true);
    ++thread.AnswerCount;
    SleepOprosPause(thread);
}

// NoAnswer is only set here, after eight unanswered polls; a record answered once in the last
// eight keeps its flag as it was.
void MarkSilent(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    point.PollHistory = Shifted(point.PollHistory, true);
    point.AnswerHistory = Shifted(point.AnswerHistory, false);
    if (EightPollsUnanswered(point.PollHistory, point.AnswerHistory))
        SetBits(point.NewState, StateBit::NoAnswer, true);
}

// Also pushes a 0 into LiftAnswerHistory; when the link is lost ModelCode is cleared as well.
void MarkBlockSilent(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    point.PollHistory = Shifted(point.PollHistory, true);
    point.LiftAnswerHistory = Shifted(point.LiftAnswerHistory, false);
    point.AnswerHistory = Shifted(point.AnswerHistory, false);
    if (EightPollsUnanswered(point.PollHistory, point.AnswerHistory)) {
        SetBits(point.NewState, StateBit::NoAnswer, true);
        point.ModelCode = 0;
    }
}

// Skips records that went away or whose kind has no line poll; a lift block also counts a
// faulty-lift event when ShowBit(3) and NoAnswer hold.
void MarkLineDown(ComThread& thread) {
    if (thread.DeviceGone() || !HasLinePoll(thread.Current->Type))
        return;
    if (thread.Current->Type == KindLiftBlock) {
        MarkBlockSilent(thread);
        CountLiftBreak(thread, ShowBit(3) && (thread.Current->HandledState.load() & StateBit::NoAnswer));
    } else {
        MarkSilent(thread);
    }
    PostPollMessages(thread);
}

// MC_EXCHANGE_DONE always goes out; the object state goes only for a record still there, with
// WalkIndex as its position.
void PostPollMessages(ComThread& thread) {
    PostMainCommand(static_cast<WPARAM>(thread.ChannelIndex.load()), MC_EXCHANGE_DONE);
    if (!thread.DeviceGone())
        PostObjectState(*thread.Current, static_cast<std::size_t>(thread.WalkIndex));
}
