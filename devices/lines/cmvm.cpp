/*
 * Drives the network line head in one of two modes fixed at construction: a serial port, through
 * which every request goes, or a UDP socket, which can only be opened, closed and flushed. Each
 * frame request checks Ready, clears Error, flushes input, increments FrameId, sends its frame and
 * reads the answer, recording any failure in Error through Fail. A frame whose answer did not come
 * whole sets a flag, so the next Flush also discards the late bytes. The voice calls use the same
 * port byte by byte, with VoiceOpenAnswer and VoiceMarkerScan judging the answers.
 */
#include "devices/lines/cmvm.h"

#include "devices/lines/cmvm_voice.h"
#include "devices/lines/zul73gw_frames.h"
#include "devices/lines/zul73gw_trace.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

// The host is cut to MaxHostLength characters. Only an empty host gives a serial port, so Ready
// refuses every request in UDP mode.
CMVM::CMVM(const std::string& host, int udpPort, const std::string& localInterface)
    : Host(host.substr(0, MaxHostLength)), UdpPort(udpPort), LocalInterface(localInterface) {
    if (Host.empty())
        Port = std::make_unique<COM>();
    else
        Socket = std::make_unique<TUDP>(false, true);
}

CMVM::CMVM(std::unique_ptr<COM> port) : Port(std::move(port)) {}

CMVM::~CMVM() {
    Close();
}

// Only the missing-answer text belongs to this driver. Every other code goes to the shared
// network-line table, with this driver's own wording for the not-open case.
std::string CMVM::ErrorText(int code) {
    if (code == NoRsAnswer)
        return "Нет ответа по RS-232";
    return NetworkLineErrorText(code, "ЦМВ не открыт");
}

void CMVM::TraceWrite() {
    WriteStreamTrace(TraceStream, TraceLine);
}

void CMVM::Trace(const char* format, ...) {
    // With tracing off, the format is never expanded.
    if (TraceStream == 0)
        return;
    va_list args;
    va_start(args, format);
    TraceLine = FormatTraceLine(format, args);
    va_end(args);
    TraceWrite();
}

// Sets Error and returns false, so a failing step can end with return Fail(code).
bool CMVM::Fail(int code) {
    Error = code;
    return false;
}

bool CMVM::Ready() {
    if (Port && Port->IsOpen())
        return true;
    return Fail(NotOpen);
}

bool CMVM::Open() {
    if (Port) {
        // The port number, baud index and time-out are applied before every open, so a changed
        // PortNumber takes effect on the next Open.
        Port->SetPortNumber(PortNumber);
        Port->BaudIndex = BaudIndex115200;
        Port->Timeout = PortTimeoutMs;
        return Port->Open();
    }
    // A port outside 1..65535 is refused without touching the socket, and Error is left as it was.
    if (!Socket || UdpPort <= 0 || UdpPort > 0xFFFF)
        return false;
    // The socket is closed first, so calling Open a second time reopens it.
    Socket->Close();
    return Socket->Open(LocalInterface.c_str(), 0, Host.c_str(), static_cast<std::uint16_t>(UdpPort));
}

bool CMVM::Close() {
    if (Port)
        return Port->Close();
    // In UDP mode with no socket there is nothing to close, and that counts as success.
    return !Socket || Socket->Close();
}

bool CMVM::IsOpen() {
    return (Port && Port->IsOpen()) || (Socket && Socket->IsOpen());
}

bool CMVM::NoAnswer() {
    AnswerMissing_ = true;
    return Fail(NoRsAnswer);
}

void CMVM::Flush() {
    // After a missing answer its rest may still be on the way, so whatever arrives within
    // LateAnswerQuietMs is discarded as well as what is already buffered. Otherwise those bytes
    // would be read as the next answer.
    if (Port && AnswerMissing_) {
        AnswerMissing_ = false;
        DiscardLateAnswer(*Port, LateAnswerQuietMs);
    } else if (Port) {
        Port->ClearBuffers();
    } else if (Socket && Socket->IsOpen() && Socket->Available() > 0) {
        Socket->Flush();
    }
}

