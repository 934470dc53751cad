/*
 * Helpers shared by the socket classes: IPv4 name resolution into in_addr, building sockaddr_in
 * values, a poll-based wait that keeps one deadline across interrupted calls, and queries for
 * waiting bytes and the bound address. Each reports failure through its return value and leaves
 * errno as the failing call set it.
 */
#include "devices/transport/sockets_common.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

TSocketError::TSocketError(int error, int socketError)
    : std::runtime_error("socket error " + std::to_string(error) + " (" + std::to_string(socketError) + ")"),
      Error(error), SocketError(socketError) {}

bool ResolveIPv4(const char* name, in_addr& address) {
    if (!name)
        return false;
    // Only a null name fails outright; an empty one means any interface.
    if (*name == '\0') {
        address.s_addr = htonl(INADDR_ANY);
        return true;
    }
    // inet_aton returns nonzero when the text parsed as an address, so no lookup is needed.
    if (::inet_aton(name, &address) != 0)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    // Takes the first IPv4 entry; the list is freed on both the found and not-found paths.
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            ok = true;
            break;
        }
    }
    ::freeaddrinfo(found);
    return ok;
}

sockaddr_in EmptyIPv4Address() {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    return address;
}

sockaddr_in MakeIPv4Address(in_addr ip, std::uint16_t port) {
    sockaddr_in address = EmptyIPv4Address();
    address.sin_addr = ip;
    address.sin_port = htons(port);
    return address;
}

int WaitSocket(int socket, bool read, bool write, bool error, int timeoutMs) {
    short events = 0;
    if (read)
        events |= POLLIN;
    if (write)
        events |= POLLOUT;
    if (error)
        events |= POLLPRI;
    // Checked before polling, so a closed handle fails at once with EBADF.
    if (socket < 0) {
        errno = EBADF;
        return -1;
    }
    // A negative time-out becomes a single check that does not wait.
    if (timeoutMs < 0)
        timeoutMs = 0;
    // One deadline for all retries, so each EINTR restart waits only for the time that is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Rounded up, so 0.3 ms left still waits 1 ms instead of polling with zero.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int wait = left.count() < 0 ? 0 : static_cast<int>(left.count());
        if (events == 0) {
            // Nothing asked: the wait only passes the time.
            if (::poll(nullptr, 0, wait) < 0 && errno == EINTR)
                continue;
            return 0;
        }
        pollfd p{socket, events, 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return -1;
        if (rc == 0)
            return 0;
        // POLLNVAL means the descriptor is not open, so it is reported as a failed wait rather
        // than as ready.
        if (p.revents & POLLNVAL) {
            errno = EBADF;
            return -1;
        }
        // A failed or closed socket counts as ready: the next call tells what happened.
        return 1;
    }
}

bool SocketBytesWaiting(int socket, std::uint32_t& bytes) {
    bytes = 0;
    int waiting = 0;
    if (socket < 0 || ::ioctl(socket, FIONREAD, &waiting) != 0)
        return false;
    // Clamped so a negative count never turns into a huge unsigned one.
    bytes = waiting < 0 ? 0 : static_cast<std::uint32_t>(waiting);
    return true;
}

bool LocalIPv4Address(int socket, sockaddr_in& address) {
    socklen_t length = sizeof address;
    return ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}
