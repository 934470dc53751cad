#include "devices/polling/pause_handshake.h"

#include "platform/clock.h"

namespace {

// Waits in 1 ms steps until done() holds; false after limitMs (counted both in steps and on the clock).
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

bool PauseHandshake::TakeRequest(std::uint32_t ticket) {
    return WaitUntil(
        [&] {
            std::uint32_t none = 0;
            return Pending.compare_exchange_strong(none, ticket);
        },
        OlderRequestWaitMs);
}

bool PauseHandshake::WaitForAcknowledge(std::uint32_t ticket) {
    // A worker that is not (or no longer) in its loop touches nothing: it serves the request before its
    // first step when it starts.
    return WaitUntil([&] { return Ack.load() == ticket || !InLoop.load(); }, AcknowledgeWaitMs);
}

bool PauseHandshake::Request() {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load())
        return true; // the worker itself: it does nothing else while it runs its caller
    if (Owner_.load() == me) {
        ++Depth_;
        return true;
    }
    std::uint32_t ticket = ++NextTicket_;
    if (ticket == 0)
        ticket = ++NextTicket_;
    if (!TakeRequest(ticket))
        return false;
    Owner_ = me;
    Depth_ = 1;
    if (WaitForAcknowledge(ticket))
        return true;
    Depth_ = 0;
    Owner_ = std::thread::id{};
    Pending = 0;
    return false;
}

void PauseHandshake::Release() {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load() || Owner_.load() != me)
        return;
    if (--Depth_ > 0)
        return;
    Owner_ = std::thread::id{};
    Pending = 0;
}

void PauseHandshake::EnterLoop() {
    LoopThread_ = std::this_thread::get_id();
    Ack = 0;
    InLoop = true;
}