// Port is used without a check because every caller has already passed Ready.
bool CMVM::SendBytes(const std::uint8_t* bytes, std::size_t count) {
    if (!Port->Write(bytes, static_cast<int>(count)))
        return Fail(SendFailed);
    return true;
}

bool CMVM::Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
                std::uint8_t& first, std::uint8_t& second) {
    if (!Ready())
        return false;
    // Error is cleared only after Ready, so a NotOpen set by Ready stays.
    Error = NoError;
    Flush();
    // FrameId wraps from 255 to 0, and the answer must carry the same id.
    ++FrameId;
    const auto frame = MakeCmd3Frame(FrameId, address, command, data, repeat);
    if (!SendBytes(frame.data(), frame.size()))
        return false;
    std::array<std::uint8_t, Cmd3AnswerSize> answer{};
    if (!Port->Read(answer.data(), static_cast<int>(answer.size())))
        return NoAnswer();
    // frame[7] is the request's checksum, which the answer check takes into account.
    const Cmd3Answer checked = CheckCmd3Answer(answer, FrameId, frame[7]);
    switch (checked.Fault) {
    case FrameFault::None:
        first = checked.First;
        second = checked.Second;
        return true;
    case FrameFault::Esc:
        Trace("CMD3 Неправильный байт answer.esc=%d (вместо 27)", answer[0]);
        break;
    case FrameFault::Id:
        Trace("CMD3 Неправильный идентификатор команды answer.Id=%d (вместо ask.Id=%d)", answer[2], FrameId);
        break;
    case FrameFault::Checksum:
        Trace("CMD3 Неправильная контрольная сумма ask.Ks=%d", frame[7]);
        break;
    default:
        break;
    }
    return Fail(FrameFaultCode(checked.Fault));
}

bool CMVM::Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data,
                int& outCount, std::uint8_t* outData) {
    if (!Ready())
        return false;
    Error = NoError;
    Flush();
    // The input has already been flushed when a bad count is refused. A null data pointer is
    // allowed only with a count of 0.
    if (count < 0 || count > static_cast<int>(Cmd4MaxData) || (count > 0 && !data))
        return Fail(TooMuchData);
    ++FrameId;
    const auto frame = MakeCmd4Frame(FrameId, address, command,
                                     std::span<const std::uint8_t>(data, static_cast<std::size_t>(count)));
    if (!SendBytes(frame.data(), frame.size()))
        return false;
    const std::uint8_t ks = frame.back();
    std::array<std::uint8_t, Cmd4AnswerBufferSize> answer{};
    // The answer is read in two steps: first the fixed head, which holds the data count at index
    // 5, then that many bytes plus two more.
    if (!Port->Read(answer.data(), static_cast<int>(Cmd4AnswerHeadSize)))
        return NoAnswer();
    switch (CheckCmd4AnswerHead(std::span<const std::uint8_t>(answer.data(), Cmd4AnswerHeadSize), FrameId)) {
    case FrameFault::None:
        break;
    case FrameFault::Esc:
        Trace("CMD4 Неправильный байт answer.esc=%d (вместо 27)", answer[0]);
        return Fail(NoEsc);
    case FrameFault::Id:
        Trace("CMD4 Неправильный идентификатор команды answer.Id=%d (вместо ask.Id=%d)", answer[2], FrameId);
        return Fail(WrongId);
    default:
        // A count above 63 is refused before the rest is read.
        return Fail(BadChecksum);
    }
    // With a count of 10, 12 more bytes are read and the check covers 18 bytes from the start of
    // the buffer.
    const std::size_t c = answer[5];
    if (!Port->Read(answer.data() + Cmd4AnswerHeadSize, static_cast<int>(c + 2)))
        return NoAnswer();
    const Cmd4Answer checked =
        CheckCmd4Answer(std::span<const std::uint8_t>(answer.data(), c + 8), FrameId, ks);
    if (checked.Fault == FrameFault::Checksum)
        Trace("CMD4 Неправильная контрольная сумма ask.Ks=%d", ks);
    if (checked.Fault != FrameFault::None)
        return Fail(FrameFaultCode(checked.Fault));
    // outData must have room for checked.Count bytes. On failure nothing is copied and outCount is
    // left unchanged.
    outCount = checked.Count;
    std::copy_n(checked.Data.begin(), checked.Count, outData);
    return true;
}

