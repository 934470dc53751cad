#include "tests/support/device_simulator_net.h"

#include "tests/support/device_simulator_net_text.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Poll timeout in milliseconds. It bounds how long a loop takes to see Stop_; the gateway and head
// loops wait four times as long, 20 ms.
constexpr int PollMs = 5;
// A frame that stops half-way for this long is dropped, as on the pseudo-terminal.
constexpr auto FrameGap = std::chrono::milliseconds(300);
// Longest text a gateway client may leave pending without a newline before it is thrown away.
constexpr std::size_t MaxTextLine = 1024;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Reads back the port a socket is bound to, which is how a requested port 0 becomes the real one;
// 0 if getsockname fails.
std::uint16_t BoundPort(int s) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        return 0;
    return ntohs(a.sin_port);
}

int BoundSocket(int type, std::uint16_t port) {
    // Non-blocking so receive calls never hang the worker loop, and close-on-exec so child
    // processes do not inherit the socket.
    const int s = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("simulator socket");
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = Loopback(port);
    // On failure the socket is closed here, since the caller never gets the descriptor.
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        throw std::runtime_error("simulator: cannot bind 127.0.0.1 port " + std::to_string(port));
    }
    return s;
}

std::optional<std::string> ReceiveDatagram(int s, sockaddr_in& from) {
    // 65536 bytes holds any UDP payload, so a datagram is never cut; the string is then shrunk to
    // the received length.
    std::string buffer(65536, '\0');
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(s, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    // Any error, including EAGAIN when nothing is queued, yields no datagram and the caller just
    // polls again.
    if (n < 0)
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// Send errors are ignored, so the answer behaves like a datagram lost on the way.
void SendDatagram(int s, const sockaddr_in& to, const std::string& bytes) {
    ::sendto(s, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

} // namespace

NetDeviceSimulator::NetDeviceSimulator(NetSimOptions options, SimLineController state)
    : Options_(options), State_(std::move(state)) {
    // Everything that can throw runs inside this try, so sockets bound before the failure are
    // closed in the catch; the destructor does not run for an object whose constructor threw.
    try {
        switch (Options_.Link) {
        case SimLink::Converter:
            UdpSockets_.push_back(BoundSocket(SOCK_DGRAM, Options_.Port));
            Converter_ = std::make_unique<ConverterPort>(Lock_, Engine_, Net_.Converter, AnswersSent_);
            break;
        case SimLink::Gateway:
            // At least one line is served even when GatewayLines is 0 or negative. With Port 5000
            // and three lines the ports are 5000, 5001 and 5002, while Port 0 gives each line its
            // own free port.
            for (int line = 0; line < std::max(1, Options_.GatewayLines); ++line) {
                const auto port = static_cast<std::uint16_t>(Options_.Port == 0 ? 0 : Options_.Port + line);
                UdpSockets_.push_back(BoundSocket(SOCK_DGRAM, port));
            }
            Listener_ = BoundSocket(SOCK_STREAM, Options_.TextPort);
            // RunGateway serves one text client at a time; the backlog only queues connections
            // until they are accepted.
            if (::listen(Listener_, 4) != 0)
                throw std::runtime_error("simulator listen");
            // Holds the bound port, so a requested 0 reports the port actually chosen.
            TextPort_ = BoundPort(Listener_);
            break;
        case SimLink::Head:
            Pty_ = std::make_unique<PtyPair>();
            // The head serves one fixed devices' line, set once here; the gateway sets the line
            // per datagram instead.
            Frames_.SetLine(Options_.HeadLine);
            break;
        case SimLink::Pty:
            throw std::runtime_error("simulator: the pseudo-terminal side is DeviceSimulator");
        }
    } catch (...) {
        for (int s : UdpSockets_)
            ::close(s);
        if (Listener_ >= 0)
            ::close(Listener_);
        throw;
    }
    // Read back after every bind succeeded, with the same index as UdpSockets_, so UdpPort(line)
    // gives the real port even for port 0.
    for (int s : UdpSockets_)
        UdpPorts_.push_back(BoundPort(s));
    // The thread starts last, once every member it touches is set up.
    switch (Options_.Link) {
    case SimLink::Converter:
        Thread_ = std::thread([this] { RunConverter(); });
        break;
    case SimLink::Gateway:
        Thread_ = std::thread([this] { RunGateway(); });
        break;
    // Only Head reaches here, since Pty already threw above.
    default:
        Thread_ = std::thread([this] { RunHead(); });
        break;
    }
}

NetDeviceSimulator::~NetDeviceSimulator() {
    // Stop joins the worker before the sockets it polls are closed.
    Stop();
    for (int s : UdpSockets_)
        ::close(s);
    if (Listener_ >= 0)
        ::close(Listener_);
}

void NetDeviceSimulator::Stop() {
    {
        // Stop_ is set under StopLock_ so a thread between checking the predicate and waiting in
        // SleepUnlessStopped cannot miss the notify.
        std::lock_guard<std::mutex> lock(StopLock_);
        Stop_ = true;
    }
    StopSignal_.notify_all();
    // Guards a second call, such as Stop followed by the destructor.
    if (Thread_.joinable())
        Thread_.join();
}

// A line outside the bound sockets, negative included, yields 0.
std::uint16_t NetDeviceSimulator::UdpPort(int line) const {
    return line >= 0 && static_cast<std::size_t>(line) < UdpPorts_.size()
               ? UdpPorts_[static_cast<std::size_t>(line)]
               : 0;
}

const std::string& NetDeviceSimulator::SlavePath() const {
    // A static empty string keeps the returned reference valid when there is no pseudo-terminal.
    static const std::string none;
    return Pty_ ? Pty_->SlavePath() : none;
}

// A copy taken under Lock_, so the caller can inspect it while the worker keeps changing State_.
SimLineController NetDeviceSimulator::Snapshot() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return State_;
}

SimNetState NetDeviceSimulator::NetSnapshot() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Net_;
}

void NetDeviceSimulator::SetNetFault(NetFault fault, int count, int delayMs, std::uint8_t command) {
    std::lock_guard<std::mutex> lock(Lock_);
    Net_.Fault = fault;
    Net_.FaultCount = count;
    Net_.FaultDelayMs = delayMs;
    Net_.FaultCommand = command;
}

std::vector<std::string> NetDeviceSimulator::Requests() const {
    std::lock_guard<std::mutex> lock(Lock_);
    // The converter's requests are logged by Engine_, the gateway's and head's by Frames_.
    return Options_.Link == SimLink::Converter ? Engine_.Requests : Frames_.Requests();
}

void NetDeviceSimulator::ClearRequests() {
    std::lock_guard<std::mutex> lock(Lock_);
    // Both logs are cleared whatever the link.
    Engine_.Requests.clear();
    Frames_.Requests().clear();
}

// Polls AnswersSent_ every 2 ms. It returns true at once if count is already reached, and false
// once timeoutMs has passed.
bool NetDeviceSimulator::WaitForAnswers(int count, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (AnswersSent_.load() < count) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool NetDeviceSimulator::SleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> lock(StopLock_);
    // True when the full time passed, false as soon as Stop_ is set, so callers drop the rest of
    // their work. The predicate also covers spurious wakeups and a stop set before the wait.
    return !StopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Stop_.load(); });
}

