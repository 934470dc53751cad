// Requests to a device: 'X', 'Z' and 'z' on the serial kinds, CMD3 and CMD4 on the network kinds, and the
// retries around them.
#include "devices/protocol/lift_block.h"

#include "devices/lines/serial_line_transport.h"
#include "devices/lines/zul73gw_stop_polling.h"
#include "devices/protocol/lift_block_frames.h"

#include <algorithm>
#include <utility>

namespace {

// Flag ORed into the repeat byte for the X-form network request (NetExchange).
constexpr std::uint8_t RepeatFlagX = 0x80;
// Flag ORed into the repeat byte for the Z-form network request (ExchangeNetZ).
constexpr std::uint8_t RepeatFlagZ = 0x40;

} // namespace

// Sets PortClosed when there is no transport or it is closed; otherwise leaves Error untouched.
bool LIFTBLOCK::SerialReady() {
    if (Serial_ && Serial_->IsOpen())
        return true;
    Error = LineError::PortClosed;
    return false;
}

bool LIFTBLOCK::NetworkReady() {
    if (Network_ && Network_->IsOpen())
        return true;
    Error = LineError::PortClosed;
    return false;
}

// Clears the port buffers first so stale bytes cannot pass for the answer. It then writes the
// request and reads one byte. Only when that byte is the expected letter are the remaining
// answerLength-1 bytes read. A wrong first byte goes to AnswerSpoiled and the count stays 1.
// Returns the total read, or 0 when the write fails.
int LIFTBLOCK::Transact(std::span<const std::uint8_t> request, std::uint8_t letter, std::uint8_t* answer,
                        int answerLength) {
    Serial_->ClearBuffers();
    if (!Serial_->Write(request.data(), static_cast<int>(request.size())))
        return 0;
    int got = Serial_->Read(answer, 1);
    if (got == 1 && answer[0] != letter)
        Serial_->AnswerSpoiled();
    else if (got == 1 && answerLength > 1)
        got += Serial_->Read(answer + 1, answerLength - 1);
    return got;
}

// The repeat count rides in the low six bits of the repeat byte; a larger count is clamped to 63 rather
// than wrapped.
std::uint8_t LIFTBLOCK::RepeatByte(std::uint8_t flag) const {
    return static_cast<std::uint8_t>(std::min(Attempts, MaxRepeatCount) | flag);
}

// Only LineKind 2 uses the transport's error code to tell a silent device from a gateway failure.
// Every other network kind reports NoDeviceAnswer.
std::uint8_t LIFTBLOCK::NetFailure() const {
    if (LineKind == 2)
        return Network_->ErrorCode() == NetworkLineTransport::NoDeviceAnswerCode ? LineError::NoDeviceAnswer
                                                                                 : LineError::GatewayFailed;
    return LineError::NoDeviceAnswer;
}

// Status and the answer bytes are taken from any complete frame that starts with the letter, even
// one CheckLineAnswer rejected. Otherwise they keep the zeros the callers set. For the X letter
// the frame's first byte is the high answer byte; for the Z letters it is the low one.
bool LIFTBLOCK::SerialRequest(std::uint8_t letter, std::span<const std::uint8_t> request) {
    if (!SerialReady())
        return false;
    Error = LineError::None;
    std::uint8_t answer[AnswerFrameSize] = {};
    const int got = Transact(request, letter, answer, AnswerFrameSize);
    const LineAnswer checked = CheckLineAnswer(letter, std::span<const std::uint8_t>(answer, got));
    Error = checked.Error;
    if (got == static_cast<int>(AnswerFrameSize) && answer[0] == letter) {
        Status = checked.Status;
        if (letter == LineLetter::Exchange) {
            AnswerHigh = checked.First;
            AnswerLow = checked.Second;
        } else {
            AnswerLow = checked.First;
            AnswerHigh = checked.Second;
        }
    }
    return Error == LineError::None;
}

bool LIFTBLOCK::NetExchange() {
    Error = LineError::None;
    if (!NetworkReady())
        return false;
    std::uint8_t first = 0, second = 0;
    // Goes to the selected device with the pending command and parameter; the repeat byte carries
    // Attempts with the X flag.
    if (!Network_->Cmd3(Address, RequestCommand, RequestParam, RepeatByte(RepeatFlagX), first, second)) {
        Error = NetFailure();
        return false;
    }
    AnswerLow = first;
    AnswerHigh = second;
    return true;
}

bool LIFTBLOCK::Exchange() {
    // Cleared first, so a failed or short answer leaves zeros rather than the previous answer.
    AnswerLow = 0;
    AnswerHigh = 0;
    if (IsNetworkKind())
        return NetExchange();
    const RequestFrame frame = MakeRequestFrame(LineLetter::Exchange, Address, RequestCommand, RequestParam);
    return SerialRequest(LineLetter::Exchange, frame);
}

