// Type 4 ("ZOZ-ZEDE"): 12-byte requests and 24-byte answers with CRC-8, carried in data frames of a network
// line to the block's serial port. With UsePIN bit 0 the answer to one poll's request is read on the next.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "devices/polls/lifts/serial_lift_poll_steps.h"
#include "devices/protocol/serial_lift_frames.h"
#include "platform/clock.h"

namespace {

// Block commands of the data-frame exchange: 24 carries a packet to the controller, and 22 reads
// bytes the block has received from it.
constexpr std::uint8_t SendPacketCommand = 24;
constexpr std::uint8_t ReadPacketCommand = 22;
constexpr std::uint8_t NoDataBit = 0x02; // first byte of a read: the block has not got the bytes
constexpr std::uint8_t RequestStart = 0xFF;
constexpr std::uint8_t StateQuery = 0x10;
// After a send the poll pauses 12 ms, then checks the received count about every 5 ms for up to
// 100 ms, which is at most 21 checks (steps 0..20).
constexpr int AnswerWaitMs = 100;
constexpr int AfterSendMs = 12;
constexpr int CountStepMs = 5;
constexpr std::uint8_t PendingAnswer = 1; // ExtStatus: a request was sent, its answer is still to be read

// The request is one byte, the count wanted; for a 24-byte frame it is {24}, and the block must
// answer 25 bytes: a status byte, then the data.
bool ReadPacketFrame(ComThread& thread, std::span<std::uint8_t> out) {
    const std::uint8_t count = static_cast<std::uint8_t>(out.size());
    const std::uint8_t request[] = {count};
    int answered = 0;
    std::array<std::uint8_t, LIFTBLOCK::MaxFrameData> answer{};
    if (!thread.Block.ExchangeData(thread.Current->KindArea.Adr485, ReadPacketCommand, request, answered,
                                   answer))
        return false;
    if (answered != count + 1 || (answer[0] & NoDataBit))
        return false;
    // Skips the status byte, so out gets answer bytes 1..count.
    std::copy_n(answer.begin() + 1, out.size(), out.begin());
    return true;
}

} // namespace

// Bytes 3..10 stay zero; the start byte 0 is left out of the CRC-8, which covers bytes 1..10 and
// goes into byte 11.
MpplRequest MakeMpplRequest(std::uint8_t liftNumber) {
    MpplRequest r{};
    r[0] = RequestStart;
    r[1] = liftNumber;
    r[2] = StateQuery;
    r[11] = Crc8(std::span<const std::uint8_t>(r).subspan(1, 10));
    return r;
}

bool IsGoodMpplFrame(const MpplFrame& frame) {
    return Crc8(std::span<const std::uint8_t>(frame).subspan(1, 22)) == frame[23];
}

// The exchange mode is switched off before the frame and back on only after the block has
// acknowledged it; any failure returns at once.
bool SerialSendPacket(ComThread& thread, std::span<const std::uint8_t> packet) {
    if (packet.size() > LIFTBLOCK::MaxFrameData || !BeginExchange(thread) || !ExchangeMode(thread, false))
        return false;
    int answered = 0;
    std::array<std::uint8_t, LIFTBLOCK::MaxFrameData> answer{};
    if (!thread.Block.ExchangeData(thread.Current->KindArea.Adr485, SendPacketCommand, packet, answered,
                                   answer))
        return false;
    // The acknowledgement must be two bytes, with byte 1 echoing the length sent, for example 12
    // for a request.
    if (answered != 2 || answer[1] != packet.size())
        return false;
    return ExchangeMode(thread, true);
}

bool SerialReadPacket(ComThread& thread, std::span<std::uint8_t> out) {
    std::uint16_t count = 0;
    // The read answer carries a status byte ahead of the data, so out plus one must fit in a
    // frame; the block must already count at least out.size() bytes, or no read frame is sent.
    if (out.size() + 1 > LIFTBLOCK::MaxFrameData || !ExchangeRxCount(thread, count) || count < out.size())
        return false;
    return ReadPacketFrame(thread, out);
}

// Each try sends the request again, and a failed send ends all tries; a failed count check moves
// on to the next try. The first count that reaches out.size() settles the result with a single
// read, which is not retried.
bool SerialTransact(ComThread& thread, const MpplRequest& request, MpplFrame& out, int tries) {
    for (int t = 0; t < tries; ++t) {
        if (!SerialSendPacket(thread, request))
            return false;
        thread.Sleep(AfterSendMs);
        const std::uint32_t start = GetTickCount();
        std::uint16_t count = 0;
        // Bounded by steps as well, so a clock that stands still cannot hold the line.
        for (int step = 0; step <= AnswerWaitMs / CountStepMs && TicksSince(start) <= AnswerWaitMs; ++step) {
            if (thread.Terminated())
                return false;
            // The poll sleeps only while nothing has been counted; once some bytes have arrived,
            // the count is checked again without a pause.
            if (count == 0)
                thread.Sleep(CountStepMs);
            if (!ExchangeRxCount(thread, count))
                break;
            if (count >= out.size())
                return ReadPacketFrame(thread, out);
        }
    }
    return false;
}

// Fixed answer offsets; the floor is byte 6 plus the floor correction, wrapping modulo 256.
void StoreMpplFrame(ComThread& thread, const MpplFrame& f) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    k.SerialStatus = f[3];
    k.SerialFault[0] = f[8];
    k.InputBitsHigh = f[14];
    k.FaultBits = f[19];
    k.SerialFault[1] = f[20];
    k.LiftFlags = f[9];
    k.Floor = static_cast<std::uint8_t>(f[6] + k.GetFloorCorr());
    SetBits(point.NewState, StateBit::Stopped | StateBit::NoMovement, false);
    SetBits(point.NewState, StateBit::DoorOpen, IsControlLetter(f));
    SetBits(point.NewState, StateBit::Moving, IsStatusLetter(f));
    SetBits(point.NewState, StateBit::Passenger, IsDoorFlagFrame(f));
    SetBits(point.NewState, StateBit::Fault, IsModeFrame(f));
}

// The lift number is BzlType. In the one-poll-late mode (UsePIN bit 0) the poll returns 1 only
// when the last answer was stored and the new request went out. The first poll after a start finds
// ExtStatus 0, so it only sends and returns the relay fallback.
int PollSerialType4(ComThread& thread) {
    if (SerialCommonStep(thread) < 0)
        return -1;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const MpplRequest request = MakeMpplRequest(k.BzlType);
    {
        ControllerAddress controller(thread);
        MpplFrame frame{};
        if (point.UsePIN & 0x01) {
            bool got = false;
            if (k.ExtStatus != 0) {
                // Cleared before the read, so an answer that failed is not read again on the next
                // poll.
                k.ExtStatus = 0;
                if (SerialReadPacket(thread, frame) && IsGoodMpplFrame(frame) && !thread.DeviceGone()) {
                    StoreMpplFrame(thread, frame);
                    got = true;
                }
            }
            if (SerialSendPacket(thread, request)) {
                k.ExtStatus = PendingAnswer;
                if (got)
                    return 1;
            }
        } else {
            // Cleared so that, when bit 0 is turned on again, the first poll does not read an
            // answer left from before.
            k.ExtStatus = 0;
            if (SerialTransact(thread, request, frame, 1) && IsGoodMpplFrame(frame) && !thread.DeviceGone()) {
                StoreMpplFrame(thread, frame);
                return 1;
            }
        }
    }
    if (thread.DeviceGone())
        return -1;
    return SerialRelayFallback(thread);
}
