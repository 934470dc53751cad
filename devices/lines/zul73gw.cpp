/*
 * Carries CMD3 and CMD4 request frames to the gateway as single UDP datagrams and checks the
 * answers. Cmd3 and Cmd4 advance FrameId, build the frame with the frame helpers, pass it to
 * Exchange, and map the checked answer's fault to LastError. Exchange owns the socket traffic and
 * the Unanswered_ table. That table lasts across calls, so a later exchange can recognise and drop
 * an answer that arrives after its own frame gave up. Every failure path goes through Fail, so
 * LastError holds the code of the most recent frame. A trace line is written only when TraceStream
 * is non-zero.
 */
#include "devices/lines/zul73gw.h"

#include "devices/lines/zul73gw_frames.h"
#include "devices/lines/zul73gw_stop_polling.h"
#include "devices/lines/zul73gw_trace.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

// Both frame kinds start with ESC, the command code and the id, so the id sits at byte 2 in
// requests and answers alike.
constexpr int FrameIdOffset = 2; // of requests and answers alike

} // namespace

// Host is cut to MaxHostLength characters; no socket is opened here.
ZUL73GW::ZUL73GW(const std::string& host, int udpPort, const std::string& localInterface)
    : Host(host.substr(0, MaxHostLength)), UdpPort(udpPort), LocalInterface(localInterface) {}

std::string ZUL73GW::ErrorText(int code) {
    return NetworkLineErrorText(code, "Шлюз не открыт");
}

void ZUL73GW::TraceWrite() {
    WriteStreamTrace(TraceStream, TraceLine);
}

// Formatting is skipped when tracing is off, so a disabled trace costs only this check.
void ZUL73GW::Trace(const char* format, ...) {
    if (TraceStream == 0)
        return;
    va_list args;
    va_start(args, format);
    TraceLine = FormatTraceLine(format, args);
    va_end(args);
    TraceWrite();
}

// Returns false so that a caller can record the error and fail in one statement.
bool ZUL73GW::Fail(int code) {
    LastError = code;
    return false;
}

// The port must lie in 1..65535 before the existing socket is closed, so a rejected call leaves an
// already open socket untouched; local port 0 lets the system pick one.
bool ZUL73GW::Open() {
    if (Host.empty() || UdpPort <= 0 || UdpPort > 0xFFFF)
        return false;
    Close();
    return TUDP::Open(LocalInterface.c_str(), 0, Host.c_str(), static_cast<std::uint16_t>(UdpPort));
}

// A zero-wait Select only tests for a pending datagram; Flush then discards what is queued, so a
// stale answer cannot be taken as the answer to the next frame.
void ZUL73GW::Drain() {
    if (IsOpen() && Select(true, false, false, 0))
        Flush();
}

// An ESC-led answer counts as late only when its id differs from the current frame's and that id
// is still marked unanswered; an answer with an unmarked foreign id is returned to the caller,
// whose check then reports WrongId.
bool ZUL73GW::LateAnswer(const std::uint8_t* answer, int length, std::uint8_t id) const {
    return length > FrameIdOffset && answer[0] == FrameEsc && answer[FrameIdOffset] != id &&
           Unanswered_[answer[FrameIdOffset]];
}

