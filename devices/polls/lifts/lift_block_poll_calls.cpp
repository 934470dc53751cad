// Calls of a lift block: the reminders of a latched call, the call signal and the voice channel, and the
// extra temperatures read in turn.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/line_access.h"
#include "devices/polling/talk_state.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

// RequestCommand codes sent to the block; SelectPanelCommand and WaitingPhraseCommand go through
// SendCommand on the digital-sound path instead.
constexpr std::uint8_t VoiceChannelCommand = 3;
constexpr std::uint8_t TemperatureCommand = 2;
constexpr std::uint8_t SignalCommand = 8;
constexpr std::uint8_t SelectPanelCommand = 56;
constexpr std::uint8_t WaitingPhraseCommand = 57;
// The reminder phase wraps from 250 to 1, so after a latch it stays within 1..250 and never
// returns to 0 while the call is latched.
constexpr std::uint8_t ReminderPhaseEnd = 251;

// Puts the command and its parameter into the block's request and returns whether Exchange got an
// answer.
bool Request(LIFTBLOCK& block, std::uint8_t command, std::uint8_t parameter) {
    block.RequestCommand = command;
    block.RequestParam = parameter;
    return block.Exchange();
}

// One reminder of a latched call: the phase counts the polls, and Gudok polls make one round (signal on
// the first, busy on the second, voice channel closed on the third).
bool Remind(ComThread& thread, bool latched, SharedValue<std::uint8_t>& phase,
            SharedValue<std::uint16_t>& count, int panel) {
    // An unlatched call resets both phase and round count, so the next latch starts with a fresh
    // set of KpwMax rounds.
    if (!latched) {
        phase = 0;
        count = 0;
        return false;
    }
    if (count >= KpwMax)
        return false;
    std::uint8_t next = static_cast<std::uint8_t>(phase + 1);
    if (next == ReminderPhaseEnd)
        next = 1;
    phase = next;
    // A Gudok of 0 (or less) makes no rounds at all.
    const int gudok = Gudok;
    // With Gudok 10: phase 1 sends the signal, phase 2 reports busy, phase 3 closes the voice
    // channel and counts a round, phases 4..10 do nothing, and phase 11 gives step 1 again.
    const int step = gudok > 0 ? next % gudok : 0;
    if (step == 1) {
        SendCallSignal(thread, panel);
        return true;
    }
    if (step == 3) {
        SetVoiceChannel(thread, 0);
        ++count;
        return false;
    }
    return step == 2;
}

// Lowers the WaitingPhrase field of Attrib by one step and leaves the other bits alone; a failed
// compare_exchange_weak reloads attrib, so a concurrent change by another thread is retried rather
// than lost.
void CountDownWaitingPhrase(TGraphPoint& point) {
    std::uint32_t attrib = point.Attrib.load();
    std::uint32_t next;
    do {
        next = (attrib & ~AttribBit::WaitingPhrase) |
               ((attrib & AttribBit::WaitingPhrase) - AttribBit::WaitingPhraseStep);
    } while (!point.Attrib.compare_exchange_weak(attrib, next));
}

} // namespace

void CallStep(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    // The step is skipped during a remote talk, and also when the voice talk point is this record
    // or another lift-block record at the same line and address.
    if (point.HandledState.load() & StateBit::RemoteTalk)
        return;
    if (NorvekEnable && point.A3 != 0)
        return;
    if (const std::shared_ptr<TGraphPoint> talking = VoiceTalkPoint()) {
        if (talking == thread.Current ||
            (talking->Type == KindLiftBlock && talking->Luch == point.Luch && talking->Adr == point.Adr))
            return;
    }
    const bool answerWindow = AnswerWindowOpen();
    // No reminder runs for the record whose answer window is open; a reminder in progress ends the
    // step before the voice channel and the extra temperature.
    if (!(answerWindow && AnswerWindowPoint() == thread.Current) && CallReminders(thread))
        return;
    // While a waiting phrase is counted down the channel stays open; once the field reaches zero,
    // the next such step closes it with channel 0.
    if ((point.KindArea.Telemetry & 0x3F) && !answerWindow) {
        if (point.Attrib.load() & AttribBit::WaitingPhrase)
            CountDownWaitingPhrase(point);
        else
            SetVoiceChannel(thread, 0);
    }
    if (point.Attrib.load() & AttribBit::FourTemperatures)
        ReadExtraTemperature(thread);
}

