// Type 2 ("MPB1"): one step of a four-phase exchange per poll, the phase kept in ExtStatus: wake-up sent,
// acknowledge taken, request sent, answer taken (then the request goes again). The controller's last
// answer stays in the record's serial buffer.
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "devices/polls/lifts/serial_lift_poll_steps.h"

#include <algorithm>
#include <vector>

namespace {

enum MpbPhase : std::uint8_t { SendWakeUp = 0, TakeAcknowledge = 1, SendRequest = 2, TakeAnswer = 3 };

constexpr std::uint8_t WakeUp[] = {141, 90, 237};
constexpr std::uint8_t Acknowledge = 165;
constexpr std::uint8_t Request[] = {136, 255, 255};
constexpr int MpbByteTimeoutMs = 1200;
constexpr std::uint16_t ShortestAnswer = 10;
constexpr std::size_t StateByte = 9;

// The floor and fault of the answer's state byte.
void StoreState(TKindArea& k, std::uint8_t b) {
    const int correction = k.GetFloorCorr();
    if (b >= 192 && b <= 201) {
        k.Floor = static_cast<std::uint8_t>((b & 0x0F) + correction);
        k.FaultBits = 0;
    } else if (b >= 16 && b <= 25) {
        k.Floor = static_cast<std::uint8_t>((b & 0x0F) + 10 + correction);
        k.FaultBits = 0;
    } else {
        k.FaultBits = b;
    }
}

// Phase 3: the answer of at least ten bytes into the serial buffer. The controller masks the first five bytes
// with a fixed five-byte pattern of its answer format; they are kept as they came (not unmasked), the
// others are plain.
bool TakeAnswerBytes(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    std::uint16_t count = 0;
    if (!ExchangeRxCount(thread, count) || count < ShortestAnswer)
        return false;
    const std::size_t n = std::min<std::size_t>(count, TGraphPoint::SerialBufferSize);
    std::vector<std::uint8_t> answer;
    answer.reserve(n);
    std::uint8_t byte = 0;
    while (answer.size() < n && ExchangeReceiveByte(thread, byte, MpbByteTimeoutMs))
        answer.push_back(byte);
    if (thread.DeviceGone())
        return false;
    point.SetSerialBuffer(answer);
    if (answer.size() < n)
        return false;
    StoreState(point.KindArea, answer[StateByte]);
    point.KindArea.SerialFault[1] = static_cast<std::uint8_t>(n & 0xFF);
    return true;
}

} // namespace

int PollSerialType2(ComThread& thread) {
    if (SerialCommonStep(thread) < 0)
        return -1;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    {
        ControllerAddress controller(thread);
        switch (k.ExtStatus.load()) {
        case SendWakeUp:
            k.SerialFault[1] = 0;
            if (BeginExchange(thread) && ExchangeSend(thread, WakeUp)) {
                k.ExtStatus = TakeAcknowledge;
                return 0;
            }
            break;
        case TakeAcknowledge: {
            std::uint16_t count = 0;
            std::uint8_t byte = 0;
            if (ExchangeRxCount(thread, count) && count == 1 &&
                ExchangeReceiveByte(thread, byte, MpbByteTimeoutMs) && byte == Acknowledge) {
                k.ExtStatus = SendRequest;
                return 0;
            }
            break;
        }
        case SendRequest:
            if (BeginExchange(thread) && ExchangeSend(thread, Request)) {
                k.ExtStatus = TakeAnswer;
                // The answer to the request before is in the buffer while the controller answers.
                return k.SerialFault[1] != 0 ? 1 : 0;
            }
            break;
        case TakeAnswer:
            if (TakeAnswerBytes(thread)) {
                k.ExtStatus = SendRequest;
                return 1;
            }
            break;
        default:
            break;
        }
    }
    if (thread.DeviceGone())
        return -1;
    k.ExtStatus = SendWakeUp;
    k.SerialFault[1] = 0;
    return SerialRelayFallback(thread);
}
