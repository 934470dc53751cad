/*
 * Gives tests small socket peers on 127.0.0.1. UdpPeer either sends and receives on the calling
 * thread, or runs a script on a background thread that answers each datagram to the port it came
 * from. TcpListenerPeer listens and serves one accepted client at a time; accepting again replaces
 * that client. Every timed wait goes through WaitReadable, which polls with a deadline fixed at
 * the start of the call.
 */
#include "tests/support/loopback_peers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Builds an IPv4 loopback address; port 0 lets the kernel pick a free port at bind.
sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Reads back the port the kernel actually assigned, so a bind to port 0 reports the real number; 0
// if getsockname fails.
std::uint16_t BoundPort(int s) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    if (::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// Waits for readable data until the deadline; true only when poll reports the descriptor ready,
// false on timeout or error.
bool WaitReadable(int s, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The remaining time is recomputed on every pass, so retries after a signal never stretch
        // the total wait past timeoutMs.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        pollfd p{s, POLLIN, 0};
        // A deadline already passed gives a zero timeout, i.e. one non-blocking check instead of a
        // negative (infinite) poll.
        const int rc = ::poll(&p, 1, left < 0 ? 0 : static_cast<int>(left));
        if (rc < 0 && errno == EINTR)
            continue;
        return rc > 0;
    }
}

} // namespace

UdpPeer::UdpPeer(std::uint16_t port) {
    Socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (Socket_ < 0)
        throw std::runtime_error("udp socket");
    const sockaddr_in a = Loopback(port);
    if (::bind(Socket_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(Socket_);
        throw std::runtime_error("udp bind");
    }
    // With port 0 this records the kernel-chosen port, which Port() then reports.
    Port_ = BoundPort(Socket_);
}

UdpPeer::~UdpPeer() {
    Stop();
    ::close(Socket_);
}

// True only when the whole datagram went out; MSG_NOSIGNAL keeps a send error from raising
// SIGPIPE.
bool UdpPeer::SendTo(std::uint16_t port, std::string_view bytes) {
    const sockaddr_in a = Loopback(port);
    return ::sendto(Socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a),
                    sizeof a) == static_cast<ssize_t>(bytes.size());
}

std::optional<Datagram> UdpPeer::Receive(int timeoutMs) {
    if (!WaitReadable(Socket_, timeoutMs))
        return std::nullopt;
    // 65536 bytes covers the largest UDP payload, so no datagram is truncated; the string is
    // shrunk to the real length below.
    std::string buffer(65536, '\0');
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // MSG_DONTWAIT keeps this from blocking if the datagram that made the socket readable is gone
    // by now.
    const ssize_t n = ::recvfrom(Socket_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0)
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return Datagram{buffer, ntohs(from.sin_port)};
}

void UdpPeer::Start(Script script) {
    // Joins any earlier script thread first, so at most one thread reads the socket; Stop_ is
    // cleared only after that join.
    Stop();
    Stop_ = false;
    Thread_ = std::thread([this, script = std::move(script)] {
        while (!Stop_) {
            // A short receive timeout lets the loop notice Stop_ within about 20 ms.
            std::optional<Datagram> d = Receive(20);
            if (!d)
                continue;
            // Every returned text becomes one datagram to the sender's port; an empty vector sends
            // nothing but still counts the datagram as handled.
            for (const std::string& answer : script(*d))
                SendTo(d->FromPort, answer);
            ++Handled_;
        }
    });
}

void UdpPeer::StartEcho() {
    Start([](const Datagram& d) { return std::vector<std::string>{d.Bytes}; });
}

void UdpPeer::Stop() {
    Stop_ = true;
    if (Thread_.joinable())
        Thread_.join();
}

TcpListenerPeer::TcpListenerPeer(int backlog) {
    Listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Listener_ < 0)
        throw std::runtime_error("tcp socket");
    // SO_REUSEADDR lets a fresh listener bind without waiting for old connections on the port to
    // finish closing.
    const int on = 1;
    ::setsockopt(Listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = Loopback(0);
    if (::bind(Listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(Listener_, backlog) != 0) {
        ::close(Listener_);
        throw std::runtime_error("tcp listen");
    }
    Port_ = BoundPort(Listener_);
}

TcpListenerPeer::~TcpListenerPeer() {
    CloseClient();
    CloseListener();
}

bool TcpListenerPeer::Accept(int timeoutMs) {
    // The previous client is closed before waiting, so after a failed accept no client is held.
    CloseClient();
    if (Listener_ < 0 || !WaitReadable(Listener_, timeoutMs))
        return false;
    Client_ = ::accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return Client_ >= 0;
}

bool TcpListenerPeer::Send(std::string_view bytes) {
    if (Client_ < 0)
        return false;
    return ::send(Client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Accepts partial results: the loop ends on the deadline, end of stream (recv returns 0), or a
// real error, and returns what arrived so far.
std::string TcpListenerPeer::Receive(std::size_t count, int timeoutMs) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Client_ >= 0 && out.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0 || !WaitReadable(Client_, static_cast<int>(left)))
            break;
        char buffer[4096];
        // Reading at most count minus what is held leaves any later bytes in the socket for the
        // next call.
        const ssize_t n = ::recv(Client_, buffer, std::min(sizeof buffer, count - out.size()), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

void TcpListenerPeer::CloseClient() {
    if (Client_ >= 0)
        ::close(Client_);
    Client_ = -1;
}

void TcpListenerPeer::CloseListener() {
    if (Listener_ >= 0)
        ::close(Listener_);
    Listener_ = -1;
}

// Returns 0 when no socket or bind succeeds; the port is free again after close, so another
// process may still take it.
std::uint16_t UnusedTcpPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return 0;
    const sockaddr_in a = Loopback(0);
    std::uint16_t port = 0;
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
        port = BoundPort(s);
    ::close(s);
    return port;
}
