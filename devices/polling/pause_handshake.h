#pragma once
// The pause handshake of a worker thread that lends what it works on (a line, PointList) to other threads.
//
// A borrower takes the request atomically, so two borrowers never share it; the worker acknowledges it
// between two steps and then touches nothing until the request is withdrawn. The thread that took the
// request gives it back; it may take it again meanwhile (nested), each take matched by one release. The
// worker never waits on itself: its own requests answer true at once and its releases do nothing.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class PauseHandshake {
public:
    static constexpr int OlderRequestWaitMs = 2000; // Request: wait for an older request to go
    static constexpr int AcknowledgeWaitMs = 5000;  // Request: wait for the worker to pause
    static constexpr std::chrono::milliseconds ServeStep{5};

    // Borrower side. True once the worker is paused for the caller: at once when the worker is not in its
    // loop, else when it acknowledged. False (nothing held) when an older request stood for 2 s or the
    // worker did not acknowledge within 5 s.
    bool Request();
    // Gives the pause back; only the thread that took it can, and a nested take needs its own release.
    void Release();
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

private:
    bool TakeRequest(std::uint32_t ticket);
    bool WaitForAcknowledge(std::uint32_t ticket);

    std::atomic<std::uint32_t> NextTicket_{0};
    std::atomic<std::thread::id> Owner_{};
    std::atomic<int> Depth_{0};
    std::atomic<std::thread::id> LoopThread_{};
};