void NetDeviceSimulator::SendAnswer(int socket, const sockaddr_in& to, std::string answer, bool tunnel) {
    // An empty answer is not sent and takes no fault from the count.
    if (answer.empty())
        return;
    NetFault fault = NetFault::None;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(Lock_);
        // Taken under Lock_ because tests set faults from another thread. The tunnel passes the
        // answer's first byte so a fault limited to one command can match; frame answers pass 0.
        fault = Net_.TakeFault(tunnel ? static_cast<std::uint8_t>(answer[0]) : 0);
        delay = Net_.FaultDelayMs;
    }
    switch (fault) {
    case NetFault::Lost:
        return;
    case NetFault::Late:
        // If Stop comes during the delay, the answer is dropped.
        if (!SleepUnlessStopped(delay))
            return;
        break;
    case NetFault::Garbled:
        // Tunnel answers get bit 0x40 of their first byte flipped; frame answers get their last
        // byte, the checksum, raised by one.
        if (tunnel)
            answer[0] = static_cast<char>(answer[0] ^ 0x40);
        else
            answer.back() = static_cast<char>(answer.back() + 1);
        break;
    case NetFault::Short:
        // Tunnel answers keep only their first three bytes; frame answers lose their last byte.
        if (tunnel)
            answer.resize(3);
        else
            answer.pop_back();
        break;
    case NetFault::Stale: {
        // An extra copy, marked as the previous answer, goes out before the real answer sent
        // below.
        std::string stale = answer;
        if (tunnel) {
            // The previous packet number, little-endian at offset 1.
            const auto number = static_cast<std::uint16_t>(static_cast<std::uint8_t>(answer[1]) |
                                                           static_cast<std::uint8_t>(answer[2]) << 8);
            // Wraps at 16 bits: number 0x0100 gives 0x00FF, stored as bytes FF 00; number 0 gives
            // 0xFFFF.
            const auto previous = static_cast<std::uint16_t>(number - 1);
            stale[1] = static_cast<char>(previous & 0xFF);
            stale[2] = static_cast<char>(previous >> 8);
        } else if (stale.size() > 2) {
            // In a frame answer byte 2 is the request's id, so the copy carries the id one below.
            stale[2] = static_cast<char>(stale[2] - 1);
        }
        SendDatagram(socket, to, stale);
        break;
    }
    case NetFault::None:
        break;
    }
    SendDatagram(socket, to, answer);
}

