/*
 * Runs the COM operations over the UDP tunnel. Each operation builds a datagram with Request,
 * fills its int32 fields after the header and passes it to Exchange. Exchange stamps the next
 * packet number, sends the datagram once and waits for an answer whose command and number match.
 * Answers that carry the port state go through TakePortState, which sets Failed, ErrorWord and
 * Status. Answers that hold only a result go through ResultExchange. Most operations fail at once
 * while TunnelOpen is false. Only a confirmed open sets it; a confirmed close or the destructor
 * clears it.
 */
#include "devices/lines/remote_com.h"

#include "devices/lines/remote_com_frames.h"
#include "devices/lines/zul73gw_stop_polling.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <vector>

namespace {

// The fields of every command start right after the 5-byte header.
constexpr std::size_t FieldOffset = TunnelHeaderSize;

// A port out of 1..65535 becomes 0, e.g. 70000 gives 0.
std::uint16_t PortOf(int port) {
    return port > 0 && port <= 0xFFFF ? static_cast<std::uint16_t>(port) : 0;
}

// The packet number is left 0 here; Exchange stamps the real one just before sending.
std::string Request(std::uint8_t command, std::size_t size, std::uint16_t length = 0) {
    return MakeTunnelDatagram({command, 0, length}, size);
}

} // namespace

TRemoteCOM::TRemoteCOM(const std::string& host, int udpPort, const std::string& localInterface)
    : Host(host.substr(0, MaxHostLength)), UdpPort(udpPort), LocalInterface(localInterface) {
    OpenSocket();
}

TRemoteCOM::~TRemoteCOM() {
    // The converter is told, but its answer is not awaited: nobody is left to read it.
    if (TunnelOpen) {
        std::string request = Request(TunnelCommand::Close, TunnelHeaderSize);
        std::string answer;
        // With 0 attempts Exchange sends the datagram and returns false at once, because the wait
        // loop never runs.
        Exchange(request, answer, TunnelShortSize, 0);
        TunnelOpen = false;
    }
    Udp.Close();
}

bool TRemoteCOM::OpenSocket() {
    Udp.Close();
    return Udp.Open(LocalInterface.c_str(), 0, Host.c_str(), PortOf(UdpPort));
}

void TRemoteCOM::DropDatagram(std::size_t size) {
    // MSG_TRUNC drops the whole datagram even when the buffer is smaller, and MSG_DONTWAIT keeps
    // the call from blocking when nothing is pending.
    std::vector<char> scrap(size == 0 ? 1 : size);
    (void)::recv(Udp.Socket, scrap.data(), scrap.size(), MSG_TRUNC | MSG_DONTWAIT);
}

