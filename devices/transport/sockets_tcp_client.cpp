/*
 * A nonblocking TCP client: Connect resolves the host and hands over to ConnectAddr, which opens,
 * binds and connects the socket with a bounded wait. Send and Recv each make one system call and
 * demand the full count. Every operation first clears Error and SocketError, then records failures
 * through Fail, which throws TSocketError or returns false depending on ThrowOnError.
 */
#include "devices/transport/sockets_tcp_client.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

TTCPClient::TTCPClient(bool throwOnError)
    : ThrowOnError(throwOnError), LocalAddress(EmptyIPv4Address()), RemoteAddress(EmptyIPv4Address()) {}

TTCPClient::~TTCPClient() {
    Close();
}

void TTCPClient::ClearError() {
    Error = 0;
    SocketError = 0;
}

// Both codes are stored before the throw, so a caller that catches still finds them in the object.
bool TTCPClient::Fail(int code, int socketError) {
    Error = code;
    SocketError = socketError;
    if (ThrowOnError)
        throw TSocketError(Error, SocketError);
    return false;
}

bool TTCPClient::Connect(const std::string& host, std::uint16_t port) {
    ClearError();
    in_addr remote{};
    if (host.empty() || !ResolveIPv4(host.c_str(), remote))
        return Fail(1, 0);
    in_addr any{};
    any.s_addr = htonl(INADDR_ANY);
    return ConnectAddr(any, 0, remote, port);
}

bool TTCPClient::ConnectAddr(in_addr localAddress, std::uint16_t localPort, in_addr remoteAddress,
                             std::uint16_t remotePort) {
    // Close also clears the error fields, so no earlier error survives into this attempt.
    Close();
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Fail(1, errno);
    Socket = s;
    LocalAddress = MakeIPv4Address(localAddress, localPort);
    RemoteAddress = MakeIPv4Address(remoteAddress, remotePort);
    if (::bind(Socket, reinterpret_cast<const sockaddr*>(&LocalAddress), sizeof LocalAddress) != 0)
        return Fail(-1, errno);
    // On a nonblocking socket, connect usually fails with EINPROGRESS; writability then signals
    // that the attempt ended, and SO_ERROR tells how.
    if (::connect(Socket, reinterpret_cast<const sockaddr*>(&RemoteAddress), sizeof RemoteAddress) != 0) {
        if (errno != EINPROGRESS)
            return Fail(-1, errno);
        const int ready = WaitSocket(Socket, false, true, false, ConnectTimeout);
        if (ready < 0)
            return Fail(-1, errno);
        if (ready == 0)
            return Fail(-1, ETIMEDOUT);
        int result = 0;
        socklen_t length = sizeof result;
        if (::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &result, &length) != 0)
            return Fail(-1, errno);
        if (result != 0)
            return Fail(-1, result);
    }
    // Reads back the port the system chose for local port 0. On a failure after socket creation,
    // the descriptor stays in Socket until Close or the next ConnectAddr.
    if (!LocalIPv4Address(Socket, LocalAddress))
        return Fail(-1, errno);
    Connected = true;
    return true;
}

bool TTCPClient::Close() {
    if (Socket >= 0) {
        ::shutdown(Socket, SHUT_WR);
        ::close(Socket);
    }
    Socket = -1;
    Connected = false;
    ClearError();
    return true;
}

bool TTCPClient::Send(const void* data, int length) {
    ClearError();
    LastCount = 0;
    if (Socket < 0)
        return Fail(1, 0);
    if (length <= 0)
        return Fail(2, 0);
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    const ssize_t n = ::send(Socket, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    const int e = n < 0 ? errno : 0;
    LastCount = n < 0 ? 0 : static_cast<std::int32_t>(n);
    // A short send is a failure: length 100 with 60 taken gives LastCount 60, error 3 and
    // SocketError 0.
    if (n != length)
        return Fail(3, e);
    return true;
}

bool TTCPClient::Recv(void* buffer, int size) {
    ClearError();
    LastCount = 0;
    if (Socket < 0)
        return Fail(1, 0);
    if (size <= 0)
        return Fail(2, 0);
    const ssize_t n = ::recv(Socket, buffer, static_cast<std::size_t>(size), 0);
    const int e = n < 0 ? errno : 0;
    LastCount = n < 0 ? 0 : static_cast<std::int32_t>(n);
    // With nothing waiting, the nonblocking recv fails with EAGAIN, giving error 3 with that
    // number; 0 bytes means the peer closed.
    if (n != size)
        return Fail(3, e);
    return true;
}

std::uint32_t TTCPClient::Available() {
    ClearError();
    std::uint32_t waiting = 0;
    if (!SocketBytesWaiting(Socket, waiting)) {
        // Without a socket, ioctl is never called and errno would be stale, so EBADF is used
        // instead.
        Fail(-1, Socket < 0 ? EBADF : errno);
        return 0;
    }
    return waiting;
}

bool TTCPClient::Select(bool read, bool write, bool error, int timeoutMs) {
    // Error is not cleared, so a throw here carries whatever code the last operation left.
    SocketError = 0;
    const int rc = WaitSocket(Socket, read, write, error, timeoutMs);
    if (rc < 0) {
        SocketError = errno;
        if (ThrowOnError)
            throw TSocketError(Error, SocketError);
        return false;
    }
    return rc > 0;
}