void NetDeviceSimulator::RunConverter() {
    const int s = UdpSockets_.front();
    // Delays inside the converter port end early on Stop, like the other loops' delays.
    const ConverterPort::Wait wait = [this](int ms) { return SleepUnlessStopped(ms); };
    while (!Stop_) {
        pollfd p{s, POLLIN, 0};
        const int ready = ::poll(&p, 1, PollMs);
        // Called on every pass, timeouts included, so the converter port gets a call at least
        // about every PollMs.
        Converter_->Arrive();
        // EINTR just repeats the loop; any other poll error ends the thread.
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0 || !(p.revents & POLLIN))
            continue;
        sockaddr_in from{};
        const auto request = ReceiveDatagram(s, from);
        if (!request)
            continue;
        ++Datagrams_;
        SendAnswer(s, from, Converter_->Handle(*request, wait), true);
    }
}

// Answers each complete line through GatewayTextReply. It closes the client and sets it to -1 on
// end of stream, on a hard error, or when a reply asks for it.
void NetDeviceSimulator::ServeText(int& client, std::string& pending) {
    char buffer[512];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    // n == 0 is the peer's orderly close.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        ::close(client);
        client = -1;
        return;
    }
    // EAGAIN, EWOULDBLOCK or EINTR: nothing to read yet, so the connection stays.
    if (n < 0)
        return;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    // The client check stops further lines from being answered once a reply closed the connection.
    while (client >= 0 && (end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        // Lines may end in CRLF or LF; the CR is dropped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool close = false;
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(Lock_);
            // Built under Lock_ because tests can change Net_.Gateway through ChangeNet.
            reply = GatewayTextReply(Net_.Gateway, UdpPorts_, line, close);
        }
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        if (close) {
            ::close(client);
            client = -1;
        }
    }
    // A partial line longer than MaxTextLine is dropped whole; 1500 bytes with no newline are
    // discarded and reading starts afresh.
    if (pending.size() > MaxTextLine)
        pending.clear();
}

