// The input-table poll: the block's status, telemetry and the twelve lift inputs (command 5), evaluated
// through the record's ABLIFT, then the optional reads other objects asked for.
#include "devices/polls/lifts/input_table_poll.h"

#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"
#include "devices/polls/lifts/serial_lift_poll_steps.h"
#include "devices/polls/lifts/touch_key_poll.h"
#include "devices/protocol/line_commands.h"

namespace {

// When set, the Stopped bit is raised and a lift-mode read is queued. When clear, the mode and the
// overheat stop are cleared.
constexpr std::uint8_t StoppedBit = 0x20; // high byte of the input word
// Bits 6 and 7 of the input word's high byte. Only these two bits are kept in ExtStatus.
constexpr std::uint8_t ExtendedBits = 0xC0;
// These reads are queued on every poll while Refresh is set. Command10, Command11 and Register109
// are not among them.
constexpr std::uint8_t RefreshReads = ReadBit::LiftMode | ReadBit::SerialStatus | ReadBit::SerialFault1 |
                                      ReadBit::SerialFault2 | ReadBit::Adr485;
// The service register holding the lift mode.
constexpr std::uint8_t LiftModeRegister = 83;
constexpr std::uint8_t OverheatMode = 6;
// When a stop is requested or an overheat stop is marked, OptionalReads turns mode 6 into this
// value.
constexpr std::uint8_t StoppedForOverheatMode = 7;

// A record that also carries a serial lift's settings keeps its serial type and address there.
SharedValue<std::uint8_t>* LiftModeOf(TGraphPoint& point) {
    // A null destination makes ServiceReadStep store nothing, because Store drops values for null.
    return IsSerialLift(point) ? nullptr : &point.KindArea.LiftMode;
}

SharedValue<std::uint8_t>* Adr485Of(TGraphPoint& point) {
    return IsSerialLift(point) ? nullptr : &point.KindArea.Adr485;
}

// What the lift inputs say, taken under the record's lock.
struct LiftInputs {
    std::uint16_t Word = 0;
    bool Moving = false;
    bool DoorOpen = false;
    bool Passenger = false;
    bool Alarm = false;
};

// A request of the block; false when it failed (the block is counted silent) or the record went away.
bool BlockRequest(ComThread& thread, std::uint8_t command) {
    const bool ok = SerialLiftRequest(thread.Block, command, 0);
    if (thread.DeviceGone())
        return false;
    if (!ok)
        MarkBlockSilent(thread);
    return ok;
}

// Step 12: the optional reads through the service dialogue. Commands 10 and 11 and register 108 are not
// read: the input word gives what they would.
int OptionalReads(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    if (point.PendingReads[0] == 0 && point.PendingReads[1] == 0)
        return 1;
    // The plain command reads are dropped from the pending bits before anything else, so they
    // never hold the reads back.
    point.PendingReads[0].fetch_and(static_cast<std::uint8_t>(~(ReadBit::Command10 | ReadBit::Command11)));
    const bool synced = ServiceSync(thread.Block);
    if (thread.DeviceGone())
        return -1;
    if (!synced)
        return 0;
    bool first = true;
    thread.ServiceReadDestination = nullptr;
    const auto step = [&](SharedValue<std::uint8_t>* destination, std::uint8_t reg) {
        const bool ok = ServiceReadStep(thread, destination, reg, first);
        first = false;
        if (thread.DeviceGone())
            return -1;
        return ok ? 1 : 0;
    };
    int result = 1;
    // The LiftMode bit is not cleared here. Like every other pending bit, it goes only when the
    // whole sequence completes.
    if (point.PendingReads[0].load() & ReadBit::LiftMode) {
        if ((result = step(LiftModeOf(point), LiftModeRegister)) != 1)
            return result;
        // The mode of the read before: this step's value comes with the next step.
        const std::uint32_t attrib = point.Attrib;
        // Turns mode 6 into 7, and turns a requested stop into an overheat stop. This happens only
        // for non-serial lifts with either attribute bit set.
        if (!IsSerialLift(point) && k.LiftMode == OverheatMode &&
            (attrib & (AttribBit::OverheatStop | AttribBit::StopRequested))) {
            SetBits(point.Attrib, AttribBit::StopRequested, false);
            SetBits(point.Attrib, AttribBit::OverheatStop, true);
            k.LiftMode = StoppedForOverheatMode;
        }
    }
    struct Pipelined {
        std::uint8_t Bit;
        std::uint8_t Register;
        SharedValue<std::uint8_t>* Destination;
    };
    const Pipelined reads[] = {
        {ReadBit::Register109, 109, &k.Reg109Value},    {ReadBit::SerialStatus, 42, &k.SerialStatus},
        {ReadBit::SerialFault1, 43, &k.SerialFault[0]}, {ReadBit::SerialFault2, 44, &k.SerialFault[1]},
        {ReadBit::Adr485, 54, Adr485Of(point)},
    };
    for (const Pipelined& read : reads) {
        if (!(point.PendingReads[0].load() & read.Bit))
            continue;
        if ((result = step(read.Destination, read.Register)) != 1)
            return result;
    }
    // Register 108 is not read. Its pending bit is dropped because the input word already filled
    // InputBitsHigh.
    point.PendingReads[1].fetch_and(static_cast<std::uint8_t>(~ReadBit2::InputBitsHigh));
    // The End step delivers the last register's value. Only after it succeeds are Refresh and all
    // pending bits cleared. A failure anywhere leaves them set, so the whole set is read again
    // next poll.
    if ((result = step(nullptr, ServiceCode::End)) != 1)
        return result;
    SetBits(point.Attrib, AttribBit::Refresh, false);
    point.PendingReads[0] = 0;
    point.PendingReads[1] = 0;
    return 1;
}

} // namespace

