/*
 * A nonblocking UDP socket: MakeSocket resolves both names and creates the descriptor, Open adds a
 * bind and an optional connect, and the send and receive calls pass their system-call results
 * through Sent and Received. Each public call first clears Error and SocketError. Failures go
 * through Fail, which records the code and either throws or returns false. Opened guards every
 * data call.
 */
#include "devices/transport/sockets_udp.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

TUDP::TUDP(bool throwOnError, bool checkAvailable)
    : ThrowOnError(throwOnError), CheckAvailable(checkAvailable), RemoteAddress(EmptyIPv4Address()),
      LocalAddress(EmptyIPv4Address()) {}

TUDP::~TUDP() {
    // Throwing is switched off first, so a failing close cannot throw out of the destructor.
    ThrowOnError = false;
    Close();
}

void TUDP::ClearError() {
    Error = 0;
    SocketError = 0;
}

// Takes errno at the moment of the call, so it must directly follow the failing system call.
bool TUDP::Fail(int code) {
    return Fail(code, errno);
}

bool TUDP::Fail(int code, int socketError) {
    Error = code;
    SocketError = socketError;
    if (ThrowOnError)
        throw TSocketError(Error, SocketError);
    return false;
}

void TUDP::DropSocket() {
    if (Socket >= 0)
        ::close(Socket);
    Socket = -1;
    Opened = false;
}

bool TUDP::MakeSocket(const char* localName, std::uint16_t localPort, const char* remoteName,
                      std::uint16_t remotePort) {
    // Both names resolve before the socket exists, so a name failure leaves nothing to close.
    if (Opened || !localName || !remoteName)
        return Fail(1, 0);
    in_addr local{}, remote{};
    if (!ResolveIPv4(localName, local))
        return Fail(2, 0);
    if (!ResolveIPv4(remoteName, remote))
        return Fail(3, 0);
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Fail(4);
    Socket = s;
    Opened = true;
    LocalAddress = MakeIPv4Address(local, localPort);
    RemoteAddress = MakeIPv4Address(remote, remotePort);
    return true;
}

bool TUDP::Open(const char* localName, std::uint16_t localPort, const char* remoteName,
                std::uint16_t remotePort) {
    ClearError();
    if (!MakeSocket(localName, localPort, remoteName, remotePort))
        return false;
    if (::bind(Socket, reinterpret_cast<const sockaddr*>(&LocalAddress), sizeof LocalAddress) != 0) {
        // errno is saved before DropSocket, whose close could overwrite it.
        const int e = errno;
        DropSocket();
        return Fail(6, e);
    }
    // Remote port 0 leaves the socket unconnected for SendTo; RemoteAddress still holds the
    // resolved address.
    if (remotePort != 0 &&
        ::connect(Socket, reinterpret_cast<const sockaddr*>(&RemoteAddress), sizeof RemoteAddress) != 0) {
        const int e = errno;
        DropSocket();
        return Fail(7, e);
    }
    if (!LocalIPv4Address(Socket, LocalAddress)) {
        const int e = errno;
        DropSocket();
        return Fail(8, e);
    }
    return true;
}

bool TUDP::OpenUnbound(const char* localName, std::uint16_t localPort, const char* remoteName,
                       std::uint16_t remotePort) {
    ClearError();
    // Without a bind, the system picks the local port on the first send, so LocalAddress keeps the
    // requested values rather than the actual ones.
    return MakeSocket(localName, localPort, remoteName, remotePort);
}

bool TUDP::Close() {
    ClearError();
    if (Socket < 0) {
        Opened = false;
        return true;
    }
    const int rc = ::close(Socket);
    const int e = errno;
    // The descriptor is given up even when close fails; only the error code shows the failure.
    Socket = -1;
    Opened = false;
    return rc == 0 ? true : Fail(1, e);
}

bool TUDP::SetBroadcast(bool on) {
    ClearError();
    if (!Opened)
        return Fail(1, 0);
    const int value = on ? 1 : 0;
    if (::setsockopt(Socket, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) != 0)
        return Fail(2);
    return true;
}

bool TUDP::Sent(ssize_t result, int length) {
    if (result < 0)
        return Fail(2);
    // Partial counts are added too, before the short send is reported.
    BytesSent += static_cast<std::uint32_t>(result);
    if (result < length)
        return Fail(3, 0);
    return true;
}

