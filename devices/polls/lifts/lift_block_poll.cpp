// The poll of a lift block: identification, status read, evaluation and the optional reads.
#include "devices/polls/lifts/lift_block_poll.h"

#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/lifts/input_table_poll.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "devices/polls/lifts/touch_key_poll.h"
#include "devices/protocol/line_commands.h"

#include <array>

namespace {

constexpr std::uint8_t IdentifyCommand = 255;
constexpr std::uint8_t StatusCommand = 1;
constexpr std::uint8_t TelemetryCommand = 2;
constexpr std::uint8_t FaultCommand = 5;
constexpr std::uint8_t Read10Command = 10;
constexpr std::uint8_t Read11Command = 11;
// The parameter read once for a hoist record's firmware version.
constexpr std::uint8_t VersionParameter = 101;
// The value written in place of mode 6 when an overheat stop applies.
constexpr std::uint8_t StoppedForOverheatMode = 7;
constexpr std::uint8_t OverheatMode = 6;

// Loads the request into the block and exchanges it. The answer is in AnswerLow and AnswerHigh.
bool Request(LIFTBLOCK& block, std::uint8_t command, std::uint8_t parameter) {
    block.RequestCommand = command;
    block.RequestParam = parameter;
    return block.Exchange();
}

// The members that a serial lift uses for its configuration are null destinations for it.
SharedValue<std::uint8_t>* LiftModeOf(TGraphPoint& point) {
    return IsSerialLift(point) ? nullptr : &point.KindArea.LiftMode;
}

// Register 127 of an FRJ block also lands here. Cmd11Value has no such guard and is written for
// every lift.
SharedValue<std::uint8_t>* Cmd10Of(TGraphPoint& point) {
    return IsSerialLift(point) ? nullptr : &point.KindArea.Cmd10Value;
}

SharedValue<std::uint8_t>* Adr485Of(TGraphPoint& point) {
    return IsSerialLift(point) ? nullptr : &point.KindArea.Adr485;
}

// With a null destination the value is dropped, which is how serial lifts skip these members.
void Store(SharedValue<std::uint8_t>* destination, std::uint8_t value) {
    if (destination)
        *destination = value;
}

// The status read: three requests, or one fast block read. BlockSilent when the block did not answer or
// went away, else Answered.
int ReadStatus(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    LIFTBLOCK& block = thread.Block;
    const std::uint32_t attrib = point.Attrib;
    // The gateway and the line head have no fast block read: their blocks are read command by command.
    const bool slow =
        !Fast || block.IsNetworkKind() || (attrib & (AttribBit::FourTemperatures | AttribBit::DigitalSound));
    // The record is checked before marking, so a record that went away is not marked silent. Both
    // failures end the read as BlockSilent.
    const auto step = [&](std::uint8_t command) {
        const bool ok = Request(block, command, 0);
        if (thread.DeviceGone())
            return false;
        if (!ok)
            MarkBlockSilent(thread);
        return ok;
    };
    if (slow) {
        if (!step(StatusCommand))
            return LiftPoll::BlockSilent;
        StoreStatus(thread, block.AnswerLow, block.AnswerHigh);
        if (!(attrib & AttribBit::FourTemperatures)) {
            if (!step(TelemetryCommand))
                return LiftPoll::BlockSilent;
            k.Telemetry = block.AnswerLow;
            k.MotorTempRaw = block.AnswerHigh;
            ReadBlockKey(thread);
            if (thread.DeviceGone())
                return LiftPoll::BlockSilent;
        }
        if (!step(FaultCommand))
            return LiftPoll::BlockSilent;
        // A fault bit counts only when set in two answers in a row. For example, a previous answer
        // of 0x05 and a new one of 0x06 give FaultBits 0x04.
        k.FaultBits = k.PrevFaultBits & block.AnswerLow;
        k.PrevFaultBits = block.AnswerLow;
        k.LiftFlags = block.AnswerHigh;
        return LiftPoll::Answered;
    }
    // Byte 1 is the status low byte and byte 0 the high. Bit 6 of byte 6 marks bytes 2..3 as
    // present, and bit 5 marks bytes 4..5. A byte not marked leaves its members unchanged.
    std::array<std::uint8_t, 7> b{};
    const bool ok = block.ReadBlock(point.Adr, b);
    if (thread.DeviceGone())
        return LiftPoll::BlockSilent;
    if (!ok) {
        // Only a missing answer on the line also posts the lamp-error command with the channel
        // index. Every failure marks the block silent.
        if (block.Error == LineError::NoRsAnswer)
            PostMainCommand(static_cast<WPARAM>(thread.ChannelIndex.load()), MC_LAMP_ERROR);
        MarkBlockSilent(thread);
        return LiftPoll::BlockSilent;
    }
    StoreStatus(thread, b[1], b[0]);
    if (b[6] & 0x40) {
        k.Telemetry = b[3];
        k.MotorTempRaw = b[2];
        ReadBlockKey(thread);
        if (thread.DeviceGone())
            return LiftPoll::BlockSilent;
    }
    if (b[6] & 0x20) {
        k.FaultBits = k.PrevFaultBits & b[5];
        k.PrevFaultBits = b[5];
        k.LiftFlags = b[4];
    }
    return LiftPoll::Answered;
}

// Steps 9 to 17: the lift signals. False when the poll ends here with Answered.
bool EvaluateLiftSignals(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint32_t attrib = point.Attrib;
    const std::uint8_t flags = k.LiftFlags;
    bool hoistDispatch = false;
    if (attrib & AttribBit::Hoist) {
        // The version is read once, while it is 0, after a short sleep. It is stored before the
        // line error is checked. On an error the poll ends with Answered and no signals are
        // evaluated.
        if (point.FirmwareVersion == 0) {
            thread.Sleep(3);
            const std::uint8_t version = ReadParameter(thread.Block, VersionParameter);
            if (thread.DeviceGone())
                return false;
            point.FirmwareVersion = version;
            if (thread.Block.Error != LineError::None)
                return false;
        }
        hoistDispatch = point.IsFrjBlock();
    }
    // Hoist dispatch sets only fault and moving. Door, stop and stop-button bits are left as they
    // were.
    if (hoistDispatch) {
        SetBits(point.NewState, StateBit::Fault, (k.FaultBits & point.UseX) != 0);
        SetBits(point.NewState, StateBit::Moving, (flags & 0x08) != 0);
        if (attrib & AttribBit::Refresh)
            thread.Sleep(2);
    } else {
        EvaluateMovement(thread, (flags & 0x02) != 0);
        EvaluateDoor(thread, (flags & 0x04) != 0, (flags & 0x10) != 0);
        // Fault bits shown elsewhere are dropped. Bit 6 goes when the stop button is shown on its
        // own, and bit 5 goes when passenger alarms are off but a sensor is fitted. For example,
        // UseX 0x7F with ShowStop gives 0x3F.
        std::uint8_t mask = point.UseX;
        if (ShowStop)
            mask &= static_cast<std::uint8_t>(~0x40);
        if (!PassengerAlarm && (attrib & AttribBit::PassengerSensor))
            mask &= static_cast<std::uint8_t>(~0x20);
        if ((k.FaultBits & mask) == 0)
            SetBits(point.NewState, StateBit::Fault, false);
        else if ((attrib & AttribBit::Hoist) && (point.UsePIN & 0x08))
            SetBits(point.NewState, StateBit::Fault, (point.NewState.load() & StateBit::Moving) != 0);
        else
            SetBits(point.NewState, StateBit::Fault, true);
        if (!(flags & 0x01)) {
            SetBits(point.NewState, StateBit::Stopped, false);
            Store(LiftModeOf(point), 0);
            if (!(attrib & AttribBit::StopRequested))
                SetBits(point.Attrib, AttribBit::OverheatStop, false);
        } else {
            SetBits(point.NewState, StateBit::Stopped, true);
            point.PendingReads[0].fetch_or(ReadBit::LiftMode);
        }
        EvaluateDoorClosed(thread, (flags & 0x10) != 0);
        SetBits(point.NewState, StateBit::StopButton, ShowStop && (point.UseX & 0x40) && (flags & 0x20));
    }
    // Here ExtStatus keeps the whole flags byte, not only bits 6 and 7.
    if (!(flags & 0xC0)) {
        SetBits(point.NewState, StateBit::ExtendedStatus, false);
    } else {
        SetBits(point.NewState, StateBit::ExtendedStatus, true);
        k.ExtStatus = flags;
    }
    // The stored raw temperature is evaluated even when no telemetry was read this poll.
    EvaluateMotorTemperature(thread, k.MotorTempRaw);
    // Refresh queues every read in the first byte plus register 108. OptionalReads clears Refresh
    // only once all of them complete.
    if (point.Attrib.load() & AttribBit::Refresh) {
        point.PendingReads[0] = 0xFF;
        point.PendingReads[1].fetch_or(ReadBit2::InputBitsHigh);
    }
    return true;
}

// A plain optional read of command 10 or 11; BlockSilent when the record went away, ControllerSilent on
// failure, Answered when done or not asked for.
int OptionalCommandRead(ComThread& thread, std::uint8_t bit, std::uint8_t command,
                        SharedValue<std::uint8_t>* destination) {
    TGraphPoint& point = *thread.Current;
    if (!(point.PendingReads[0].load() & bit))
        return LiftPoll::Answered;
    const bool ok = Request(thread.Block, command, 0);
    if (thread.DeviceGone())
        return LiftPoll::BlockSilent;
    if (!ok)
        return LiftPoll::ControllerSilent;
    point.PendingReads[0].fetch_and(static_cast<std::uint8_t>(~bit));
    Store(destination, thread.Block.AnswerLow);
    point.KindArea.ReadLowByte = thread.Block.AnswerHigh;
    return LiftPoll::Answered;
}

// Commands 10 and 11 go first as plain requests, then the pipelined service dialogue. A failure
// returns ControllerSilent and leaves the remaining pending bits set.
int OptionalReads(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    if (point.PendingReads[0] == 0 && point.PendingReads[1] == 0)
        return LiftPoll::Answered;
    int result = OptionalCommandRead(thread, ReadBit::Command10, Read10Command, Cmd10Of(point));
    if (result != LiftPoll::Answered)
        return result;
    result = OptionalCommandRead(thread, ReadBit::Command11, Read11Command, &k.Cmd11Value);
    if (result != LiftPoll::Answered)
        return result;
    const bool synced = ServiceSync(thread.Block);
    if (thread.DeviceGone())
        return LiftPoll::BlockSilent;
    if (!synced)
        return LiftPoll::ControllerSilent;

    bool first = true;
    thread.ServiceReadDestination = nullptr;
    // One step; BlockSilent, ControllerSilent, or Answered to go on.
    const auto step = [&](SharedValue<std::uint8_t>* destination, std::uint8_t reg) {
        const bool ok = ServiceReadStep(thread, destination, reg, first);
        first = false;
        if (thread.DeviceGone())
            return LiftPoll::BlockSilent;
        return ok ? LiftPoll::Answered : LiftPoll::ControllerSilent;
    };
    if (point.PendingReads[0].load() & ReadBit::LiftMode) {
        if ((result = step(LiftModeOf(point), 83)) != LiftPoll::Answered)
            return result;
        // Unlike the other reads, the mode's bit is cleared right after its step, before the
        // dialogue completes.
        point.PendingReads[0].fetch_and(static_cast<std::uint8_t>(~ReadBit::LiftMode));
        // The mode of the earlier read: this step's value comes with the next step.
        const std::uint32_t attrib = point.Attrib;
        if (!IsSerialLift(point) && k.LiftMode == OverheatMode &&
            (attrib & (AttribBit::OverheatStop | AttribBit::StopRequested))) {
            SetBits(point.Attrib, AttribBit::StopRequested, false);
            SetBits(point.Attrib, AttribBit::OverheatStop, true);
            k.LiftMode = StoppedForOverheatMode;
        }
    }
    struct Pipelined {
        int Byte; // 0 or 1: which PendingReads byte
        std::uint8_t Bit;
        std::uint8_t Register;
        SharedValue<std::uint8_t>* Destination;
    };
    const Pipelined reads[] = {
        {0, ReadBit::Register109, 109, &k.Reg109Value},
        {0, ReadBit::SerialStatus, 42, &k.SerialStatus},
        {0, ReadBit::SerialFault1, 43, &k.SerialFault[0]},
        {0, ReadBit::SerialFault2, 44, &k.SerialFault[1]},
        {0, ReadBit::Adr485, 54, Adr485Of(point)},
        {1, ReadBit2::InputBitsHigh, 108, &k.InputBitsHigh},
    };
    for (const Pipelined& read : reads) {
        if (!(point.PendingReads[read.Byte].load() & read.Bit))
            continue;
        if ((result = step(read.Destination, read.Register)) != LiftPoll::Answered)
            return result;
    }
    // An FRJ block has register 127 read on every run of the dialogue, delivered to the Cmd10
    // destination.
    if (point.IsFrjBlock() && (result = step(Cmd10Of(point), 127)) != LiftPoll::Answered)
        return result;
    // The End step brings the last register's value. Refresh and the pending bits are cleared only
    // after it.
    if ((result = step(nullptr, ServiceCode::End)) != LiftPoll::Answered)
        return result;
    SetBits(point.Attrib, AttribBit::Refresh, false);
    point.PendingReads[0] = 0;
    point.PendingReads[1] = 0;
    return LiftPoll::Answered;
}

} // namespace