bool CMVM::VoiceOpen(std::uint8_t address, std::uint8_t parameter) {
    if (!Ready())
        return false;
    Error = NoError;
    // Unlike the frame requests there is no Flush here, so the answer is taken from whatever the
    // port delivers next.
    ++FrameId;
    const std::vector<std::uint8_t> frame = MakeVoiceOpenFrame(FrameId, address, parameter);
    for (std::uint8_t b : frame)
        if (!Port->PutByte(b))
            return Fail(SendFailed);
    // The checker's running sum starts from the request's last byte, its checksum.
    VoiceOpenAnswer answer(FrameId, address, parameter, frame.back());
    while (!answer.Done()) {
        std::uint8_t b = 0;
        if (!Port->GetByte(b))
            return Fail(NoRsAnswer);
        answer.Feed(b);
    }
    // The received id and the running sum are kept even when the answer is refused.
    ReceivedId = answer.ReceivedId();
    RunningSum = answer.RunningSum();
    // The checker's codes 7, 9 and 12 are the driver's NoEsc, BadChecksum and VoiceMismatch.
    return answer.Error() == 0 ? true : Fail(answer.Error());
}

bool CMVM::WaitMarker(std::uint8_t code) {
    VoiceMarkerScan scan(code);
    // The scan gives up with NoData after VoiceMarkerLimit bytes without the marker. The byte
    // after the marker is taken as the received frame id.
    for (int i = 0; i < VoiceMarkerLimit; ++i) {
        std::uint8_t b = 0;
        if (!Port->GetByte(b))
            return Fail(NoRsAnswer);
        if (scan.Feed(b)) {
            if (!Port->GetByte(ReceivedId))
                return Fail(NoRsAnswer);
            return true;
        }
    }
    return Fail(NoData);
}

bool CMVM::VoiceCommand(std::uint8_t code) {
    if (!Ready())
        return false;
    Error = NoError;
    ++FrameId;
    // A voice command is three bytes with no checksum, and its answer is found by scanning for ESC
    // followed by the code.
    const std::uint8_t frame[] = {FrameEsc, code, FrameId};
    for (std::uint8_t b : frame)
        if (!Port->PutByte(b))
            return Fail(SendFailed);
    return WaitMarker(code);
}

bool CMVM::VoiceClose() {
    return VoiceCommand(VoiceCode::Close);
}

bool CMVM::VoiceListen() {
    if (!Ready())
        return false;
    // Input queued before the command is dropped, so the scan for the listen marker sees only what
    // follows.
    Port->ClearBuffers();
    return VoiceCommand(VoiceCode::Listen);
}

bool CMVM::VoiceTalk() {
    return VoiceCommand(VoiceCode::Talk);
}

bool CMVM::VoiceWrite(const std::uint8_t* bytes, int count) {
    if (!Ready())
        return false;
    Error = NoError;
    // Having nothing to send counts as success, and Error is already cleared.
    if (!bytes || count <= 0)
        return true;
    const std::vector<std::uint8_t> escaped =
        EscapeVoiceAudio(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(count)));
    // The port's own verdict: a write that took fewer bytes is a failure.
    return SendBytes(escaped.data(), escaped.size());
}

int CMVM::VoiceAvailable() {
    // Only a missing port is refused here. An existing port is asked for its queue without the
    // open check that Ready makes.
    if (!Port) {
        Error = NotOpen;
        return 0;
    }
    return static_cast<int>(Port->InQueue());
}

bool CMVM::VoiceReadByte(std::uint8_t& byte) {
    if (!Ready())
        return false;
    if (!Port->GetByte(byte))
        return Fail(NoRsAnswer);
    return true;
}
