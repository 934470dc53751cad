// Type 1 ("ПКЛ-32"): registers of the lift controller read over the block's byte channel. A request is a
// header with the lift number, the register and a check byte; the answer is seven bytes and a check byte.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "devices/polls/lifts/serial_lift_poll_steps.h"

namespace {

// Register 0 holds the lift state and register 104 the fault bits; bit 7 marks a request header.
constexpr std::uint8_t StateRegister = 0;
constexpr std::uint8_t FaultRegister = 104;
constexpr std::uint8_t HeaderBit = 0x80;

// Sum modulo 256.
std::uint8_t Sum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

} // namespace

// The header is 0x80 with the lift number BzlType + 1; for BzlType 2 and register 0, header 0x83
// and check byte ~0x83 = 0x7C. out is filled even when the check byte fails.
bool SerialFrame(ComThread& thread, std::uint8_t reg, std::array<std::uint8_t, 7>& out) {
    const auto header = static_cast<std::uint8_t>(HeaderBit | (thread.Current->KindArea.BzlType + 1));
    const std::uint8_t request[] = {header, reg, static_cast<std::uint8_t>(~(reg + header))};
    if (!BeginExchange(thread) || !ExchangeSend(thread, request))
        return false;
    std::array<std::uint8_t, 8> answer{};
    if (!ExchangeReceive(thread, answer, thread.PollWaits.PklByteMs))
        return false;
    std::copy_n(answer.begin(), out.size(), out.begin());
    // Byte 7 must be the complement of the sum of bytes 0..6.
    return answer[7] == static_cast<std::uint8_t>(~Sum(out));
}

int PollSerialType1(ComThread& thread) {
    if (SerialCommonStep(thread) < 0)
        return -1;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    {
        ControllerAddress controller(thread);
        std::array<std::uint8_t, 7> d{};
        // The low three bits of byte 0 must repeat the lift number, so an answer from another lift
        // is refused.
        if (SerialFrame(thread, StateRegister, d) && (d[0] & 0x07) == ((k.BzlType + 1) & 0xFF)) {
            if (thread.DeviceGone())
                return -1;
            k.SerialStatus = static_cast<std::uint8_t>((d[0] >> 3) & 0x1F);
            k.Floor = static_cast<std::uint8_t>(d[1] & 0x7F);
            k.SerialFault[0] = d[2];
            k.SerialFault[1] = d[3];
            k.LiftFlags = d[4];
            k.InputBitsHigh = d[5];
            k.SerialValue = d[6];
            SetBits(point.NewState, StateBit::Stopped | StateBit::NoMovement, false);
            SetBits(point.NewState, StateBit::DoorOpen, !(d[4] & 0x10));
            const auto x = static_cast<std::uint8_t>(~d[2]);
            // Moving is set only when UsePIN bit 3 is on.
            SetBits(point.NewState, StateBit::Moving, (point.UsePIN & 0x08) && x > 63 && (x & 0x30));
            SetBits(point.NewState, StateBit::Passenger, (d[3] & 0x08) != 0);
            // A fault is byte 0 bit 7 set, or bits 3..5 equal to 3. If the fault register then
            // cannot be read, Fault stays set and the poll ends in the relay fallback.
            if (!(d[0] & 0x80) && ((d[0] >> 3) & 0x07) != 3) {
                SetBits(point.NewState, StateBit::Fault, false);
                k.FaultBits = 0;
                return 1;
            }
            point.NewState.fetch_or(StateBit::Fault);
            std::array<std::uint8_t, 7> fault{};
            if (SerialFrame(thread, FaultRegister, fault)) {
                if (thread.DeviceGone())
                    return -1;
                k.FaultBits = fault[4];
                return 1;
            }
        }
    }
    if (thread.DeviceGone())
        return -1;
    return SerialRelayFallback(thread);
}
