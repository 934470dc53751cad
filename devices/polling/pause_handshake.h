#pragma once
// The pause handshake of a worker thread that lends what it works on (a line, PointList) to other threads.
//
// A borrower takes the request atomically, so two borrowers never share it; the worker acknowledges it
// between two steps and then touches nothing until the request is withdrawn. The thread that took the
// request gives it back; it may take it again meanwhile (nested), each take matched by one release.
// A request taken for a device (borrower, its record Id) may also be given back by another thread for the
// same device: a window whose worker took the line gives it back from its close handler. A borrowing
// thread that ends still holding the request gives it back as it ends. The worker never waits on itself:
// its own requests answer true at once and its releases do nothing.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class PauseHandshake {
public:
    static constexpr int DefaultOlderRequestWaitMs = 2000; // Request: wait for an older request to go
    static constexpr int DefaultAcknowledgeWaitMs = 5000;  // Request: wait for the worker to pause
    static constexpr std::chrono::milliseconds ServeStep{5};

    PauseHandshake();
    ~PauseHandshake();
    PauseHandshake(const PauseHandshake&) = delete;
    PauseHandshake& operator=(const PauseHandshake&) = delete;

    // Borrower side. True once the worker is paused for the caller: at once when the worker is not in its
    // loop, else when it acknowledged. False (nothing held) when an older request stood for
    // OlderRequestWaitMs or the worker did not acknowledge within AcknowledgeWaitMs. borrower: the device
    // the request is for (0 = none).
    bool Request(std::uint64_t borrower = 0);
    // Gives the pause back: the thread that took it (a nested take needs its own release), or another
    // thread naming the same device.
    void Release(std::uint64_t borrower = 0);
    // No request stands.
    bool NotPaused() const { return Pending.load() == 0; }

    // Worker side, on the worker's thread. A request taken before EnterLoop stands: the loop serves it
    // first.
    void EnterLoop();
    void LeaveLoop() { InLoop = false; }
    // Acknowledges the standing request until it is withdrawn or stopped() holds; sleep(ServeStep) waits
    // one step. The acknowledgement is withdrawn on the way out.
    template <class Stopped, class Sleep> void Serve(Stopped&& stopped, Sleep&& sleep) {
        std::uint32_t ticket;
        while ((ticket = Pending.load()) != 0 && !stopped()) {
            Ack = ticket;
            sleep(ServeStep);
        }
        Ack = 0;
    }

    // The standing request's number (0 = none), the number the worker acknowledged, and whether the
    // worker runs its loop.
    std::atomic<std::uint32_t> Pending{0};
    std::atomic<std::uint32_t> Ack{0};
    std::atomic<bool> InLoop{false};
    // How long Request waits for an older request to go and for the acknowledgement.
    std::atomic<int> OlderRequestWaitMs{DefaultOlderRequestWaitMs};
    std::atomic<int> AcknowledgeWaitMs{DefaultAcknowledgeWaitMs};

    // Kept by the threads that hold a request, so that one that ends gives it back; cut off when the
    // handshake goes.
    struct Life {
        std::mutex Lock;
        PauseHandshake* Handshake = nullptr;
    };
    // The request held by that thread is given back (the thread ended).
    void ReleaseHeldBy(std::thread::id holder);
    // That thread holds the request, or still owes releases of one given back for it.
    bool HeldBy(std::thread::id holder);

private:
    bool TakeRequest(std::uint32_t ticket, std::uint64_t borrower);
    bool WaitForAcknowledge(std::uint32_t ticket);
    // With Lock_ held.
    void Withdraw();
    // With Lock_ held: the releases the thread still owes for a request given back for it.
    std::vector<std::pair<std::thread::id, int>>::iterator GivenBackOf(std::thread::id holder);

    std::mutex Lock_; // Owner_, Depth_, Borrower_, GivenBack_ and every change of Pending
    std::thread::id Owner_{};
    int Depth_ = 0;
    std::uint64_t Borrower_ = 0;
    // Threads whose request another thread gave back for them, with the releases still to come from them:
    // those releases no longer name a request of theirs.
    std::vector<std::pair<std::thread::id, int>> GivenBack_;
    std::atomic<std::uint32_t> NextTicket_{0};
    std::atomic<std::thread::id> LoopThread_{};
    std::shared_ptr<Life> Life_;
};
