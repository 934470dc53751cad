/*
 * Carries out the converter's tunnel requests against the simulated line controller. Handle reads
 * the header and, per command, updates the shared port settings or feeds written bytes to the
 * engine. WriteLocked turns each engine output into a Pending entry with a due time. ArriveLocked
 * moves due entries into Input_, and ReadBytes polls in 1 ms waits until enough input arrived or
 * its deadline passed. Status builds the long answer with a result code and the input queue
 * length. Port_, Input_ and Pending_ are touched only under the shared lock, which ReadBytes
 * releases before each wait.
 */
#include "tests/support/device_simulator_net_tunnel.h"

#include "devices/lines/remote_com_frames.h"
#include "devices/transport/serial_device.h"

#include <algorithm>

namespace {

// Request fields start right after the tunnel header, so the first 32-bit argument is at Field and
// the next at Field + 4.
constexpr std::size_t Field = TunnelHeaderSize;
// A request that stops half-way for this long is dropped, as on the pseudo-terminal.
constexpr auto FrameGap = std::chrono::milliseconds(300);
// Result codes put into answers: 0 on success, 1 when the port is closed or a read fell short.
constexpr std::int32_t Done = 0;
constexpr std::int32_t NotDone = 1;

} // namespace

ConverterPort::ConverterPort(std::mutex& lock, LineControllerEngine& engine, SimConverterPort& port,
                             std::atomic<int>& answersSent)
    : Lock_(lock), Engine_(engine), Port_(port), AnswersSent_(answersSent) {}

void ConverterPort::Arrive() {
    std::lock_guard<std::mutex> lock(Lock_);
    ArriveLocked(Clock::now());
}

// Each chunk moved into the input counts once in AnswersSent_. An answer therefore counts when it
// becomes readable, not when the engine produced it.
void ConverterPort::ArriveLocked(Clock::time_point now) {
    while (!Pending_.empty() && Pending_.front().At <= now) {
        Input_ += Pending_.front().Bytes;
        Pending_.pop_front();
        ++AnswersSent_;
    }
}

void ConverterPort::WriteLocked(std::string_view bytes) {
    const auto now = Clock::now();
    // A frame left unfinished for more than FrameGap is dropped before the new bytes are fed. For
    // example, half a request followed 400 ms later by a fresh one starts a new frame.
    if (Engine_.InFrame() && now - LastByte_ > FrameGap)
        Engine_.ResetFrame();
    LastByte_ = now;
    for (char c : bytes) {
        for (SimOutput& out : Engine_.Feed(static_cast<std::uint8_t>(c), Port_.Dtr)) {
            // Each output falls due its delay after the later of now and the previous output's due
            // time, so outputs never overtake each other. Delays of 50 and 20 ms give due times
            // now+50 and now+70.
            const auto at = std::max(now, LastAt_) + std::chrono::milliseconds(out.DelayMs);
            LastAt_ = at;
            Pending_.push_back({at, std::move(out.Bytes)});
        }
    }
    // Outputs with no delay become readable before the request's answer is built.
    ArriveLocked(now);
}

std::string ConverterPort::ReadBytes(std::size_t count, int timeoutMs, const Wait& wait) {
    // A negative time-out is taken as 0, which returns whatever has already arrived.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(Lock_);
            const auto now = Clock::now();
            ArriveLocked(now);
            // Past the deadline, whatever has arrived is returned, possibly nothing. Bytes beyond
            // count stay queued for the next read.
            if (Input_.size() >= count || now >= deadline) {
                const std::size_t n = std::min(count, Input_.size());
                std::string bytes = Input_.substr(0, n);
                Input_.erase(0, n);
                return bytes;
            }
        }
        // The lock is released before waiting, so others can reach the shared state meanwhile. A
        // stopping simulator ends the read with an empty result.
        if (!wait(1))
            return {};
    }
}