// The identification is tried until it answers. A failed identification doesn't end the poll, and
// ModelCode stays 0 for the next try. The input table is checked before the serial-lift attribute.
int PollLiftBlock(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    LIFTBLOCK& block = thread.Block;
    if (point.ModelCode == 0) {
        const bool ok = Request(block, IdentifyCommand, 0);
        if (thread.DeviceGone())
            return LiftPoll::BlockSilent;
        if (ok)
            point.ModelCode = block.AnswerHigh;
    }
    const std::uint32_t attrib = point.Attrib;
    // Lifts read through an input table and serial lifts of types 0..4 have polls of their own.
    if (attrib & AttribBit::InputTable)
        return PollAbliftLift(thread);
    // Serial lifts of a type above the last known one fall through to the ordinary read.
    if ((attrib & AttribBit::SerialLift) && point.KindArea.GetSerialType() <= SerialLiftType::Last)
        return PollSerialLift(thread);
    const int status = ReadStatus(thread);
    if (status != LiftPoll::Answered)
        return status;
    LiftBlockAnswered(thread);
    if (!EvaluateLiftController(thread))
        return LiftPoll::BlockSilent;
    TKindArea& k = point.KindArea;
    // Without bit 1 of StatusBits2 the controller counts as silent and no signal is evaluated.
    if (!(k.StatusBits2 & 0x02))
        return LiftPoll::ControllerSilent;
    // The first status after the flag was cleared only raises the flag and carries the handled
    // fault bit over. Signals wait for the next poll.
    if (!(point.HandledState.load() & StateBit::FirstStatusTaken)) {
        point.HandledState.fetch_or(StateBit::FirstStatusTaken);
        point.NewState.fetch_or(StateBit::FirstStatusTaken);
        SetBits(point.NewState, StateBit::Fault, (point.HandledState.load() & StateBit::Fault) != 0);
        return LiftPoll::Answered;
    }
    if (!EvaluateLiftSignals(thread))
        return thread.DeviceGone() ? LiftPoll::BlockSilent : LiftPoll::Answered;
    if (thread.DeviceGone())
        return LiftPoll::BlockSilent;
    const bool synced = SyncServiceRegisters(thread);
    if (thread.DeviceGone())
        return LiftPoll::BlockSilent;
    if (!synced)
        return LiftPoll::ControllerSilent;
    return OptionalReads(thread);
}

