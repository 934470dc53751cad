// Kinds 2 and 16: a security loop and a smoke sensor wired to a block.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/polls/derived/derived_status_bits.h"

#include <optional>

namespace {

// The number of polls a concentrator's smoke reset lasts; while SmokeReset is not 0, the sensor's
// poll ends early without messages.
constexpr std::uint8_t SmokeResetPolls = 6;

bool Bit(std::uint32_t value, int n) {
    return ((value >> n) & 1u) != 0;
}

// The loop's input, or none when it keeps its last value.
struct LoopInput {
    bool Known = false; // false: the poll ends without messages
    // Empty when the input is known but the object keeps its last DerivedInput, such as a
    // lift-block loop above 6.
    std::optional<bool> Value;
};

// On a lift block, loops 0..4 are InputBits 3..7, and 5 and 6 are LiftFlags bits 2 and 4. A
// concentrator loop outside its Inputs reads false. An access block without a status record, or
// any other block kind, gives an unknown input.
LoopInput SecurityInput(const TGraphPoint& block, int n) {
    const TKindArea& b = block.KindArea;
    switch (block.Type) {
    case KindLiftBlock:
        if (n >= 0 && n <= 4)
            return {true, Bit(b.InputBits, n + 3)};
        if (n == 5)
            return {true, Bit(b.LiftFlags, 2)};
        if (n == 6)
            return {true, Bit(b.LiftFlags, 4)};
        return {true, std::nullopt};
    case KindConcentrator:
        return {true, n >= 0 && n < static_cast<int>(b.Inputs.size()) && b.Inputs[n] != 0};
    case KindAccessBlock: {
        const std::optional<bool> bit = AccessBlockStatusBit(block, n);
        return bit ? LoopInput{true, *bit} : LoopInput{};
    }
    case KindSensorConcentrator:
        return {true, ConcentratorBit(block, n)};
    case KindEmergencyBlock: {
        // The bit of EmergencyStatus1 for each loop 0..5; for example, loop 3 reads bit 5 and loop
        // 5 reads bit 3.
        static constexpr int Status1Bits[] = {0, 1, 2, 5, 7, 3};
        if (n >= 0 && n <= 5)
            return {true, Bit(b.EmergencyStatus1, Status1Bits[n])};
        if (n == 6)
            return {true, Bit(b.EmergencyStatus2, 1)};
        return {true, std::nullopt};
    }
    default:
        return {};
    }
}

// Counts down, never below 0, while a key reader of another line may set it.
void CountDown(SharedValue<std::uint8_t>& counter) {
    std::uint8_t value = counter.load();
    // On failure compare_exchange_weak reloads value, so the loop retries with the current count.
    // It stops at 0, so the counter never wraps to 255.
    while (value != 0 && !counter.compare_exchange_weak(value, static_cast<std::uint8_t>(value - 1))) {
    }
}

} // namespace

void DeriveSecurityLoop(ComThread& thread) {
    // The count-down runs before BeginDerived, so it goes on even while the block is missing or
    // silent.
    if (!thread.DeviceGone())
        CountDown(thread.Current->KindArea.UnblockCount);
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const int n = k.OhranaNum;
    const LoopInput input = SecurityInput(*block, n);
    // An unknown input ends the poll without PostPollMessages.
    if (!input.Known)
        return;
    if (input.Value)
        point.DerivedInput = *input.Value != ((point.Attrib.load() & AttribBit::Inverted) != 0);
    const bool active = point.DerivedInput != 0;
    // With Delay 2, two active polls raise DelayCount to 2 and the third trips. Any inactive poll
    // clears both the trip and the count. While counting, Tripped keeps its earlier value.
    if (k.Delay == 0) {
        SetBits(point.NewState, StateBit::Tripped, active);
    } else if (!active) {
        SetBits(point.NewState, StateBit::Tripped, false);
        k.DelayCount = 0;
    } else if (k.DelayCount < k.Delay) {
        ++k.DelayCount;
    } else {
        point.NewState.fetch_or(StateBit::Tripped);
    }
    // Tripped is read back from NewState, so it includes a trip kept from an earlier poll. The
    // auto call below matches CallShleif, which counts loops from 1, against n + 1.
    const bool tripped = (point.NewState.load() & StateBit::Tripped) != 0;
    // Each tripped lift loop adds one to the thread's LiftBreakCount while bit 0 of LiftBreakShow
    // is set.
    if (k.IsLift != 0 && tripped && (LiftBreakShow.load() & 1))
        ++thread.LiftBreakCount;
    // A new trip of the loop that carries the machine-room call of its lift calls the dispatcher.
    if (AutoCall && StartupMuteCounter.load() == 0 && tripped &&
        !(point.HandledState.load() & StateBit::Tripped) && block->Type == KindLiftBlock &&
        block->CallShleif == n + 1 && (block->Attrib.load() & AttribBit::MachineRoomPanel))
        block->NewState.fetch_or(StateBit::AutoMachineRoomCall);
    PostPollMessages(thread);
}

