// Kind 5: a voice block behind a lift block: its call input, filtered, and the reminders of a latched
// call.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/talk_state.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

constexpr std::uint8_t ReminderPhaseEnd = 251;
constexpr std::uint32_t IntercomBits = 3u << AttribBit::IntercomShift;

// The intercom panel code of the voice block by its panel type (Podval): 0 gives 3, 1 gives 2, other 0.
int VoiceBlockPanel(const TKindArea& k) {
    switch (k.Podval) {
    case 0:
        return 3;
    case 1:
        return 2;
    default:
        return 0;
    }
}

bool CallInput(const TGraphPoint& block, std::uint8_t podval) {
    const std::uint8_t in = block.KindArea.InputBits;
    switch (podval) {
    case 0:
        return (in & 0x02) != 0;
    case 1:
        return (in & 0x04) != 0;
    case 2:
        return (in & 0x01) != 0;
    default:
        return false;
    }
}

bool TalkingTo(const ComThread& thread, const TGraphPoint& block) {
    const std::shared_ptr<TGraphPoint> talking = VoiceTalkPoint();
    return talking && (talking.get() == &block || talking == thread.Current);
}

// One step of the reminders: the phase counts the polls; Gudok of them make one round (the call signal on
// the first, the voice channel closed on the third). A Gudok of 0 makes no rounds.
void Remind(ComThread& thread, TGraphPoint& block) {
    TKindArea& k = thread.Current->KindArea;
    if (k.VoiceCallCount >= KpwMax)
        return;
    std::uint8_t phase = static_cast<std::uint8_t>(k.VoiceCallPhase + 1);
    if (phase == ReminderPhaseEnd)
        phase = 1;
    k.VoiceCallPhase = phase;
    const int gudok = Gudok;
    const int step = gudok > 0 ? phase % gudok : 0;
    if (step == 1 && thread.Block.SelectDevice(block)) {
        SendCallSignal(thread, VoiceBlockPanel(k));
    } else if (step == 3 && thread.Block.SelectDevice(block)) {
        SetVoiceChannel(thread, 0);
        ++k.VoiceCallCount;
    }
}

} // namespace

void DeriveVoiceBlock(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    SetBits(point.Attrib, AttribBit::DigitalSound, (block->Attrib.load() & AttribBit::DigitalSound) != 0);
    SetBits(point.Attrib, IntercomBits, false);
    const bool call =
        CallFilter(CallInput(*block, k.Podval), block->KindArea.CallFilterLimit, k.VoiceCallFilter);
    SetBits(point.NewState, StateBit::CarCall, call);
    if (!(point.HandledState.load() & StateBit::CarCall)) {
        k.VoiceCallPhase = 0;
        k.VoiceCallCount = 0;
    } else if (!TalkingTo(thread, *block)) {
        Remind(thread, *block);
    }
    if (thread.DeviceGone())
        return;
    PostPollMessages(thread);
}