bool TRemoteCOM::Exchange(std::string& request, std::string& answer, int answerSize, int attempts) {
    Trace("PGD out=%d in=%d", static_cast<int>(request.size()), answerSize);
    // The number wraps from 65535 to 0 as a uint16.
    const std::uint16_t number = PacketNumber++;
    SetTunnelPacketNumber(request, number);
    // Byte 0 of the request is its command, kept to match the answer.
    const auto command = static_cast<std::uint8_t>(request[0]);
    // The answer is sized up front so Recv can fill answerSize bytes; it stays zero-filled when
    // nothing arrives.
    answer.assign(static_cast<std::size_t>(answerSize), '\0');
    // The request is sent only once; further attempts only wait again. A failed send falls through
    // to the final trace and false.
    if (Udp.Send(request.data(), static_cast<int>(request.size()))) {
        int left = attempts;
        // Polling is being stopped: no attempt waits any more.
        while (left > 0 && StopPolling.load() == 0) {
            --left;
            // Each attempt has its own AnswerWaitMs window, so by default a silent converter costs
            // 4 x 1500 = 6000 ms.
            const std::uint32_t start = GetTickCount();
            bool nextAttempt = false;
            while (!nextAttempt) {
                if (StopPolling.load() != 0)
                    break;
                // A negative AnswerWaitMs counts as 0, so every attempt times out at once.
                if (TicksSince(start) >= static_cast<std::uint32_t>(std::max(0, AnswerWaitMs))) {
                    Trace("PGD Att=%d", left);
                    break;
                }
                // When nothing is readable it sleeps 1 ms, then checks the stop flag and the
                // deadline again.
                if (!Udp.Select(true, false, false, 1)) {
                    SleepMilliseconds(1);
                    continue;
                }
                const std::uint32_t waiting = Udp.Available();
                // A Short answer ends the whole request, with no further attempt.
                switch (CheckTunnelAnswerSize(waiting, answer.size())) {
                case TunnelAnswerCheck::NoAnswer:
                    // An empty datagram or a pending socket error keeps the socket readable: take it away.
                    DropDatagram(waiting);
                    continue;
                case TunnelAnswerCheck::Short:
                    Trace("PGD Read=%u", waiting);
                    DropDatagram(waiting);
                    Trace("PGD Udp.Error=%d Udp.WSAError=%d)", Udp.Error, Udp.SocketError);
                    return false;
                default:
                    break;
                }
                if (!Udp.Recv(answer.data(), answerSize)) {
                    Trace("PGD Not read l=%d", answerSize);
                    Trace("PGD UdpErr=%d UdpBytes=%d WSAerr=%ld", Udp.Error, Udp.LastCount,
                          static_cast<long>(Udp.SocketError));
                    Trace("PGD Udp.Error=%d Udp.WSAError=%d)", Udp.Error, Udp.SocketError);
                    return false;
                }
                TunnelHeader header;
                ReadTunnelHeader(answer, header);
                // A wrong command or packet number uses up one attempt and opens a new wait window
                // without resending. With 4 attempts, three stale answers followed by the right
                // one still succeed.
                switch (CheckTunnelAnswer(answer, command, number)) {
                case TunnelAnswerCheck::WrongCommand:
                    Trace("PGD Wrong cmd=%d (waiting %d)", header.Command, command);
                    nextAttempt = true;
                    break;
                case TunnelAnswerCheck::WrongPacket:
                    Trace("PGD Wrong PacketNum=%d (waiting %d)", header.PacketNumber, number);
                    nextAttempt = true;
                    break;
                default:
                    Trace("PGD OK");
                    return true;
                }
            }
        }
    }
    // Reached on a failed send, when every attempt timed out, or when polling is being stopped.
    Trace("PGD Udp.Error=%d Udp.WSAError=%d)", Udp.Error, Udp.SocketError);
    return false;
}

bool TRemoteCOM::ResultExchange(std::string& request) {
    std::string answer;
    // The result is the int32 at offset 5; a missing or short answer already fails in Exchange.
    return Exchange(request, answer, TunnelShortSize) && TunnelInt32(answer, FieldOffset) == 0;
}

bool TRemoteCOM::IsOpen() {
    return TunnelOpen;
}

bool TRemoteCOM::Open() {
    // The socket is reopened only when it is not open.
    if (!Udp.IsOpen() && !OpenSocket())
        return false;
    // The result of closing the old tunnel is ignored; the open goes ahead either way.
    if (TunnelOpen)
        Close();
    std::string request = Request(TunnelCommand::Open, TunnelOpenSize);
    // The six int32 settings sit at offsets 5, 9, 13, 17, 21 and 25; the last ends at 29, which is
    // TunnelOpenSize.
    const std::int32_t settings[] = {Port, BaudIndex, Parity, StopBits, InBufferSize, OutBufferSize};
    for (std::size_t i = 0; i < std::size(settings); ++i)
        PutTunnelInt32(request, FieldOffset + 4 * i, settings[i]);
    TunnelOpen = ResultExchange(request);
    return TunnelOpen;
}

bool TRemoteCOM::Close() {
    if (!TunnelOpen)
        return true;
    std::string request = Request(TunnelCommand::Close, TunnelHeaderSize);
    // When the close is not confirmed, TunnelOpen stays true.
    if (!ResultExchange(request))
        return false;
    TunnelOpen = false;
    return true;
}