bool TUDP::Send(const void* data, int length) {
    ClearError();
    if (!Opened)
        return Fail(1, 0);
    // A negative length sends an empty datagram.
    const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
    return Sent(::send(Socket, data, n, MSG_NOSIGNAL), static_cast<int>(n));
}

bool TUDP::SendTo(const void* data, int length, const sockaddr_in& address) {
    ClearError();
    if (!Opened)
        return Fail(1, 0);
    const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
    return Sent(
        ::sendto(Socket, data, n, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address),
        static_cast<int>(n));
}

bool TUDP::Received(ssize_t result, int size) {
    if (result < 0) {
        LastCount = 0;
        return Fail(4);
    }
    // MSG_TRUNC makes recv return the datagram's full length. With size 10, a 15-byte datagram
    // gives error 4 with EMSGSIZE; a 6-byte one gives LastCount 6 and error 5.
    if (result > size) {
        // The datagram did not fit: its rest is gone.
        LastCount = 0;
        return Fail(4, EMSGSIZE);
    }
    LastCount = static_cast<std::int32_t>(result);
    BytesReceived += static_cast<std::uint32_t>(result);
    if (result != size)
        return Fail(5, 0);
    return true;
}

bool TUDP::Recv(void* buffer, int size, bool peek) {
    ClearError();
    if (!Opened || size <= 0)
        return Fail(1, 0);
    // Fails before reading when fewer bytes wait than asked, so the datagram stays queued.
    if (CheckAvailable) {
        std::uint32_t waiting = 0;
        if (!SocketBytesWaiting(Socket, waiting))
            return Fail(2);
        if (waiting < static_cast<std::uint32_t>(size))
            return Fail(3, 0);
    }
    // A peek leaves the datagram queued, yet Received still adds it to BytesReceived.
    const int flags = MSG_TRUNC | (peek ? MSG_PEEK : 0);
    return Received(::recv(Socket, buffer, static_cast<std::size_t>(size), flags), size);
}

bool TUDP::RecvFrom(void* buffer, int size, sockaddr_in& sender, bool peek) {
    ClearError();
    if (!Opened || size <= 0)
        return Fail(1, 0);
    if (CheckAvailable) {
        std::uint32_t waiting = 0;
        if (!SocketBytesWaiting(Socket, waiting))
            return Fail(2);
        if (waiting < static_cast<std::uint32_t>(size))
            return Fail(3, 0);
    }
    const int flags = MSG_TRUNC | (peek ? MSG_PEEK : 0);
    sockaddr_in from = EmptyIPv4Address();
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(Socket, buffer, static_cast<std::size_t>(size), flags,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    // sender is updated whenever the call itself succeeded, even when Received then reports a
    // wrong size.
    if (n >= 0)
        sender = from;
    return Received(n, size);
}

std::uint32_t TUDP::Available() {
    ClearError();
    std::uint32_t waiting = 0;
    if (!Opened) {
        Fail(1, 0);
        return 0;
    }
    if (!SocketBytesWaiting(Socket, waiting)) {
        Fail(1);
        return 0;
    }
    return waiting;
}

bool TUDP::Select(bool read, bool write, bool error, int timeoutMs) {
    ClearError();
    // Without a socket, WaitSocket fails with EBADF, which is reported as error 1.
    const int rc = WaitSocket(Socket, read, write, error, timeoutMs);
    if (rc < 0) {
        LastCount = 0;
        return Fail(1);
    }
    return rc > 0;
}

int TUDP::Flush() {
    ClearError();
    BytesFlushed = 0;
    if (!Opened)
        return 0;
    int receives = 0;
    std::vector<char> scrap;
    // A zero time-out only checks; the loop ends at the first empty check, a failed receive, or
    // after FlushLimit receives.
    while (receives < FlushLimit && WaitSocket(Socket, true, false, false, 0) > 0) {
        std::uint32_t waiting = 0;
        SocketBytesWaiting(Socket, waiting);
        // At least one byte, so an empty datagram is still consumed; with MSG_TRUNC, n is the full
        // length even when scrap is smaller.
        scrap.resize(waiting == 0 ? 1 : waiting);
        const ssize_t n = ::recv(Socket, scrap.data(), scrap.size(), MSG_TRUNC);
        if (n < 0)
            break;
        ++receives;
        BytesFlushed += static_cast<std::int32_t>(n);
    }
    return receives;
}
