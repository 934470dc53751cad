/*
 * Server-side TCP: MTCPServer resolves an address, binds and listens on a nonblocking socket, and
 * Accept hands each client out as an owned MSocket. MSocket wraps one connected descriptor and
 * keeps a result code, the last socket error number and byte counters. Send loops until every byte
 * is taken or SendTimeout passes, Recv never waits, and Accept waits at most 100 ms. Errors from
 * errno are converted by SocketErrorFromErrno before being kept.
 */
#include "devices/transport/tcp_server.h"

#include "devices/transport/sockets_common.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string AddressText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    // If inet_ntop fails, text stays empty and the result is just ":port".
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// Adds in unsigned arithmetic so an overflow wraps: INT32_MAX plus 1 gives INT32_MIN.
std::int32_t Grow(std::int32_t counter, std::int32_t by) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(by));
}

// The socket error number of a failed name look-up.
std::int32_t LookupError(int rc) {
    // Maps getaddrinfo codes to socket error numbers: EAI_NONAME gives the WsaHostNotFound value,
    // EAI_SYSTEM falls back to errno, and any unlisted code gives 11003.
    switch (rc) {
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
    case EAI_SYSTEM:
        return SocketErrorFromErrno(errno);
    default:
        return 11003;
    }
}

// Dotted text first, else the first IPv4 address of the name; 0 or the socket error number.
std::int32_t ResolveAddress(const std::string& text, in_addr& address) {
    if (::inet_aton(text.c_str(), &address) != 0)
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(text.c_str(), nullptr, &hints, &found);
    // A success with an empty list also counts as host not found.
    if (rc != 0 || !found)
        return rc != 0 ? LookupError(rc) : WsaHostNotFound;
    // Stays 11004 when the list holds no IPv4 entry.
    std::int32_t error = 11004;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            error = 0;
            break;
        }
    }
    ::freeaddrinfo(found);
    return error;
}

} // namespace

// Any negative handle becomes -1, and the object starts closed.
MSocket::MSocket(int handle) : Handle_(handle < 0 ? -1 : handle), Open_(handle >= 0) {}

MSocket::~MSocket() {
    Close();
}

bool MSocket::Close() {
    // Already closed or never opened: nothing to do, and LastResult_ is left alone.
    if (Handle_ < 0 || !Open_)
        return true;
    ::shutdown(Handle_, SHUT_RDWR);
    const int rc = ::close(Handle_);
    LastResult_ = rc == 0 ? 0 : -1;
    Handle_ = -1;
    Open_ = false;
    return rc == 0;
}