std::string ConverterPort::Status(std::uint8_t command, std::uint16_t packet, std::int32_t result,
                                  std::string_view data) {
    // The header's length is the data size. The datagram has room for the status block plus the
    // data, which is copied in after TunnelStatusSize.
    std::string answer = MakeTunnelDatagram({command, packet, static_cast<std::uint16_t>(data.size())},
                                            TunnelStatusSize + data.size());
    TunnelPortState state;
    state.Result = result;
    {
        std::lock_guard<std::mutex> lock(Lock_);
        // InQueue reports bytes that have arrived but are not yet read, sampled under the lock.
        state.InQueue = static_cast<std::uint32_t>(Input_.size());
    }
    PutTunnelPortState(answer, state);
    std::copy(data.begin(), data.end(), answer.begin() + TunnelStatusSize);
    return answer;
}

std::string ConverterPort::Handle(std::string_view request, const Wait& wait) {
    TunnelHeader h;
    // A datagram without a readable header gets no answer at all.
    if (!ReadTunnelHeader(request, h))
        return {};
    const auto shortAnswer = [&](std::int32_t value) {
        std::string answer = MakeTunnelDatagram({h.Command, h.PacketNumber, 0}, TunnelShortSize);
        PutTunnelInt32(answer, Field, value);
        return answer;
    };
    bool open = false;
    {
        std::lock_guard<std::mutex> lock(Lock_);
        // The open flag is read once here, and the commands below go by this value.
        open = Port_.Open;
    }
    switch (h.Command) {
    case TunnelCommand::Open: {
        std::lock_guard<std::mutex> lock(Lock_);
        Port_.Open = true;
        Port_.Port = TunnelInt32(request, Field);
        Port_.BaudIndex = TunnelInt32(request, Field + 4);
        Port_.Parity = TunnelInt32(request, Field + 8);
        Port_.StopBits = TunnelInt32(request, Field + 12);
        Port_.InBuffer = TunnelInt32(request, Field + 16);
        Port_.OutBuffer = TunnelInt32(request, Field + 20);
        // Opening discards unread input and any half-fed frame, so a reopened port starts empty.
        // Pending outputs are kept.
        Input_.clear();
        Engine_.ResetFrame();
        return shortAnswer(Done);
    }
    case TunnelCommand::Close: {
        std::lock_guard<std::mutex> lock(Lock_);
        Port_.Open = false;
        return shortAnswer(Done);
    }
    case TunnelCommand::SetTimeout: {
        std::lock_guard<std::mutex> lock(Lock_);
        if (!open)
            return shortAnswer(NotDone);
        Port_.TimeoutMs = TunnelInt32(request, Field);
        return shortAnswer(Done);
    }
    case TunnelCommand::ModemStatus:
        // Modem status always answers 0, whether the port is open or not.
        return shortAnswer(0);
    case TunnelCommand::Escape: {
        std::lock_guard<std::mutex> lock(Lock_);
        if (!open)
            return shortAnswer(NotDone);
        switch (TunnelInt32(request, Field)) {
        case SerialEscape::SetDtr:
            Port_.Dtr = true;
            break;
        case SerialEscape::ClrDtr:
            Port_.Dtr = false;
            break;
        case SerialEscape::SetRts:
            Port_.Rts = true;
            break;
        case SerialEscape::ClrRts:
            Port_.Rts = false;
            break;
        default:
            return shortAnswer(NotDone);
        }
        return shortAnswer(Done);
    }
    case TunnelCommand::LineStatus:
        // Due bytes are let in first, so InQueue counts them.
        Arrive();
        return Status(h.Command, h.PacketNumber, open ? Done : NotDone, {});
    case TunnelCommand::Purge: {
        std::lock_guard<std::mutex> lock(Lock_);
        if (!open)
            return shortAnswer(NotDone);
        ArriveLocked(Clock::now());
        if (TunnelInt32(request, Field) & static_cast<std::int32_t>(SerialPurge::RxClear))
            Input_.clear();
        return shortAnswer(Done);
    }
    case TunnelCommand::Write: {
        // The datagram must be exactly the header plus Length bytes, with at least one byte.
        // Anything else gets no answer.
        if (request.size() != Field + h.Length || h.Length == 0)
            return {};
        if (!open)
            return Status(h.Command, h.PacketNumber, NotDone, {});
        {
            std::lock_guard<std::mutex> lock(Lock_);
            WriteLocked(request.substr(Field));
        }
        return Status(h.Command, h.PacketNumber, Done, {});
    }
    case TunnelCommand::Read: {
        // A zero-length read or one over TunnelMaxData gets no answer.
        if (h.Length == 0 || h.Length > TunnelMaxData)
            return {};
        if (!open)
            return Status(h.Command, h.PacketNumber, NotDone, std::string(h.Length, '\0'));
        int timeout = 0;
        {
            std::lock_guard<std::mutex> lock(Lock_);
            // The read time-out is the workstation's constant plus one millisecond per requested
            // byte. With the default 100 ms and 10 bytes, that is 110 ms.
            timeout = Port_.TimeoutMs + h.Length;
        }
        std::string bytes = ReadBytes(h.Length, timeout, wait);
        const std::int32_t result = bytes.size() == h.Length ? Done : NotDone;
        // Answer data is always Length bytes, padded with zeros when the read fell short. The
        // result code tells the two cases apart.
        bytes.resize(h.Length, '\0');
        return Status(h.Command, h.PacketNumber, result, bytes);
    }
    case TunnelCommand::Transact: {
        const std::int32_t answerLength = TunnelInt32(request, Field);
        // The transaction head holds the expected answer length at Field, the read time-out at
        // Field + 4 and a purge flag at Field + 12. The bytes to write follow the head.
        if (request.size() != TunnelTransactHeadSize + h.Length || answerLength <= 0 ||
            answerLength > TunnelMaxData)
            return {};
        const auto m = static_cast<std::size_t>(answerLength);
        if (!open)
            return Status(h.Command, h.PacketNumber, NotDone, std::string(m, '\0'));
        {
            std::lock_guard<std::mutex> lock(Lock_);
            ArriveLocked(Clock::now());
            // A non-zero purge flag drops old input after due bytes were let in, so the read sees
            // only what follows this write.
            if (TunnelInt32(request, Field + 12) != 0)
                Input_.clear();
            WriteLocked(request.substr(TunnelTransactHeadSize));
        }
        // The read waits outside the lock, with the time-out given in the request rather than the
        // port's constant.
        std::string bytes = ReadBytes(m, TunnelInt32(request, Field + 4), wait);
        const std::int32_t result = bytes.size() == m ? Done : NotDone;
        bytes.resize(m, '\0');
        return Status(h.Command, h.PacketNumber, result, bytes);
    }
    case TunnelCommand::GetVolume:
    case TunnelCommand::SetVolume: {
        std::lock_guard<std::mutex> lock(Lock_);
        if (h.Command == TunnelCommand::SetVolume) {
            Port_.Mic = TunnelInt16(request, Field);
            Port_.Aux = TunnelInt16(request, Field + 2);
        }
        std::string answer = MakeTunnelDatagram({h.Command, h.PacketNumber, 0}, TunnelShortSize);
        // Both get and set answer with the current volumes, so a set echoes what it stored.
        PutTunnelInt16(answer, Field, Port_.Mic);
        PutTunnelInt16(answer, Field + 2, Port_.Aux);
        return answer;
    }
    case TunnelCommand::Record: {
        std::lock_guard<std::mutex> lock(Lock_);
        // Any payload turns recording on, and an empty one turns it off.
        Port_.Recording = h.Length != 0;
        return MakeTunnelDatagram({h.Command, h.PacketNumber, 0}, TunnelHeaderSize);
    }
    default:
        return {};
    }
}