bool ZUL73GW::Exchange(const std::uint8_t* frame, int length, std::uint8_t* answer, int size) {
    // Reset first, so a failure leaves no byte count from an earlier answer.
    Received = 0;
    if (!frame || length <= 0) {
        Trace("EXCH Нет данных для посылки");
        return Fail(NoData);
    }
    if (!IsOpen() && !Open())
        return Fail(NotOpen);
    Drain();
    if (!Send(frame, length)) {
        Trace("EXCH Ошибка Udp.Write outsize=%d", length);
        return Fail(SendFailed);
    }
    // Marked before waiting and cleared only by an answer with this id, so a time-out or a read
    // failure leaves the id marked for LateAnswer in later exchanges.
    const std::uint8_t id = length > FrameIdOffset ? frame[FrameIdOffset] : 0;
    Unanswered_[id] = true;
    SleepMilliseconds(1);
    const std::uint32_t sent = GetTickCount();
    for (;;) {
        // Each pass waits at most 1 ms for a datagram, then checks StopPolling and the elapsed
        // time, so a stop request ends the wait within one step.
        if (Select(true, false, false, 1)) {
            Received = static_cast<std::int32_t>(Available());
            if (Received == 0) {
                Trace("EXCH Ошибка Udp.ReadLength");
                return Fail(ReadFailed);
            }
            // A longer datagram is cut to the buffer size, and Received then counts only the bytes
            // taken.
            if (Received > size)
                Received = size;
            // On a failed read the queue is drained, so its rest cannot be mistaken for a later
            // answer.
            if (!Recv(answer, Received)) {
                Drain();
                Received = 0;
                Trace("EXCH Ошибка чтения Udp.Read");
                return Fail(ReadFailed);
            }
            // The answer of an earlier frame that timed out or failed, come late: never this frame's.
            if (!LateAnswer(answer, Received, id)) {
                if (Received > FrameIdOffset && answer[FrameIdOffset] == id)
                    Unanswered_[id] = false;
                LastError = NoError;
                Trace("EXCH OK");
                return true;
            }
            // The late answer is dropped and the wait goes on under the same deadline.
            Received = 0;
        }
        if (StopPolling.load() != 0)
            return Fail(Stopped);
        const std::uint32_t passed = TicksSince(sent);
        // Example: 100 ms after the send, each pass costs about 1 ms of Select plus a 10 ms sleep;
        // before 64 ms it costs only the 1 ms Select.
        if (passed > FastWatchMs)
            SleepMilliseconds(SlowStepMs);
        // Timeout is re-read on every pass, so lowering it from another thread shortens a wait
        // already running; a negative value counts as 0.
        if (passed > static_cast<std::uint32_t>(std::max(0, Timeout.load()))) {
            Trace("EXCH Закончился таймаут");
            return Fail(TimedOut);
        }
    }
}

bool ZUL73GW::Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
                   std::uint8_t& first, std::uint8_t& second) {
    // The id wraps from 255 to 0, because FrameId is one byte.
    ++FrameId;
    const auto frame = MakeCmd3Frame(FrameId, address, command, data, repeat);
    std::array<std::uint8_t, Cmd3AnswerSize> answer{};
    if (!Exchange(frame.data(), static_cast<int>(frame.size()), answer.data(),
                  static_cast<int>(answer.size())))
        return false;
    // The received length is not compared: a short answer leaves zeros.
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
    // Status faults arrive here without a trace line; FrameFaultCode turns the fault into a code
    // from 7 to 10.
    return Fail(FrameFaultCode(checked.Fault));
}

bool ZUL73GW::Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data,
                   int& outCount, std::uint8_t* outData) {
    // Checked before FrameId advances, so a refused request uses no frame id and sends nothing.
    if (count < 0 || count > static_cast<int>(Cmd4MaxData) || (count > 0 && !data))
        return Fail(TooMuchData);
    ++FrameId;
    const auto frame = MakeCmd4Frame(FrameId, address, command,
                                     std::span<const std::uint8_t>(data, static_cast<std::size_t>(count)));
    std::array<std::uint8_t, Cmd4AnswerBufferSize> answer{};
    if (!Exchange(frame.data(), static_cast<int>(frame.size()), answer.data(),
                  static_cast<int>(answer.size())))
        return false;
    // The last byte of a CMD4 request is its checksum.
    const std::uint8_t ks = frame.back();
    // Unlike Cmd3, the check sees only the bytes received, so the exact answer length can be
    // tested.
    const auto received = std::span<const std::uint8_t>(answer.data(), static_cast<std::size_t>(Received));
    const Cmd4Answer checked = CheckCmd4Answer(received, FrameId, ks);
    switch (checked.Fault) {
    case FrameFault::None:
        outCount = checked.Count;
        // After the check Count is at most 63, which fits the 64 bytes outData must hold.
        std::copy_n(checked.Data.begin(), checked.Count, outData);
        LastError = NoError;
        return true;
    case FrameFault::Esc:
        Trace("CMD4 Неправильный байт answer.esc=%d (вместо 27)", answer[0]);
        break;
    case FrameFault::Id:
        Trace("CMD4 Неправильный идентификатор команды answer.Id=%d (вместо ask.Id=%d)", answer[2], FrameId);
        break;
    case FrameFault::Length:
        Trace("CMD4 Ошибка длины Received=%d ожидали=%d", Received, answer[5] + 8);
        break;
    case FrameFault::Count:
    case FrameFault::Checksum:
        Trace("CMD4 Неправильная контрольная сумма ask.Ks=%d", ks);
        break;
    default:
        break;
    }
    return Fail(FrameFaultCode(checked.Fault));
}
