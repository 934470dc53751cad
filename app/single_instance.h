#pragma once
// One copy of the workstation per user: the first copy holds an exclusive lock on a lock file and listens
// on the program's local socket beside it; a second copy finds the lock taken, asks the first through the
// socket to come to the front, and ends. The lock is taken in one step, so two copies started together
// cannot both win. The folder and the socket are the user's own; a connection from another user's process
// is refused (SO_PEERCRED). The same socket carries the line requests of other programs
// (block_request_session.h): each connection is a session on a thread of its own, several at once.
#include "app/block_request_session.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TSingleInstance {
public:
    // folder: where the lock file and the socket live; empty: ProgramRuntimeFolder().
    explicit TSingleInstance(std::string folder = {});
    // Ends every session (their lines go back through the target) and the listener.
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Where line requests go; without a target a session asking for them is closed. Set before Acquire.
    void SetBlockRequestTarget(IBlockRequestTarget* target, TBlockRequestTimes times = {});

    // Takes the lock; true for the first copy, which then listens for requests (onRequest runs on a session
    // thread). False when another copy holds it, or when the lock file cannot be made (Failed).
    bool Acquire(std::function<void()> onRequest);
    // The second copy: asks the running copy to come to the front; true when it acknowledged. Retries for
    // up to waitMs while the running copy is still opening its socket.
    bool AskRunningCopy(int waitMs = 2000) const;
    bool Failed() const { return Failed_; }
    // Requests to come to the front served so far.
    int Requests() const { return Requests_.load(); }
    // Connections refused (another user, too many sessions, no thread for one) and line-request sessions
    // ended so far.
    int Refused() const { return Refused_.load(); }
    int BlockSessionsEnded() const { return BlockSessionsEnded_.load(); }
    // Connections the listener could not take (out of descriptors or memory) so far.
    int AcceptFailures() const { return AcceptFailures_.load(); }

    const std::string& LockPath() const { return LockPath_; }
    const std::string& SocketPath() const { return SocketPath_; }

    // Sessions served at once; a connection beyond is closed at once.
    static constexpr std::size_t MaxSessions = 16;
    // How long a new connection may take to say what it wants.
    static constexpr std::chrono::milliseconds GreetingTime{1000};
    // How long the listener waits before it tries again to take a connection it could not take. Set before
    // Acquire.
    std::chrono::milliseconds AcceptRetryPause{100};

private:
    struct Session {
        std::thread Thread;
        std::atomic<bool> Done{false};
    };

    void Listen();
    // Serves one connection; true when it was a session of line requests.
    bool Serve(int client);
    void ReapSessions(bool all);

    std::string LockPath_;
    std::string SocketPath_;
    int LockFd_ = -1;
    int ListenFd_ = -1;
    int WakeFd_[2] = {-1, -1};
    bool Failed_ = false;
    std::function<void()> OnRequest_;
    IBlockRequestTarget* Target_ = nullptr;
    TBlockRequestTimes Times_;
    std::thread Listener_;
    std::list<std::unique_ptr<Session>> Sessions_; // the listener's own
    std::atomic<std::size_t> OpenSessions_{0};
    std::atomic<std::uint32_t> NextRequester_{1};
    std::atomic<int> Requests_{0};
    std::atomic<int> Refused_{0};
    std::atomic<int> BlockSessionsEnded_{0};
    std::atomic<int> AcceptFailures_{0};
};
