// Kind 9: an indicator that shows one signal of a block.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/polls/derived/derived_status_bits.h"

namespace {

constexpr std::uint8_t SerialTypeMpb = 2;

// Signal n of the block, chosen by block type; a number outside the type's range, or an unknown
// type, reads as off. For an indication block, 0 to 7 are inputs, 8 to 15 outputs, 16 to 23 extras
// and 24 the door, so n = 10 reads output 2.
bool IndicatorSignal(TGraphPoint& block, int n) {
    const TKindArea& b = block.KindArea;
    switch (block.Type) {
    case KindIndicationBlock:
        if (n >= 0 && n <= 7)
            return b.Qem.IsInput(n);
        if (n >= 8 && n <= 15)
            return b.Qem.IsOutput(n - 8);
        if (n >= 16 && n <= 23)
            return b.Qem.IsExtra(n - 16);
        return n == 24 && b.DoorFlag != 0;
    case KindConcentrator:
        return n >= 0 && n <= 7 && b.Inputs[static_cast<std::size_t>(n)] != 0;
    case KindLevelMeter:
        return n >= 0 && n <= 3 && b.LevelStates[static_cast<std::size_t>(n)] != 0;
    case KindAccessBlock:
        return AccessBlockStatusBit(block, n).value_or(false);
    case KindSensorConcentrator:
        return ConcentratorBit(block, n);
    case KindLiftBlock:
        // A serial lift whose serial type is SerialTypeMpb is read through SerialLiftInputBit;
        // every other lift block is read through LiftBlockSignal.
        if ((block.Attrib.load() & AttribBit::SerialLift) && b.GetSerialType() == SerialTypeMpb)
            return SerialLiftInputBit(block, n);
        return LiftBlockSignal(block, n);
    default:
        return false;
    }
}

} // namespace

void DeriveIndicator(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    // Without a source block nothing is updated or posted.
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    // Comparing against the Inverted bit flips the signal: a signal that is on with Inverted set
    // gives off, and a signal that is off with Inverted set gives on.
    const bool on =
        IndicatorSignal(*block, point.KindArea.ParNum) != ((point.Attrib.load() & AttribBit::Inverted) != 0);
    // InputState and the Tripped bit both follow the result before the poll messages are posted.
    point.KindArea.InputState = on ? 1 : 0;
    SetBits(point.NewState, StateBit::Tripped, on);
    PostPollMessages(thread);
}
