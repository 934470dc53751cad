// The ping thread's pause handshake: the same rules as the polling threads', so that THREADS::PauseAll
// holds it off PointList while records are removed.
#include "devices/ping_thread.h"

#include "platform/clock.h"

namespace {

// Waits in 1 ms steps until done() holds; false after limitMs.
template <class Done> bool WaitUntil(Done&& done, int limitMs) {
    const std::uint32_t start = GetTickCount();
    for (int i = 0;; ++i) {
        if (done())
            return true;
        if (i >= limitMs || TicksSince(start) >= static_cast<std::uint32_t>(limitMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

bool TPingThread::RequestPause() {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load())
        return true;
    if (PauseOwner_.load() == me) {
        ++PauseDepth_;
        return true;
    }
    std::uint32_t ticket = ++NextTicket_;
    if (ticket == 0)
        ticket = ++NextTicket_;
    const bool taken = WaitUntil(
        [&] {
            std::uint32_t none = 0;
            return PausePending_.compare_exchange_strong(none, ticket);
        },
        OlderRequestWaitMs);
    if (!taken)
        return false;
    PauseOwner_ = me;
    PauseDepth_ = 1;
    // A thread that is not (or no longer) in its loop touches no record: it serves the request first.
    if (WaitUntil([&] { return PauseAck_.load() == ticket || !InLoop_.load(); }, AcknowledgeWaitMs))
        return true;
    PauseDepth_ = 0;
    PauseOwner_ = std::thread::id{};
    PausePending_ = 0;
    return false;
}

void TPingThread::ReleasePause() {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load() || PauseOwner_.load() != me)
        return;
    if (--PauseDepth_ > 0)
        return;
    PauseOwner_ = std::thread::id{};
    PausePending_ = 0;
}

bool TPingThread::ServicePause() {
    std::uint32_t ticket;
    while ((ticket = PausePending_.load()) != 0 && !Terminated()) {
        PauseAck_ = ticket;
        SleepOrTerminated(PauseStep);
    }
    PauseAck_ = 0;
    return !Terminated();
}
