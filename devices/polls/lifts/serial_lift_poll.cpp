// The common part of the serial lift polls, the dispatch relay fallback and the poll of type 0 ("УКЛ").
#include "devices/polls/lifts/serial_lift_poll.h"

#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"
#include "devices/polls/lifts/serial_lift_poll_steps.h"
#include "devices/polls/lifts/touch_key_poll.h"
#include "devicestate/kmz_texts.h"

namespace {

// The read sends BzlType as its parameter; the low answer byte is the status (floor and door), and
// the high byte is the fault code.
constexpr std::uint8_t UklReadCommand = 14;
constexpr std::uint8_t UklNoAnswer = 254; // the controller did not answer the block
constexpr std::uint8_t UklNoLink = 255;   // read as 254 when a relay loop is configured
constexpr std::uint8_t RelayDebouncePolls = 10;
constexpr std::uint8_t UklFloorBits = 0x1F;
constexpr std::uint8_t UklDoorClosedBit = 0x20;

// Command 1 then command 2; false when the block did not answer (counted silent) or the record went away.
bool ReadBlockStatus(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    LIFTBLOCK& block = thread.Block;
    // DeviceGone is checked after every exchange before the answer is used; the block is marked
    // silent only while the record still exists.
    const bool status = SerialLiftRequest(block, SerialLiftCommand::Status, 0);
    if (thread.DeviceGone())
        return false;
    if (!status) {
        MarkBlockSilent(thread);
        return false;
    }
    StoreStatus(thread, block.AnswerLow, block.AnswerHigh);
    if (thread.DeviceGone())
        return false;
    const bool telemetry = SerialLiftRequest(block, SerialLiftCommand::Telemetry, 0);
    if (thread.DeviceGone())
        return false;
    if (!telemetry) {
        MarkBlockSilent(thread);
        return false;
    }
    point.KindArea.Telemetry = block.AnswerLow;
    ReadBlockKey(thread);
    return !thread.DeviceGone();
}

// The dispatch relay loop's input, or none when no loop (1..5) is configured.
bool RelayLoopActive(const TGraphPoint& point, bool& active) {
    // Loop n reads input bit n+2, so loop 1 uses bit 3 and loop 5 uses bit 7; bit 0x80 of the
    // setting inverts it: 0x82 is active when bit 4 is clear.
    const std::uint8_t relay = point.KindArea.GetKmzOhrana();
    const int n = relay & 0x07;
    if (n < 1 || n > 5)
        return false;
    active = (((point.KindArea.InputBits >> (2 + n)) & 1) != 0) != ((relay & 0x80) != 0);
    return true;
}

} // namespace

bool SerialLiftRequest(LIFTBLOCK& block, std::uint8_t command, std::uint8_t parameter) {
    block.RequestCommand = command;
    block.RequestParam = parameter;
    return block.Exchange();
}

// For the object's lifetime the block talks to the controller's Adr485; the destructor restores
// the record's address, including on an early return.
ControllerAddress::ControllerAddress(ComThread& thread)
    : Block_(thread.Block), Adr_(thread.Current->Adr.load()) {
    Block_.Address = thread.Current->KindArea.Adr485;
}

ControllerAddress::~ControllerAddress() {
    Block_.Address = Adr_;
}

// Each serial type has its own poll; an unknown type returns -1, which is LiftPoll::BlockSilent.
int PollSerialLift(ComThread& thread) {
    switch (thread.Current->KindArea.GetSerialType()) {
    case SerialLiftType::Ukl:
        return PollSerialType0(thread);
    case SerialLiftType::Pkl32:
        return PollSerialType1(thread);
    case SerialLiftType::Mpb1:
        return PollSerialType2(thread);
    case SerialLiftType::Ec700:
        return PollSerialType3(thread);
    case SerialLiftType::Mppl:
        return PollSerialType4(thread);
    default:
        return -1;
    }
}