bool LIFTBLOCK::ExchangeZ() {
    AnswerLow = 0;
    AnswerHigh = 0;
    if (IsNetworkKind())
        return ExchangeNetZ();
    const RequestFrame frame = MakeRequestFrame(LineLetter::ExchangeZ, Address, RequestCommand, RequestParam);
    return SerialRequest(LineLetter::ExchangeZ, frame);
}

bool LIFTBLOCK::QueryZ() {
    AnswerLow = 0;
    AnswerHigh = 0;
    if (IsNetworkKind())
        return ExchangeNetZ();
    // On serial this is the bare letter with no request frame; on the network kinds it is the same
    // CMD3 as ExchangeZ.
    const std::uint8_t request[] = {LineLetter::QueryZ};
    return SerialRequest(LineLetter::QueryZ, request);
}

// A failed CMD3 always reports NoDeviceAnswer here, not NetFailure. The final swap puts the
// gateway's second byte in AnswerLow. After a failure both bytes are 0, so the swap changes
// nothing.
bool LIFTBLOCK::ExchangeNetZ() {
    AnswerLow = 0;
    AnswerHigh = 0;
    bool ok = false;
    if (NetworkReady()) {
        Error = LineError::None;
        std::uint8_t first = 0, second = 0;
        ok = Network_->Cmd3(Address, RequestCommand, RequestParam, RepeatByte(RepeatFlagZ), first, second);
        if (ok) {
            AnswerLow = first;
            AnswerHigh = second;
        } else {
            Error = LineError::NoDeviceAnswer;
        }
    }
    std::swap(AnswerLow, AnswerHigh);
    return ok;
}

bool LIFTBLOCK::SendWithRetries(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts, bool z) {
    // attempts 0 falls back to the block's Attempts, and 0 there still means one try. For example,
    // attempts 0 with Attempts 3 gives three serial tries.
    std::uint8_t count = attempts != 0 ? attempts : Attempts;
    if (count == 0)
        count = 1;
    if (IsNetworkKind()) {
        // One request; the gateway or the line head repeats on its own line.
        RequestCommand = command;
        RequestParam = parameter;
        // Attempts is replaced only for this call so RepeatByte carries the count, then restored.
        const std::uint8_t saved = Attempts;
        Attempts = count;
        const bool ok = z ? ExchangeZ() : Exchange();
        Attempts = saved;
        return ok;
    }
    for (int i = 0; i < count; ++i) {
        // Polling is being stopped: no further try.
        if (i > 0 && StopPolling.load() != 0)
            break;
        // Set again on every try because the exchange reads them from the block.
        RequestCommand = command;
        RequestParam = parameter;
        if (z ? ExchangeZ() : Exchange())
            return true;
    }
    return false;
}

bool LIFTBLOCK::SendCommand(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts) {
    return SendWithRetries(parameter, command, attempts, false);
}

bool LIFTBLOCK::SendCommandZ(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts) {
    return SendWithRetries(parameter, command, attempts, true);
}

// The swap gives the Z answers the X layout. On serial it reverses SerialRequest's First/Second
// order; on the network kinds it undoes ExchangeNetZ's own swap.
bool LIFTBLOCK::SendCommandAuto(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts) {
    if (ProtocolX)
        return SendCommand(parameter, command, attempts);
    const bool ok = SendCommandZ(parameter, command, attempts);
    std::swap(AnswerLow, AnswerHigh);
    return ok;
}

// Network kinds only; the serial kinds get false with Error untouched. Data longer than
// MaxFrameData is refused with NoDeviceAnswer before anything is sent.
bool LIFTBLOCK::ExchangeData(std::uint8_t address, std::uint8_t command, std::span<const std::uint8_t> data,
                             int& outCount, std::array<std::uint8_t, MaxFrameData>& outData) {
    outCount = 0;
    if (!IsNetworkKind())
        return false;
    if (!NetworkReady())
        return false;
    Error = LineError::None;
    if (data.size() > MaxFrameData) {
        Error = LineError::NoDeviceAnswer;
        return false;
    }
    std::array<std::uint8_t, MaxFrameData> answer{};
    int count = 0;
    if (!Network_->Cmd4(address, command, static_cast<int>(data.size()), data.data(), count, answer.data())) {
        Error = LineError::NoDeviceAnswer;
        return false;
    }
    // A negative count becomes 0 and one above MaxFrameData is cut, so copy_n stays inside both
    // arrays.
    outCount = std::clamp(count, 0, static_cast<int>(MaxFrameData));
    std::copy_n(answer.begin(), outCount, outData.begin());
    return true;
}
