/*
 * Keeps one copy per user by taking an exclusive flock on the lock file, then serves the local
 * socket beside it. A listener thread accepts connections and checks each peer's user and the
 * session count. It starts one thread per accepted connection. A session either asks the copy to
 * the front or runs line requests against the target. The destructor stops everything through the
 * wake pipe, joins the listener and then every session, and only then removes the socket and
 * releases the lock.
 */
#include "app/single_instance.h"

#include "app/peer_credentials.h"
#include "app/runtime_folder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The greeting of a second copy; ReadLine delivers it without its newline.
constexpr char Request[] = "show";
constexpr char Answer[] = "ok\n";

// The folder is the user's own and not writable by others.
bool FolderIsPrivate(const std::string& folder) {
    struct stat st {};
    // Mask 022 rejects group or other write permission.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 022) == 0;
}

} // namespace

TSingleInstance::TSingleInstance(std::string folder)
    : LockPath_(ProgramLockPath(folder)), SocketPath_(ProgramSocketPath(folder)) {}

TSingleInstance::~TSingleInstance() {
    // The byte is never read, so every poll on WakeFd_[0] stays woken and no later read can miss
    // the stop.
    if (Listener_.joinable()) {
        // The pipe stays readable: the listener and every session see the stop.
        const char stop = 1;
        (void)!::write(WakeFd_[1], &stop, 1);
        // The listener is joined first because it alone touches Sessions_; reaping before that
        // would race with it.
        Listener_.join();
    }
    // Each session's TSocketLines sees the stop and returns; ServeBlockRequests still tells the
    // target the requester went.
    ReapSessions(true);
    if (ListenFd_ >= 0) {
        ::close(ListenFd_);
        ::unlink(SocketPath_.c_str());
    }
    for (int fd : WakeFd_)
        if (fd >= 0)
            ::close(fd);
    // Closing the descriptor drops the flock, so a new copy can start only after the socket is
    // gone.
    if (LockFd_ >= 0)
        ::close(LockFd_); // releases the lock
}

void TSingleInstance::SetBlockRequestTarget(IBlockRequestTarget* target, TBlockRequestTimes times) {
    Target_ = target;
    Times_ = times;
}

bool TSingleInstance::Acquire(std::function<void()> onRequest) {
    // The folder is the path up to the last slash, e.g. "/run/user/1000/KavloMutex.lock" gives
    // "/run/user/1000".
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
    // LOCK_NB returns at once. EWOULDBLOCK means another copy holds the lock, so Failed_ stays
    // false and main asks that copy. Any other errno marks failure.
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
    if (ListenFd_ < 0 || !LocalSocketAddress(SocketPath_, address) ||
        ::bind(ListenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(SocketPath_.c_str(), 0600) != 0 || ::listen(ListenFd_, 8) != 0 ||
        ::pipe2(WakeFd_, O_CLOEXEC) != 0) {
        // The copy runs all the same; it only cannot be called to the front.
        if (ListenFd_ >= 0)
            ::close(ListenFd_);
        ListenFd_ = -1;
        // Still the first copy: the lock is held; only the listener and the wake pipe are missing.
        return true;
    }
    // Stored before the thread starts, so sessions never see it half set.
    OnRequest_ = std::move(onRequest);
    Listener_ = std::thread([this] { Listen(); });
    return true;
}

void TSingleInstance::ReapSessions(bool all) {
    for (auto it = Sessions_.begin(); it != Sessions_.end();) {
        // Only sessions that set Done are joined when not all are asked for, so joining never
        // blocks the listener.
        if (all || (*it)->Done.load()) {
            (*it)->Thread.join();
            it = Sessions_.erase(it);
        } else {
            ++it;
        }
    }
}

void TSingleInstance::Listen() {
    for (;;) {
        pollfd fds[2] = {{ListenFd_, POLLIN, 0}, {WakeFd_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe takes precedence over a pending connection.
        if (fds[1].revents != 0)
            return;
        const int client = ::accept4(ListenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // Transient errors are retried at once.
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN)
                continue;
            // Out of descriptors or memory: the connection stays queued and the socket readable, so try
            // again after a pause rather than at once.
            AcceptFailures_.fetch_add(1);
            pollfd stop{WakeFd_[0], POLLIN, 0};
            // The pause waits on the wake pipe, so a stop during it still ends the listener.
            if (::poll(&stop, 1, static_cast<int>(AcceptRetryPause.count())) > 0)
                return;
            continue;
        }
        ReapSessions(false);
        // With MaxSessions 16, a seventeenth open session is refused. The count includes sessions
        // not yet reaped only until their thread decrements it.
        if (!IsSameUserPeer(ReadPeerCredentials(client), ::getuid()) || OpenSessions_.load() >= MaxSessions) {
            Refused_.fetch_add(1);
            ::close(client);
            continue;
        }
        auto session = std::make_unique<Session>();
        Session* s = session.get();
        // Counted before the thread runs, so two fast connections cannot both pass the limit;
        // undone if no thread starts.
        OpenSessions_.fetch_add(1);
        try {
            s->Thread = std::thread([this, s, client] {
                const bool block = Serve(client);
                OpenSessions_.fetch_sub(1);
                if (block)
                    BlockSessionsEnded_.fetch_add(1);
                // Set last, after the counters, so a reaped session has already updated them.
                s->Done = true;
            });
        } catch (const std::system_error&) {
            // No thread to be had: the connection is refused, the listener goes on.
            OpenSessions_.fetch_sub(1);
            Refused_.fetch_add(1);
            ::close(client);
            continue;
        }
        Sessions_.push_back(std::move(session));
    }
}

bool TSingleInstance::Serve(int client) {
    // The wake pipe as stop descriptor ends each read and send when the instance is destroyed.
    TSocketLines lines(client, WakeFd_[0]);
    std::string greeting;
    if (lines.ReadLine(greeting, GreetingTime) != TSocketLines::Read::Line)
        return false;
    if (greeting == Request) {
        Requests_.fetch_add(1);
        if (OnRequest_)
            OnRequest_();
        // OnRequest_ only queues the raise on the GUI thread; the acknowledgement follows it.
        lines.Send(Answer);
        return false;
    }
    // A block greeting with no target set is closed like any unknown greeting.
    if (greeting != BlockGreeting || !Target_)
        return false;
    // Requester numbers start at 1 and grow by one per line-request session.
    ServeBlockRequests(lines, NextRequester_.fetch_add(1), *Target_, Times_);
    return true;
}

bool TSingleInstance::AskRunningCopy(int waitMs) const {
    // Tries every 50 ms. With waitMs 2000 that is up to 41 attempts before giving up. Once
    // connected, the answer itself may take up to waitMs more.
    for (int waited = 0;; waited += 50) {
        if (const int fd = ConnectLocalSocket(SocketPath_); fd >= 0) {
            TSocketLines lines(fd, -1);
            std::string answer;
            // ReadLine strips the newline and Answer keeps it, hence the added "\n".
            return lines.Send(std::string(Request) + "\n") &&
                   lines.ReadLine(answer, std::chrono::milliseconds(waitMs)) == TSocketLines::Read::Line &&
                   answer + "\n" == Answer;
        }
        if (waited >= waitMs)
            return false;
        ::usleep(50 * 1000);
    }
}
