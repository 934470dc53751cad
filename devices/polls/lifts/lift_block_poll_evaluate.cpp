// Evaluation of a lift block's answers: inputs, calls, lift signals, temperature and fault sensors.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/talk_state.h"
#include "devices/polls/lifts/lift_block_poll.h"
#include "platform/byte_record.h"
#include "platform/clock.h"
#include "platform/program_path.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>

namespace {

// Upper bound for the CallMORepeat setting; a setting of 9 acts as 5.
constexpr int MaxCallMORepeat = 5;
// A door that is not closed for more than this many polls raises Fault in EvaluateDoorClosed.
constexpr std::uint8_t DoorLeftOpenPolls = 180;
// Readings outside this range are ignored, and the last accepted temperature stays.
constexpr int MinTemperature = -55;
constexpr int MaxTemperature = 125;

bool CarCallInput(const TGraphPoint& point) {
    const TKindArea& k = point.KindArea;
    // The intercom connection picks the input: 0 uses input bit 0, 1 uses status bit 0 (the
    // machine-room call bit), 2 uses input bit 2 and 3 uses input bit 1.
    switch ((point.Attrib.load() >> AttribBit::IntercomShift) & 3) {
    case 0:
        return k.InputBits & 0x01;
    case 1:
        return k.StatusBits2 & 0x01;
    case 2:
        return k.InputBits & 0x04;
    default:
        return k.InputBits & 0x02;
    }
}

// A fault sensor that must hold for delay polls in a row before it counts.
bool Delayed(bool sensor, std::uint16_t delay, SharedValue<std::uint16_t>& count) {
    if (!sensor) {
        count = 0;
        return false;
    }
    // The count stops at delay, so a sensor holds for delay+1 polls: with delay 2, polls 1 and 2
    // count and poll 3 returns true; with delay 0, the first poll does.
    if (count < delay) {
        ++count;
        return false;
    }
    return true;
}

} // namespace

bool CallFilter(bool input, std::uint8_t limit, SharedValue<std::uint8_t>& counter) {
    if (!input) {
        counter = 0;
        return false;
    }
    // With limit 3 the input returns true from its fourth consecutive set poll; a single clear
    // poll starts again from zero.
    if (counter < limit) {
        ++counter;
        return false;
    }
    return true;
}

void CalibrationRecord(const TGraphPoint& record, std::uint8_t a, std::uint8_t b) {
    const std::string name = PointFileName(record) + ".cal";
    // The name comes from the map: it stays a plain file name inside "Debug".
    if (!IsSafeFileName(name))
        return;
    // Each record is 10 bytes: the time as an 8-byte double at offset 0, then a at 8 and b at 9,
    // appended in binary.
    ByteWriter bytes(10);
    bytes.F64(0, Now());
    bytes.U8(8, a);
    bytes.U8(9, b);
    std::ofstream file(MakeProgramPath("Debug\\" + name), std::ios::binary | std::ios::app);
    if (file)
        file.write(bytes.Data().data(), static_cast<std::streamsize>(bytes.Size()));
}

void StoreStatus(ComThread& thread, std::uint8_t a, std::uint8_t b) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    k.StatusBits2 = b;
    // When the controller-trouble bits 0x0C are set, the inputs keep their previous values; only
    // the status byte is updated.
    if (b & 0x0C)
        return;
    if ((point.Attrib.load() & AttribBit::DigitalSound) || (b & 0x80)) {
        // Filter needs an input bit in two consecutive reads: previous 0x05 and current 0x03 give
        // InputBits 0x01.
        if (Filter) {
            k.InputBits = k.PrevInputBits & a;
            k.PrevInputBits = a;
        } else {
            k.InputBits = a;
        }
    } else if (CalFiles) {
        CalibrationRecord(point, a, b);
    }
}