void NetDeviceSimulator::RunGateway() {
    int client = -1;
    std::string pending;
    while (!Stop_) {
        // Poll slots: the UDP line sockets at 0..n-1, the listener at n, and the client at n+1
        // when there is one. The checks below rely on this order.
        std::vector<pollfd> polls;
        for (int s : UdpSockets_)
            polls.push_back({s, POLLIN, 0});
        polls.push_back({Listener_, POLLIN, 0});
        if (client >= 0)
            polls.push_back({client, POLLIN, 0});
        const int ready = ::poll(polls.data(), polls.size(), PollMs * 4);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        // The socket index is the devices' line number.
        for (std::size_t line = 0; line < UdpSockets_.size(); ++line) {
            if (!(polls[line].revents & POLLIN))
                continue;
            sockaddr_in from{};
            const auto request = ReceiveDatagram(UdpSockets_[line], from);
            if (!request)
                continue;
            ++Datagrams_;
            std::vector<SimOutput> answers;
            {
                std::lock_guard<std::mutex> lock(Lock_);
                // One Frames_ serves every line, so the line is set per datagram. Resetting before
                // and after makes each datagram a whole frame, so a half frame never carries into
                // the next one.
                Frames_.SetLine(static_cast<std::uint8_t>(line));
                Frames_.ResetFrame();
                for (char c : *request)
                    for (SimOutput& out : Frames_.Feed(static_cast<std::uint8_t>(c)))
                        answers.push_back(std::move(out));
                Frames_.ResetFrame();
            }
            // Sent after the lock is released, so delays do not block tests reading state; a Stop
            // during a delay drops the remaining answers.
            for (SimOutput& out : answers) {
                if (out.DelayMs > 0 && !SleepUnlessStopped(out.DelayMs))
                    break;
                SendAnswer(UdpSockets_[line], from, std::move(out.Bytes), false);
                // Counted even when a fault keeps the answer from being sent.
                ++AnswersSent_;
            }
        }
        if (polls[UdpSockets_.size()].revents & POLLIN) {
            // A new connection replaces the current client, whose unread text is dropped with
            // pending.
            const int accepted = ::accept4(Listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (accepted >= 0) {
                if (client >= 0)
                    ::close(client);
                client = accepted;
                pending.clear();
                bool greeting = false;
                {
                    std::lock_guard<std::mutex> lock(Lock_);
                    greeting = Net_.Gateway.Greeting;
                }
                if (greeting)
                    ::send(client, GatewayGreeting.data(), GatewayGreeting.size(), MSG_NOSIGNAL);
            }
        }
        // POLLHUP is included so a hang-up reaches ServeText, whose recv then returns 0 and closes
        // the client.
        if (client >= 0 && polls.size() > UdpSockets_.size() + 1 &&
            (polls.back().revents & (POLLIN | POLLHUP)))
            ServeText(client, pending);
    }
    if (client >= 0)
        ::close(client);
}

void NetDeviceSimulator::RunHead() {
    const int fd = Pty_->MasterFd();
    // Marks when the previous read was handled; the frame gap is measured from it.
    auto lastByte = Clock::now();
    while (!Stop_) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, PollMs * 4);
        if (ready <= 0 || !(p.revents & POLLIN)) {
            if (ready < 0 && errno != EINTR)
                return;
            continue;
        }
        unsigned char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        std::vector<SimOutput> answers;
        {
            std::lock_guard<std::mutex> lock(Lock_);
            // A frame left unfinished for more than FrameGap, 300 ms, is thrown away before the
            // new bytes are fed.
            if (Frames_.InFrame() && Clock::now() - lastByte > FrameGap)
                Frames_.ResetFrame();
            for (ssize_t i = 0; i < n; ++i)
                for (SimOutput& out : Frames_.Feed(buffer[i]))
                    answers.push_back(std::move(out));
        }
        bool first = true;
        for (SimOutput& out : answers) {
            if (out.DelayMs > 0 && !SleepUnlessStopped(out.DelayMs))
                return;
            NetFault fault = NetFault::None;
            int delay = 0;
            // Only the first answer of a read can take a network fault, and only if it has bytes;
            // later answers, such as the audio after VOICE LISTEN, go out as they are.
            if (first && !out.Bytes.empty()) {
                std::lock_guard<std::mutex> lock(Lock_);
                fault = Net_.TakeFault();
                delay = Net_.FaultDelayMs;
            }
            first = false;
            switch (fault) {
            case NetFault::Lost:
                // Nothing is written, yet the answer is still counted below.
                out.Bytes.clear();
                break;
            case NetFault::Late:
                if (!SleepUnlessStopped(delay))
                    return;
                break;
            case NetFault::Garbled:
                out.Bytes.back() = static_cast<char>(out.Bytes.back() + 1);
                break;
            case NetFault::Short:
                out.Bytes.pop_back();
                break;
            default:
                break;
            }
            if (!out.Bytes.empty())
                Pty_->Write(out.Bytes);
            ++AnswersSent_;
        }
        // Set after the answers are written, so time spent in answer delays does not count towards
        // the gap.
        lastByte = Clock::now();
    }
}
