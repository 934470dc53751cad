/*
 * Frames text lines over a connected local socket. ReadLine buffers received bytes and returns one
 * line per call. Bytes past the newline stay in Buffer_ for the next call. Send writes without
 * blocking and waits for room only up to its deadline. Both give up when the stop descriptor turns
 * readable. The free functions build a local address and connect to it, accepting only a listener
 * of the same user.
 */
#include "app/socket_lines.h"

#include "app/peer_credentials.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TSocketLines::TSocketLines(int fd, int stopFd) : Fd_(fd), StopFd_(stopFd) {}

TSocketLines::~TSocketLines() {
    if (Fd_ >= 0)
        ::close(Fd_);
}

TSocketLines::Read TSocketLines::ReadLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = Buffer_.find('\n'); end != std::string::npos) {
            // The newline's index is the line length: 64 characters pass, 65 are refused.
            if (end > MaxLine)
                return Read::TooLong;
            line = Buffer_.substr(0, end);
            Buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return Read::Line;
        }
        // No newline within 65 bytes means no line can fit, so waiting is pointless.
        if (Buffer_.size() > MaxLine)
            return Read::TooLong;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Rechecked on each pass, so EINTR and zero-ready polls cannot extend the limit.
        if (left.count() <= 0)
            return Read::Silent;
        pollfd fds[2] = {{Fd_, POLLIN, 0}, {StopFd_, POLLIN, 0}};
        // Without a stop descriptor only the socket is polled.
        const int ready = ::poll(fds, StopFd_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return Read::Closed;
        }
        // The next pass recomputes the time left and returns Silent once it is spent.
        if (ready == 0)
            continue;
        // A stop wins over data that arrived at the same moment.
        if (StopFd_ >= 0 && fds[1].revents != 0)
            return Read::Stopped;
        char chunk[128];
        const ssize_t got = ::recv(Fd_, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero bytes means the peer closed; other errors end the read too.
        if (got <= 0)
            return Read::Closed;
        // Chunks of at most 128 bytes, so Buffer_ stays bounded by MaxLine plus one chunk.
        Buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

bool TSocketLines::Send(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of SIGPIPE; MSG_DONTWAIT keeps the
        // call from blocking past the deadline. Partial sends just trim the text and loop.
        const ssize_t sent = ::send(Fd_, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            text.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        // A peer that does not read: wait for room, within the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fds[2] = {{Fd_, POLLOUT, 0}, {StopFd_, POLLIN, 0}};
        // An interrupted poll goes round again; the deadline still bounds the wait.
        if (::poll(fds, StopFd_ >= 0 ? 2 : 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return false;
        if (StopFd_ >= 0 && fds[1].revents != 0)
            return false;
    }
    return true;
}

bool LocalSocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must fit in sun_path; with Linux's 108 bytes, paths up to
    // 107 characters fit.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int ConnectLocalSocket(const std::string& path) {
    sockaddr_un address{};
    if (!LocalSocketAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Only a listener of our own user is talked to: another user's socket at the path is not the program.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !IsSameUserPeer(ReadPeerCredentials(fd), ::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}
