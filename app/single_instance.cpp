#include "app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char Request[] = "show\n";
constexpr char Answer[] = "ok\n";

std::string DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    const std::string folder = "/tmp/kavlo-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The folder is the user's own and not writable by others.
bool FolderIsPrivate(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 022) == 0;
}

} // namespace

TSingleInstance::TSingleInstance(std::string folder) {
    if (folder.empty())
        folder = DefaultFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    LockPath_ = folder + "KavloMutex.lock";
    SocketPath_ = folder + "KavloMutex.sock";
}

TSingleInstance::~TSingleInstance() {
    if (Listener_.joinable()) {
        const char stop = 1;
        (void)!::write(WakeFd_[1], &stop, 1);
        Listener_.join();
    }
    if (ListenFd_ >= 0) {
        ::close(ListenFd_);
        ::unlink(SocketPath_.c_str());
    }
    for (int fd : WakeFd_)
        if (fd >= 0)
            ::close(fd);
    if (LockFd_ >= 0)
        ::close(LockFd_); // releases the lock
}

bool TSingleInstance::Acquire(std::function<void()> onRequest) {
    const std::string folder = LockPath_.substr(0, LockPath_.rfind('/'));
    if (!FolderIsPrivate(folder)) {
        Failed_ = true;
        return false;
    }
    LockFd_ = ::open(LockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (LockFd_ < 0) {
        Failed_ = true;
        return false;
    }
    if (::flock(LockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(LockFd_);
        LockFd_ = -1;
        Failed_ = errno != EWOULDBLOCK;
        return false;
    }
    // Ours now: a socket left by a copy that died is stale.
    ::unlink(SocketPath_.c_str());
    sockaddr_un address{};
    ListenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ListenFd_ < 0 || !FillAddress(SocketPath_, address) ||
        ::bind(ListenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(SocketPath_.c_str(), 0600) != 0 || ::listen(ListenFd_, 4) != 0 ||
        ::pipe2(WakeFd_, O_CLOEXEC) != 0) {
        // The copy runs all the same; it only cannot be called to the front.
        if (ListenFd_ >= 0)
            ::close(ListenFd_);
        ListenFd_ = -1;
        return true;
    }
    OnRequest_ = std::move(onRequest);
    Listener_ = std::thread([this] { Listen(); });
    return true;
}

void TSingleInstance::Listen() {
    for (;;) {
        pollfd fds[2] = {{ListenFd_, POLLIN, 0}, {WakeFd_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        const int client = ::accept4(ListenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool sameUser =
            ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
        char buffer[sizeof Request] = {};
        pollfd in{client, POLLIN, 0};
        const bool read = sameUser && ::poll(&in, 1, 1000) > 0 &&
                          ::recv(client, buffer, sizeof Request - 1, MSG_WAITALL) == sizeof Request - 1;
        if (read && std::memcmp(buffer, Request, sizeof Request - 1) == 0) {
            Requests_.fetch_add(1);
            if (OnRequest_)
                OnRequest_();
            (void)!::send(client, Answer, sizeof Answer - 1, MSG_NOSIGNAL);
        }
        ::close(client);
    }
}

bool TSingleInstance::AskRunningCopy(int waitMs) const {
    sockaddr_un address{};
    if (!FillAddress(SocketPath_, address))
        return false;
    for (int waited = 0;; waited += 50) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            char answer[sizeof Answer] = {};
            pollfd in{fd, POLLIN, 0};
            const bool ok = ::send(fd, Request, sizeof Request - 1, MSG_NOSIGNAL) == sizeof Request - 1 &&
                            ::poll(&in, 1, waitMs) > 0 &&
                            ::recv(fd, answer, sizeof Answer - 1, MSG_WAITALL) == sizeof Answer - 1 &&
                            std::memcmp(answer, Answer, sizeof Answer - 1) == 0;
            ::close(fd);
            return ok;
        }
        ::close(fd);
        if (waited >= waitMs)
            return false;
        ::usleep(50 * 1000);
    }
}