void LiftBlockAnswered(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint32_t attrib = point.Attrib;
    SetBits(point.NewState, StateBit::NoAnswer, false);
    if (CalFiles && ((k.InputBits & 0x07) || (k.StatusBits2 & 0x01)))
        CalibrationRecord(point, k.InputBits, k.StatusBits2);
    if (BlockComplex) {
        // Two or more of inputs 0..2 at once (for example 0x05) restart the timer; while it runs,
        // those inputs are masked, starting in the same poll, and it counts down once per answered
        // poll.
        if (std::popcount(static_cast<unsigned>(k.InputBits & 0x07)) >= 2)
            k.BlockComplexTimer = static_cast<std::uint16_t>(std::clamp(BlockComplexTime.load(), 0, 0xFFFF));
        if (k.BlockComplexTimer != 0) {
            --k.BlockComplexTimer;
            k.InputBits &= static_cast<std::uint8_t>(~0x07);
        }
    }
    // An answered call clears both call states, the handled car call and the machine-room repeat
    // count, and no new calls are evaluated in this poll.
    if (TakeAnsweredCall(point)) {
        SetBits(point.NewState, StateBit::CarCall | StateBit::MachineRoomCall, false);
        SetBits(point.HandledState, StateBit::CarCall, false);
        k.CallMORepeatCount = 0;
    } else {
        const bool call = (attrib & AttribBit::CarPanel) &&
                          CallFilter(CarCallInput(point), k.CallFilterLimit, k.CallFilterCount);
        SetBits(point.NewState, StateBit::CarCall, call);
        const bool machineRoomCall =
            (k.StatusBits2 & 0x01) && !(IsSerialLift(point) && k.GetSerialType() == 0 && k.BzlType != 0);
        if (machineRoomCall) {
            // With CallMORepeat 2, the first two polls of a held call keep MachineRoomCall clear
            // and the third sets it, but only when the record has a machine-room panel.
            const int repeat = std::clamp<int>(CallMORepeat.load(), 0, MaxCallMORepeat);
            if (k.CallMORepeatCount < repeat) {
                ++k.CallMORepeatCount;
                SetBits(point.NewState, StateBit::MachineRoomCall, false);
            } else if (attrib & AttribBit::MachineRoomPanel) {
                SetBits(point.NewState, StateBit::MachineRoomCall, true);
            }
        } else {
            SetBits(point.NewState, StateBit::MachineRoomCall, false);
            k.CallMORepeatCount = 0;
        }
    }
    SetBits(point.NewState, StateBit::LiftControllerTrouble, (k.StatusBits2 & 0x0C) != 0);
    // Each answered poll shifts a 1 into both histories.
    point.PollHistory = (point.PollHistory.load() << 1) | 1u;
    point.AnswerHistory = (point.AnswerHistory.load() << 1) | 1u;
    ++thread.AnswerCount;
    // An automatic machine-room call becomes a real one once and is then removed from both the new
    // and the handled state.
    if (point.NewState.load() & StateBit::AutoMachineRoomCall) {
        point.NewState.fetch_or(StateBit::MachineRoomCall);
        SetBits(point.NewState, StateBit::AutoMachineRoomCall, false);
        SetBits(point.HandledState, StateBit::AutoMachineRoomCall, false);
    }
}

bool EvaluateLiftController(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint32_t attrib = point.Attrib;
    // A polled lift controller keeps its data; the true result tells the caller to go on with it.
    if (attrib & AttribBit::LiftControllerPolled)
        return true;
    if (!IsSerialLift(point)) {
        k.LiftMode = 0;
        k.Cmd10Value = 0;
    }
    k.FaultBits = 0;
    k.Reg109Value = 0;
    k.Cmd11Value = 0;
    k.ExtStatus = 0;
    k.SerialValue = 0;
    k.MotorTempRaw = 0;
    point.Temperature = TGraphPoint::NoTemperature;
    point.LiftAnswerHistory = 0;
    SetBits(point.NewState,
            StateBit::StopButton | StateBit::Stopped | StateBit::MainsLost | StateBit::AboveThreshold |
                StateBit::TemperatureJump | StateBit::Passenger,
            false);
    // A sensor counts as present when any of the four Jrn fields has one of its low three bits
    // set.
    const bool noSensor = ((k.JrnAlarm1 | k.JrnAlarm2 | k.JrnOpen | k.JrnMove) & 0x07) == 0;
    if ((attrib & AttribBit::FourTemperatures) || noSensor) {
        SetBits(point.NewState, StateBit::Moving | StateBit::DoorOpen | StateBit::Fault, false);
        return false;
    }
    // Each alarm sensor has its own delay and count, and Fault is raised if either of them holds
    // long enough.
    const bool s1 = Delayed(point.IsJrnAlarm1(), point.AlarmDelay1, point.AlarmDelayCount1);
    const bool s2 = Delayed(point.IsJrnAlarm2(), point.AlarmDelay2, point.AlarmDelayCount2);
    SetBits(point.NewState, StateBit::Fault, s1 || s2);
    SetBits(point.NewState, StateBit::Moving, point.IsJrnMove());
    SetBits(point.NewState, StateBit::DoorOpen, point.IsJrnOpen());
    return false;
}