// The signal is flipped with DoorInverted and shown only when UsePIN bit 1 is set. For example,
// door = true with DoorInverted set gives a closed door.
void EvaluateAbliftDoor(ComThread& thread, bool door) {
    TGraphPoint& point = *thread.Current;
    const bool open = door != ((point.Attrib.load() & AttribBit::DoorInverted) != 0);
    SetBits(point.NewState, StateBit::DoorOpen, (point.UsePIN & 0x02) && open);
}

// Returns 0 without a request when the record carries no ABLIFT. The requests run status,
// telemetry (floor in the high byte), key, then the faults command. The faults command's two bytes
// are the wired inputs, fed into the table.
int PollAbliftLift(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    LIFTBLOCK& block = thread.Block;
    if (!point.HasAblift())
        return 0;
    if (!BlockRequest(thread, SerialLiftCommand::Status))
        return -1;
    StoreStatus(thread, block.AnswerLow, block.AnswerHigh);
    if (thread.DeviceGone() || !BlockRequest(thread, SerialLiftCommand::Telemetry))
        return -1;
    k.Telemetry = block.AnswerLow;
    k.Floor = block.AnswerHigh;
    ReadBlockKey(thread);
    if (thread.DeviceGone() || !BlockRequest(thread, SerialLiftCommand::Faults))
        return -1;
    const std::uint8_t low = block.AnswerLow;
    const std::uint8_t high = block.AnswerHigh;
    LiftInputs in;
    // WithAblift returning false means the table went away. The poll then ends with 0 and no
    // signal is evaluated.
    if (!point.WithAblift([&](ABLIFT& table) {
            table.SetInputsLow(low);
            table.SetInputsHigh(high);
            in.Word = table.Inputs;
        }))
        return 0; // the table went away meanwhile
    // The table's input word is split into LiftFlags (low byte) and InputBitsHigh (high byte), in
    // the places a controller read would fill.
    k.LiftFlags = static_cast<std::uint8_t>(in.Word & 0xFF);
    k.InputBitsHigh = static_cast<std::uint8_t>(in.Word >> 8);
    LiftBlockAnswered(thread);
    if (!EvaluateLiftController(thread))
        return -1;
    // Signals are evaluated only when bit 1 of StatusBits2 is set. Otherwise the poll ends with 0.
    if (!(k.StatusBits2 & 0x02))
        return 0;
    // The table's masks decide which wired inputs mean moving, door open and passenger. Tick runs
    // before Alarms is read, once per evaluated poll.
    point.WithAblift([&](ABLIFT& table) {
        in.Moving = (in.Word & table.MoveMask) != 0;
        in.DoorOpen = (in.Word & table.OpenMask) != 0;
        in.Passenger = (in.Word & table.PassengerMask) != 0;
        table.Tick();
        in.Alarm = table.Alarms != 0;
    });
    EvaluateMovement(thread, in.Moving);
    EvaluateAbliftDoor(thread, in.DoorOpen);
    SetBits(point.NewState, StateBit::Fault, in.Alarm);
    // A passenger is shown only when the record has a passenger sensor.
    SetBits(point.NewState, StateBit::Passenger,
            (point.Attrib.load() & AttribBit::PassengerSensor) && in.Passenger);
    const auto h = static_cast<std::uint8_t>(in.Word >> 8);
    if (h & StoppedBit) {
        point.NewState.fetch_or(StateBit::Stopped);
        point.PendingReads[0].fetch_or(ReadBit::LiftMode);
    } else {
        SetBits(point.NewState, StateBit::Stopped, false);
        if (SharedValue<std::uint8_t>* mode = LiftModeOf(point))
            *mode = 0;
        // The overheat stop is cleared only when no stop is requested. Otherwise it is kept for
        // the lift-mode check in OptionalReads.
        if (!(point.Attrib.load() & AttribBit::StopRequested))
            SetBits(point.Attrib, AttribBit::OverheatStop, false);
    }
    if (h & ExtendedBits) {
        point.NewState.fetch_or(StateBit::ExtendedStatus);
        k.ExtStatus = static_cast<std::uint8_t>(h & ExtendedBits);
    } else {
        SetBits(point.NewState, StateBit::ExtendedStatus, false);
    }
    // Refresh stays set until OptionalReads completes, so these reads are queued again on every
    // poll until then.
    if (point.Attrib.load() & AttribBit::Refresh)
        point.PendingReads[0].fetch_or(RefreshReads);
    if (thread.DeviceGone())
        return -1;
    // The service registers are brought into line before the optional reads. A failure ends the
    // poll with 0.
    const bool synced = SyncServiceRegisters(thread);
    if (thread.DeviceGone())
        return -1;
    if (!synced)
        return 0;
    return OptionalReads(thread);
}