bool TRemoteCOM::SetTimeout(int ms) {
    if (!TunnelOpen)
        return false;
    std::string request = Request(TunnelCommand::SetTimeout, TunnelShortSize);
    PutTunnelInt32(request, FieldOffset, ms);
    // A converter that refuses the time-out has not taken it.
    if (!ResultExchange(request))
        return false;
    Timeout = ms;
    return true;
}

bool TRemoteCOM::TakePortState(const std::string& answer) {
    const TunnelPortState state = ReadTunnelPortState(answer);
    // ErrorWord and Status are taken even when the result is nonzero.
    Failed = state.Result != 0;
    ErrorWord = state.ErrorWord;
    Status.Flags = state.StatusFlags;
    Status.InQueue = state.InQueue;
    Status.OutQueue = state.OutQueue;
    return !Failed;
}

bool TRemoteCOM::Write(const void* buffer, int count) {
    // The counters are reset and Failed is set first, so every early return reports a failure with
    // zero counts.
    BytesWritten = 0;
    BytesRead = 0;
    Failed = true;
    if (!buffer || count <= 0 || !TunnelOpen || count > TunnelMaxData)
        return false;
    const auto n = static_cast<std::size_t>(count);
    // The header length field carries the byte count; the datagram is 5 + n bytes.
    std::string request = Request(TunnelCommand::Write, TunnelHeaderSize + n, static_cast<std::uint16_t>(n));
    std::memcpy(request.data() + TunnelHeaderSize, buffer, n);
    std::string answer;
    if (!Exchange(request, answer, TunnelStatusSize))
        return false;
    if (!TakePortState(answer))
        return false;
    BytesWritten = static_cast<std::uint32_t>(n);
    return true;
}

bool TRemoteCOM::Read(void* buffer, int count) {
    BytesWritten = 0;
    BytesRead = 0;
    Failed = true;
    if (!buffer || count <= 0 || !TunnelOpen || count > TunnelMaxData)
        return false;
    const auto n = static_cast<std::size_t>(count);
    // The request is only the header, with the wanted count in its length field. The data follows
    // the port state in the answer: for count 10 the answer is 35 bytes and the data sits at
    // 25..34.
    std::string request = Request(TunnelCommand::Read, TunnelHeaderSize, static_cast<std::uint16_t>(n));
    std::string answer;
    if (!Exchange(request, answer, TunnelStatusSize + count))
        return false;
    if (!TakePortState(answer))
        return false;
    std::memcpy(buffer, answer.data() + TunnelStatusSize, n);
    BytesRead = static_cast<std::uint32_t>(n);
    return true;
}

bool TRemoteCOM::Transact(const void* request, int requestLength, void* answer, int answerLength,
                          int timeoutMs, bool purge) {
    BytesWritten = 0;
    BytesRead = 0;
    Failed = true;
    if (!request || !answer || requestLength <= 0 || answerLength <= 0 || !TunnelOpen ||
        requestLength > TunnelMaxData || answerLength > TunnelMaxData)
        return false;
    const auto n = static_cast<std::size_t>(requestLength);
    // Layout: answerLength at 5, timeout at 9, purge flag at 17, request bytes from 25. The int32s
    // at 13 and 21 stay 0, since MakeTunnelDatagram zero-fills them.
    std::string datagram =
        Request(TunnelCommand::Transact, TunnelTransactHeadSize + n, static_cast<std::uint16_t>(n));
    PutTunnelInt32(datagram, FieldOffset, answerLength);
    PutTunnelInt32(datagram, FieldOffset + 4, timeoutMs);
    PutTunnelInt32(datagram, FieldOffset + 12, purge ? 1 : 0);
    std::memcpy(datagram.data() + TunnelTransactHeadSize, request, n);
    std::string reply;
    if (!Exchange(datagram, reply, TunnelStatusSize + answerLength))
        return false;
    if (!TakePortState(reply))
        return false;
    std::memcpy(answer, reply.data() + TunnelStatusSize, static_cast<std::size_t>(answerLength));
    // The counts are set only when the whole exchange succeeded.
    BytesWritten = static_cast<std::uint32_t>(n);
    BytesRead = static_cast<std::uint32_t>(answerLength);
    return true;
}

bool TRemoteCOM::PutByte(std::uint8_t byte) {
    return Write(&byte, 1);
}