void EvaluateMotorTemperature(ComThread& thread, std::uint8_t raw) {
    TGraphPoint& point = *thread.Current;
    SetBits(point.NewState, StateBit::TemperatureJump, false);
    // The raw byte is read as signed: 0xF6 gives -10.
    const int r = static_cast<std::int8_t>(raw);
    if (r == TGraphPoint::NoTemperature) {
        point.Temperature = TGraphPoint::NoTemperature;
        point.TempJumpCount = 0;
        return;
    }
    if (r < MinTemperature || r > MaxTemperature)
        return;
    const int known = point.Temperature;
    // A change larger than TempGradient is accepted only after more than TempLevel reads in a row:
    // with gradient 10, level 2 and 30 known, a reading of 50 is ignored twice and accepted on the
    // third read.
    if (std::abs(r - known) > TempGradient) {
        if (point.TempJumpCount < 255)
            ++point.TempJumpCount;
        if (point.TempJumpCount <= TempLevel)
            return;
        // TemperatureJump only marks upward jumps from a known, nonzero temperature, and never on
        // a concentrator.
        if (r > known && known != TGraphPoint::NoTemperature && known != 0 && point.Type != KindConcentrator)
            point.NewState.fetch_or(StateBit::TemperatureJump);
    }
    point.Temperature = r;
    point.TempJumpCount = 0;
}

void EvaluateMovement(ComThread& thread, bool movement) {
    TGraphPoint& point = *thread.Current;
    const std::uint8_t usePin = point.UsePIN;
    // UsePIN bit 0x08 takes movement from LiftFlags and bit 0x01 from the input (inverted by the
    // attribute); when both are set, the input wins because it is written last.
    if (!(usePin & 0x09)) {
        SetBits(point.NewState, StateBit::Moving | StateBit::NoMovement, false);
        return;
    }
    if (usePin & 0x08)
        SetBits(point.NewState, StateBit::Moving, (point.KindArea.LiftFlags & 0x08) != 0);
    if (usePin & 0x01)
        SetBits(point.NewState, StateBit::Moving,
                movement != ((point.Attrib.load() & AttribBit::MovementInverted) != 0));
    const std::int64_t now = DateTimeToUnix(Now());
    if (point.NewState.load() & StateBit::Moving) {
        point.LastMoveTime = static_cast<std::int32_t>(now);
        SetBits(point.NewState, StateBit::NoMovement, false);
    } else if (NoMoveTime == 0) {
        SetBits(point.NewState, StateBit::NoMovement, false);
    } else if (now - point.LastMoveTime > NoMoveTime) {
        point.NewState.fetch_or(StateBit::NoMovement);
    }
}

void EvaluateDoor(ComThread& thread, bool doorOpen, bool doorClosed) {
    TGraphPoint& point = *thread.Current;
    const bool open = doorOpen != ((point.Attrib.load() & AttribBit::DoorInverted) != 0);
    // UsePIN bit 0x02 uses the open input and 0x04 the closed input; with both, a poll where
    // neither is active keeps the previous door state.
    switch (point.UsePIN & 0x06) {
    case 0x02:
        SetBits(point.NewState, StateBit::DoorOpen, open);
        break;
    case 0x06:
        if (open)
            point.NewState.fetch_or(StateBit::DoorOpen);
        else if (doorClosed)
            SetBits(point.NewState, StateBit::DoorOpen, false);
        break;
    case 0x04:
        // With only the closed input, this function can set DoorOpen but never clears it.
        if (!doorClosed)
            point.NewState.fetch_or(StateBit::DoorOpen);
        break;
    default:
        SetBits(point.NewState, StateBit::DoorOpen, false);
        break;
    }
}

void EvaluateDoorClosed(ComThread& thread, bool doorClosed) {
    TGraphPoint& point = *thread.Current;
    if (!(point.UsePIN & 0x04) || doorClosed) {
        point.DoorOpenCount = 0;
        return;
    }
    if (point.DoorOpenCount < 255)
        ++point.DoorOpenCount;
    // The count stops at 255, so Fault is raised from the 181st poll in a row without a closed
    // door, and is never cleared here.
    if (point.DoorOpenCount > DoorLeftOpenPolls)
        point.NewState.fetch_or(StateBit::Fault);
}