int SerialCommonStep(ComThread& thread) {
    if (!ReadBlockStatus(thread))
        return -1;
    LiftBlockAnswered(thread);
    return 1;
}

// Returns 0 when no loop from 1 to 5 is configured; otherwise the loop input sets Fault directly,
// with no debounce as in type 0.
int SerialRelayFallback(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    bool active = false;
    if (!RelayLoopActive(point, active))
        return 0;
    TKindArea& k = point.KindArea;
    k.Floor = 0;
    SetBits(point.NewState, StateBit::DoorOpen | StateBit::Moving, false);
    SetBits(point.NewState, StateBit::Fault, active);
    k.FaultBits = 0;
    return 1;
}

int PollSerialType0(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    LIFTBLOCK& block = thread.Block;
    if (!ReadBlockStatus(thread))
        return -1;
    bool ok = false;
    {
        // A controller without an address of its own answers at the block's.
        const std::uint8_t own = point.Adr;
        const std::uint8_t controller = k.Adr485;
        // The address is restored right after the read, so later requests go to the block again.
        block.Address = controller != 0 ? controller : own;
        ok = SerialLiftRequest(block, UklReadCommand, k.BzlType);
        block.Address = own;
    }
    if (thread.DeviceGone())
        return -1;
    if (!ok) {
        MarkBlockSilent(thread);
        return -1;
    }
    const std::uint8_t s = block.AnswerLow;
    k.SerialStatus = s;
    std::uint8_t c = block.AnswerHigh;
    // When a relay loop is configured, no link is handled in the same way as no answer.
    if (c == UklNoLink && (k.GetKmzOhrana() & 0x07) != 0)
        c = UklNoAnswer;
    k.FaultBits = c;
    LiftBlockAnswered(thread);
    // A nonzero status gives the floor as its low five bits plus the floor correction, wrapping
    // within 8 bits: status 0x25 gives floor 5 plus the correction and a closed door.
    if (s != 0) {
        k.SerialFault[1] = 0;
        const std::uint8_t floor = static_cast<std::uint8_t>((s & UklFloorBits) + k.GetFloorCorr());
        k.Floor = floor;
        SetBits(point.NewState, StateBit::DoorOpen, !(s & UklDoorClosedBit));
        if (point.UsePIN & 0x01) {
            // Moving: the floor changed since the last poll.
            if (floor == k.SerialFault[0]) {
                SetBits(point.NewState, StateBit::Moving, false);
            } else {
                if (k.SerialFault[0] != 0)
                    point.NewState.fetch_or(StateBit::Moving);
                k.SerialFault[0] = floor;
            }
        }
        SetBits(point.NewState, StateBit::NoMovement | StateBit::Fault, false);
        return 1;
    }
    // A status of 0 with a fault code below 254 is a controller answer, and Fault follows
    // KmzTexts.IsAlarm of that code.
    if (c < UklNoAnswer) {
        k.SerialFault[1] = 0;
        SetBits(point.NewState, StateBit::Fault, KmzTexts.IsAlarm(c));
        return 1;
    }
    // No answer and no relay loop returns 0, which is LiftPoll::ControllerSilent; loop settings 6
    // and 7 also end here through RelayLoopActive.
    if ((k.GetKmzOhrana() & 0x07) == 0)
        return 0;
    SetBits(point.NewState, StateBit::DoorOpen | StateBit::Moving | StateBit::Passenger, false);
    bool active = false;
    if (!RelayLoopActive(point, active))
        return 0;
    // The relay must hold for ten polls before the lift counts as faulty.
    bool faulty = false;
    // SerialFault[1] counts 1..10 over the first ten active polls, and Fault is set from the
    // eleventh active poll in a row.
    if (!active)
        k.SerialFault[1] = 0;
    else if (k.SerialFault[1] < RelayDebouncePolls)
        ++k.SerialFault[1];
    else
        faulty = true;
    SetBits(point.NewState, StateBit::Fault, faulty);
    return 1;
}