bool CallReminders(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint32_t handled = point.HandledState;
    // Both reminders are evaluated on every call, so each keeps its own phase even when the other
    // is active.
    const bool car =
        Remind(thread, handled & StateBit::CarCall, k.CallReminderCar, k.CallReminderCountCar, 0);
    const bool machineRoom =
        Remind(thread, handled & StateBit::MachineRoomCall, k.CallReminderMO, k.CallReminderCountMO, 1);
    return car || machineRoom;
}

void SendCallSignal(ComThread& thread, int panel) {
    TGraphPoint& point = *thread.Current;
    LIFTBLOCK& block = thread.Block;
    const std::uint32_t attrib = point.Attrib;
    // Panel 0 takes the intercom connection from the record, giving a value from 0 to 3.
    if (panel == 0)
        panel = static_cast<int>((attrib >> AttribBit::IntercomShift) & 3);
    if (attrib & AttribBit::DigitalSound) {
        // A voice block first selects its data source; if there is none, or the selection fails,
        // nothing is sent.
        if (point.Type == KindVoiceBlock) {
            const std::shared_ptr<TGraphPoint> source = point.GetDataSource();
            if (!source || !block.SelectDevice(*source))
                return;
        }
        if (!block.SendCommand(PanelCode(panel), SelectPanelCommand, 0))
            return;
        if (VoiceKPW) {
            // The WaitingPhrase bits set on the source are later counted down by CallStep before
            // the voice channel closes.
            block.SendCommand(1, WaitingPhraseCommand, 0);
            if (const std::shared_ptr<TGraphPoint> source = point.GetDataSource())
                source->Attrib.fetch_or(AttribBit::WaitingPhrase);
        } else {
            block.SendCommand(1, SignalCommand, 0);
        }
        return;
    }
    // Analog path: panel 1 uses channel 0, 2 uses 6, 3 uses 2, and anything else uses 1; the
    // signal follows only if the channel was set.
    const std::uint8_t channel = panel == 1 ? 0 : panel == 2 ? 6 : panel == 3 ? 2 : 1;
    if (SetVoiceChannel(thread, channel))
        Request(block, SignalCommand, AnswerWindowOpen() ? 24 : 58);
}

bool SetVoiceChannel(ComThread& thread, std::uint8_t channel) {
    std::uint8_t parameter = channel;
    // With a video line, bit 0x20 of the source's telemetry is passed on as bit 0x20 of the
    // channel parameter.
    if (UseVideoLine && thread.Source && (thread.Source->KindArea.Telemetry & 0x20))
        parameter |= 0x20;
    return Request(thread.Block, VoiceChannelCommand, parameter);
}

void ReadExtraTemperature(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    // The index rotates 1, 2, 3, 4, 1; it is stored before the request, so a failed read still
    // moves on to the next sensor.
    std::uint8_t index = static_cast<std::uint8_t>(k.ExtraTempIndex + 1);
    if (index > 4)
        index = 1;
    k.ExtraTempIndex = index;
    if (!Request(thread.Block, TemperatureCommand, index) || thread.DeviceGone())
        return;
    // Index 1 goes to JrnAlarm1 and index 4 to JrnOpen; this is why EvaluateLiftController treats
    // those fields as no sensors when FourTemperatures is set.
    SharedValue<std::uint8_t>* const destinations[] = {&k.JrnAlarm1, &k.JrnAlarm2, &k.JrnMove, &k.JrnOpen};
    *destinations[index - 1] = thread.Block.AnswerHigh;
    k.Telemetry = thread.Block.AnswerLow;
}