bool MSocket::Send(const void* data, int length) {
    LastResult_ = 0;
    if (Handle_ < 0) {
        LastResult_ = 1;
        return false;
    }
    if (length <= 0) {
        LastCount_ = 0;
        LastResult_ = 2;
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    // One deadline covers every wait in this call, so SendTimeout bounds the total wait, not each
    // retry.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SendTimeout);
    int sent = 0;
    int error = 0;
    // A blocking send in effect: what the buffer cannot take at once waits for room, up to SendTimeout.
    while (sent < length) {
        const ssize_t n =
            ::send(Handle_, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // With time left, waits for room; when none comes in time, the error is recorded as
            // EAGAIN.
            if (left.count() > 0 &&
                WaitSocket(Handle_, false, true, false, static_cast<int>(left.count())) > 0)
                continue;
            error = EAGAIN;
            break;
        }
        error = n < 0 ? errno : 0;
        break;
    }
    // LastCount_ is -1 only when nothing went out and an error occurred: 40 of 100 bytes before
    // the time-out gives 40 and result 3.
    LastCount_ = sent == 0 && error != 0 ? -1 : sent;
    if (sent < length) {
        if (error != 0)
            KeepError(error);
        LastResult_ = 3;
        return false;
    }
    BytesSent_ = Grow(BytesSent_, length);
    return true;
}

bool MSocket::Recv(void* buffer, int size) {
    LastResult_ = 0;
    if (Handle_ < 0) {
        LastResult_ = 1;
        return false;
    }
    if (size <= 0) {
        LastCount_ = 0;
        LastResult_ = 2;
        return false;
    }
    ssize_t n;
    do
        n = ::recv(Handle_, buffer, static_cast<std::size_t>(size), 0);
    while (n < 0 && errno == EINTR);
    // Can be -1 on a failed call (EAGAIN when nothing waits) or 0 when the peer closed.
    LastCount_ = static_cast<std::int32_t>(n);
    if (n < 0)
        KeepError(errno);
    if (n != size) {
        LastResult_ = 3;
        return false;
    }
    // Only complete receives count in BytesReceived_.
    BytesReceived_ = Grow(BytesReceived_, size);
    return true;
}

std::uint32_t MSocket::Available() {
    LastResult_ = 0;
    if (Handle_ < 0) {
        LastResult_ = 1;
        return 0;
    }
    std::uint32_t bytes = 0;
    if (!SocketBytesWaiting(Handle_, bytes)) {
        KeepError(errno);
        LastResult_ = -1;
        return 0;
    }
    return bytes;
}

bool MSocket::Select(bool read, bool write, bool except, int milliseconds) {
    LastResult_ = 0;
    // Cleared here, unlike in Send and Recv, which keep an earlier error when they fail without a
    // new one.
    LastError_ = 0;
    if (Handle_ < 0) {
        LastResult_ = 1;
        return false;
    }
    const int rc = WaitSocket(Handle_, read, write, except, milliseconds);
    if (rc < 0) {
        KeepError(errno);
        return false;
    }
    return rc > 0;
}

std::string MSocket::LocalAddressText() const {
    return AddressText(LocalAddress_);
}

std::string MSocket::PeerAddressText() const {
    return AddressText(PeerAddress_);
}

MTCPServer::MTCPServer() : MSocket(-1) {}

MTCPServer::~MTCPServer() {
    Close();
}

// When ~MSocket later runs its own Close, Handle_ is already -1, so the descriptor is closed only
// once.
bool MTCPServer::Close() {
    if (Handle_ < 0 || !Open_)
        return true;
    const int rc = ::close(Handle_);
    LastResult_ = rc == 0 ? 0 : -1;
    Handle_ = -1;
    Open_ = false;
    return rc == 0;
}

bool MTCPServer::Listen(const std::string& address, std::uint16_t port) {
    LastResult_ = 0;
    // A listener already open, or no address, gives result 1 and leaves LastError_ unchanged.
    if (Handle_ >= 0 || address.empty()) {
        LastResult_ = 1;
        return false;
    }
    LastError_ = 0;
    in_addr ip{};
    if (const std::int32_t error = ResolveAddress(address, ip); error != 0) {
        LastError_ = error;
        LastResult_ = 2;
        return false;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        KeepError(errno);
        LastResult_ = 4;
        return false;
    }
    // A port whose last connections are still closing can be taken again (a listener on it still blocks).
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local = MakeIPv4Address(ip, port);
    // Every early return closes s, so a failed Listen leaves no descriptor behind and Handle_
    // stays -1.
    if (::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        KeepError(errno);
        LastResult_ = 5;
        ::close(s);
        return false;
    }
    if (::listen(s, 5) != 0) {
        KeepError(errno);
        LastResult_ = 7;
        ::close(s);
        return false;
    }
    LocalIPv4Address(s, local); // the port the system chose for port 0
    LocalAddress_ = local;
    Handle_ = s;
    Open_ = true;
    return true;
}

std::unique_ptr<MSocket> MTCPServer::Accept() {
    LastError_ = 0;
    // A time-out returns nullptr with LastError_ 0; a failed wait returns nullptr with the error
    // kept.
    if (!Select(true, false, false, 100))
        return nullptr;
    sockaddr_in peer = EmptyIPv4Address();
    socklen_t length = sizeof peer;
    int client;
    // The accepted socket is made nonblocking too, so its Recv never waits.
    do
        client =
            ::accept4(Handle_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (client < 0 && errno == EINTR);
    if (client < 0) {
        KeepError(errno);
        return nullptr;
    }
    // The new object owns client and closes it in its destructor.
    auto socket = std::make_unique<MSocket>(client);
    socket->PeerAddress_ = peer;
    return socket;
}
