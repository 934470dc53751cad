#pragma once
// One copy of the workstation per user: the first copy holds an exclusive lock on a lock file and listens
// on the program's local socket beside it; a second copy finds the lock taken, asks the first through the
// socket to come to the front, and ends. The lock is taken in one step, so two copies started together
// cannot both win. The folder and the socket are the user's own; a request from another user is refused.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

class TSingleInstance {
public:
    // folder: where the lock file and the socket live; empty: $XDG_RUNTIME_DIR, else a folder of the user's
    // own under /tmp.
    explicit TSingleInstance(std::string folder = {});
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock; true for the first copy, which then listens for requests (onRequest runs on the
    // listener's thread). False when another copy holds it, or when the lock file cannot be made (Failed).
    bool Acquire(std::function<void()> onRequest);
    // The second copy: asks the running copy to come to the front; true when it acknowledged. Retries for
    // up to waitMs while the running copy is still opening its socket.
    bool AskRunningCopy(int waitMs = 2000) const;
    bool Failed() const { return Failed_; }
    // Requests served so far.
    int Requests() const { return Requests_.load(); }

    const std::string& LockPath() const { return LockPath_; }
    const std::string& SocketPath() const { return SocketPath_; }

private:
    void Listen();

    std::string LockPath_;
    std::string SocketPath_;
    int LockFd_ = -1;
    int ListenFd_ = -1;
    int WakeFd_[2] = {-1, -1};
    bool Failed_ = false;
    std::function<void()> OnRequest_;
    std::thread Listener_;
    std::atomic<int> Requests_{0};
};