void DeriveSmokeSensor(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& b = block->KindArea;
    const int n = point.KindArea.OhranaNum;
    const auto fault = [&](bool on) { SetBits(point.NewState, StateBit::SensorFault, on); };
    // Each case either ends the poll without messages, or sets the fault bit and, only without a
    // fault, a new DerivedInput.
    switch (block->Type) {
    case KindConcentrator:
        if (b.SmokeReset != 0)
            return; // a reset is running
        if (b.SmokeFault != 0) {
            fault(true);
        } else {
            fault(false);
            point.DerivedInput = b.SmokeState != 0;
        }
        break;
    case KindAccessBlock: {
        TKindArea::StatusRecordBytes s{};
        // A missing status record or a non-zero byte 53 ends the poll without messages.
        if (!b.GetStatusRecord(s) || s[53] != 0)
            return;
        // A sensor number outside 0..7 gives mask 0, so neither fault nor input is ever seen; n 3
        // gives 0x08.
        const std::uint8_t mask = n >= 0 && n < 8 ? static_cast<std::uint8_t>(1u << n) : 0;
        // Byte 56 holds the fault bits and byte 55 the input bits, one per sensor.
        if (s[56] & mask) {
            fault(true);
        } else {
            fault(false);
            point.DerivedInput = (s[55] & mask) != 0;
        }
        break;
    }
    case KindSensorConcentrator: {
        // Bit 4 of StatusFlags ends the poll without messages.
        if (b.StatusFlags & 0x10)
            return;
        const std::uint8_t status = n >= 0 && n < 8 ? b.InputStatus[static_cast<std::size_t>(n)].load() : 0;
        // Bit 1 of the sensor's InputStatus is its fault and bit 0 its input.
        if (status & 0x02) {
            fault(true);
        } else {
            fault(false);
            point.DerivedInput = (status & 0x01) != 0;
        }
        break;
    }
    default:
        // Other block kinds clear both bits, but DerivedInput is left as it was, and the line
        // below sets Tripped from it again.
        SetBits(point.NewState, StateBit::SensorFault | StateBit::Tripped, false);
        break;
    }
    // During a fault DerivedInput is not updated, so Tripped keeps the last good input.
    SetBits(point.NewState, StateBit::Tripped, point.DerivedInput != 0);
    // With AutoReset, a trip that has been handled orders a reset on the block kind's own field;
    // the block's poll carries it out.
    if ((point.HandledState.load() & StateBit::Tripped) && (point.Attrib.load() & AttribBit::AutoReset)) {
        switch (block->Type) {
        case KindConcentrator:
            b.SmokeReset = SmokeResetPolls;
            break;
        case KindAccessBlock:
            b.RestartOrder = 1;
            break;
        case KindSensorConcentrator:
            b.ResetOrder = 1;
            break;
        default:
            break;
        }
    }
    PostPollMessages(thread);
}