bool TRemoteCOM::GetByte(std::uint8_t& byte) {
    return Read(&byte, 1);
}

bool TRemoteCOM::GetDataByte(std::uint8_t& byte) {
    return Read(&byte, 1);
}

std::uint8_t TRemoteCOM::GetByteValue() {
    std::uint8_t byte = 0;
    // A failed read also returns 0, so a caller must check Failed to tell it from a byte of value
    // 0.
    return Read(&byte, 1) ? byte : 0;
}

bool TRemoteCOM::PutByteValue(std::uint8_t byte) {
    return Write(&byte, 1);
}

bool TRemoteCOM::EscapeFunction(std::uint32_t code) {
    if (!TunnelOpen)
        return false;
    std::string request = Request(TunnelCommand::Escape, TunnelShortSize);
    PutTunnelInt32(request, FieldOffset, static_cast<std::int32_t>(code));
    return ResultExchange(request);
}

bool TRemoteCOM::Purge(std::uint32_t flags) {
    if (!TunnelOpen)
        return false;
    std::string request = Request(TunnelCommand::Purge, TunnelShortSize);
    PutTunnelInt32(request, FieldOffset, static_cast<std::int32_t>(flags));
    return ResultExchange(request);
}

std::uint32_t TRemoteCOM::ModemStatus() {
    if (TunnelOpen) {
        std::string request = Request(TunnelCommand::ModemStatus, TunnelHeaderSize);
        std::string answer;
        // The answer is not read; the result is 0 whether or not the exchange worked.
        Exchange(request, answer, TunnelShortSize);
    }
    return 0;
}

void TRemoteCOM::UpdateErrors() {
    if (!TunnelOpen)
        return;
    // ErrorWord and Status are preset so that a failed query leaves all-ones and zeros, never the
    // old values; Failed is not touched.
    ErrorWord = 0xFFFFFFFFu;
    Status = {};
    std::string request = Request(TunnelCommand::LineStatus, TunnelHeaderSize);
    std::string answer;
    if (!Exchange(request, answer, TunnelStatusSize))
        return;
    const TunnelPortState state = ReadTunnelPortState(answer);
    if (state.Result != 0)
        return;
    ErrorWord = state.ErrorWord;
    Status.Flags = state.StatusFlags;
    Status.InQueue = state.InQueue;
    Status.OutQueue = state.OutQueue;
}

bool TRemoteCOM::GetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    if (!TunnelOpen)
        return false;
    std::string request = Request(TunnelCommand::GetVolume, TunnelHeaderSize);
    std::string answer;
    if (!Exchange(request, answer, TunnelShortSize))
        return false;
    // The two int16 values are at offsets 5 and 7.
    mic = TunnelInt16(answer, FieldOffset);
    aux = TunnelInt16(answer, FieldOffset + 2);
    return true;
}

bool TRemoteCOM::SetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    if (!TunnelOpen)
        return false;
    std::string request = Request(TunnelCommand::SetVolume, TunnelShortSize);
    PutTunnelInt16(request, FieldOffset, mic);
    PutTunnelInt16(request, FieldOffset + 2, aux);
    std::string answer;
    if (!Exchange(request, answer, TunnelShortSize))
        return false;
    // mic and aux are overwritten with the values in the converter's answer.
    mic = TunnelInt16(answer, FieldOffset);
    aux = TunnelInt16(answer, FieldOffset + 2);
    return true;
}

std::uint16_t TRemoteCOM::RemoteRecord(bool on) {
    if (!TunnelOpen)
        return RecordFailed;
    // The on flag travels in the header length field. The answer is only a header, whose length
    // field holds the result. It uses RecordAttempts, so by default a silent converter costs up to
    // 10 x 1500 ms.
    std::string request = Request(TunnelCommand::Record, TunnelHeaderSize, on ? 1 : 0);
    std::string answer;
    if (!Exchange(request, answer, TunnelHeaderSize, RecordAttempts))
        return RecordFailed;
    TunnelHeader header;
    ReadTunnelHeader(answer, header);
    return header.Length;
}