// The service dialogue is pipelined: each answer belongs to the register asked one step earlier.
// The answer therefore goes to the destination kept from the last call, and the new one is
// remembered. The first step stores nothing. For example, A then B then End fill A, then B.
bool ServiceReadStep(ComThread& thread, SharedValue<std::uint8_t>* destination, std::uint8_t byte,
                     bool first) {
    if (!ServiceStep(thread.Block, byte, first))
        return false;
    if (!first)
        Store(thread.ServiceReadDestination, thread.Block.AnswerLow);
    thread.ServiceReadDestination = destination;
    return true;
}

// Only registers whose bit is set in the second pending byte are checked. Each is written only
// when it differs from the wanted value: 85 or 255 for register 46, 90 or 255 for register 19. A
// failure returns false, and that bit and the later ones stay set for the next poll.
bool SyncServiceRegisters(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    const std::uint32_t attrib = point.Attrib;
    struct Wanted {
        std::uint8_t Bit;
        std::uint8_t Register;
        std::uint8_t Value;
    };
    const Wanted registers[] = {
        {ReadBit2::SyncRegister46, 46,
         static_cast<std::uint8_t>((attrib & AttribBit::InputTable) ? 85 : 255)},
        {ReadBit2::SyncRegister19, 19,
         static_cast<std::uint8_t>((attrib & AttribBit::UkslLogging) ? 90 : 255)},
    };
    for (const Wanted& r : registers) {
        if (!(point.PendingReads[1].load() & r.Bit))
            continue;
        std::uint8_t value = 0;
        if (!ReadServiceByte(thread.Block, r.Register, value))
            return false;
        if (value != r.Value && !WriteServiceByte(thread.Block, r.Register, r.Value))
            return false;
        // The bit is cleared once the register holds the wanted value, so the check isn't
        // repeated.
        point.PendingReads[1].fetch_and(static_cast<std::uint8_t>(~r.Bit));
    }
    return true;
}
