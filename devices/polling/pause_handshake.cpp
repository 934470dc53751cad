#include "devices/polling/pause_handshake.h"

#include "platform/clock.h"

#include <algorithm>
#include <vector>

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

// The requests this thread has taken; given back when the thread ends.
class HeldRequests {
public:
    ~HeldRequests() {
        const std::thread::id me = std::this_thread::get_id();
        for (const std::weak_ptr<PauseHandshake::Life>& held : Held_)
            WithHandshake(held, [&](PauseHandshake& h) { h.ReleaseHeldBy(me); });
    }
    void Add(const std::shared_ptr<PauseHandshake::Life>& life) {
        // Entries given back meanwhile (also by other threads) or gone are dropped here.
        const std::thread::id me = std::this_thread::get_id();
        std::erase_if(Held_, [&](const std::weak_ptr<PauseHandshake::Life>& held) {
            if (held.lock() == life)
                return true;
            bool keep = false;
            WithHandshake(held, [&](PauseHandshake& h) { keep = h.HeldBy(me); });
            return !keep;
        });
        Held_.push_back(life);
    }

private:
    template <class F> static void WithHandshake(const std::weak_ptr<PauseHandshake::Life>& held, F&& f) {
        const std::shared_ptr<PauseHandshake::Life> life = held.lock();
        if (!life)
            return;
        std::lock_guard lock(life->Lock);
        if (life->Handshake)
            f(*life->Handshake);
    }

    std::vector<std::weak_ptr<PauseHandshake::Life>> Held_;
};

thread_local HeldRequests ThisThreadHolds;

} // namespace

PauseHandshake::PauseHandshake() : Life_(std::make_shared<Life>()) {
    Life_->Handshake = this;
}

PauseHandshake::~PauseHandshake() {
    std::lock_guard lock(Life_->Lock);
    Life_->Handshake = nullptr;
}

void PauseHandshake::Withdraw() {
    Owner_ = std::thread::id{};
    Depth_ = 0;
    Borrower_ = 0;
    Pending = 0;
}

std::vector<std::pair<std::thread::id, int>>::iterator PauseHandshake::GivenBackOf(std::thread::id holder) {
    return std::find_if(GivenBack_.begin(), GivenBack_.end(),
                        [&](const std::pair<std::thread::id, int>& g) { return g.first == holder; });
}

bool PauseHandshake::TakeRequest(std::uint32_t ticket, std::uint64_t borrower) {
    return WaitUntil(
        [&] {
            std::lock_guard lock(Lock_);
            if (Pending.load() != 0)
                return false;
            // A new take: what the thread took before is settled.
            if (const auto given = GivenBackOf(std::this_thread::get_id()); given != GivenBack_.end())
                GivenBack_.erase(given);
            Owner_ = std::this_thread::get_id();
            Depth_ = 1;
            Borrower_ = borrower;
            Pending = ticket;
            return true;
        },
        OlderRequestWaitMs.load());
}

bool PauseHandshake::WaitForAcknowledge(std::uint32_t ticket) {
    // A worker that is not (or no longer) in its loop touches nothing: it serves the request before its
    // first step when it starts. A request withdrawn meanwhile (given back for the same device by another
    // thread) is not waited for.
    bool acknowledged = false;
    WaitUntil(
        [&] {
            if (Pending.load() != ticket)
                return true;
            acknowledged = Ack.load() == ticket || !InLoop.load();
            return acknowledged;
        },
        AcknowledgeWaitMs.load());
    return acknowledged;
}

bool PauseHandshake::Request(std::uint64_t borrower) {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load())
        return true; // the worker itself: it does nothing else while it runs its caller
    {
        std::lock_guard lock(Lock_);
        if (Pending.load() != 0 && Owner_ == me) {
            ++Depth_;
            return true;
        }
    }
    std::uint32_t ticket = ++NextTicket_;
    if (ticket == 0)
        ticket = ++NextTicket_;
    if (!TakeRequest(ticket, borrower))
        return false;
    ThisThreadHolds.Add(Life_);
    if (WaitForAcknowledge(ticket))
        return true;
    std::lock_guard lock(Lock_);
    if (Pending.load() == ticket)
        Withdraw();
    return false;
}

void PauseHandshake::Release(std::uint64_t borrower) {
    const std::thread::id me = std::this_thread::get_id();
    if (me == LoopThread_.load())
        return;
    std::lock_guard lock(Lock_);
    if (Pending.load() != 0 && Owner_ == me) {
        if (--Depth_ <= 0)
            Withdraw();
        return;
    }
    // A late release of a request given back for this thread: the request standing now is another's.
    if (const auto given = GivenBackOf(me); given != GivenBack_.end()) {
        if (--given->second <= 0)
            GivenBack_.erase(given);
        return;
    }
    if (Pending.load() != 0 && borrower != 0 && borrower == Borrower_) {
        GivenBack_.emplace_back(Owner_, Depth_);
        Withdraw();
    }
}

void PauseHandshake::ReleaseHeldBy(std::thread::id holder) {
    std::lock_guard lock(Lock_);
    if (const auto given = GivenBackOf(holder); given != GivenBack_.end())
        GivenBack_.erase(given);
    if (Pending.load() != 0 && Owner_ == holder)
        Withdraw();
}

bool PauseHandshake::HeldBy(std::thread::id holder) {
    std::lock_guard lock(Lock_);
    return (Pending.load() != 0 && Owner_ == holder) || GivenBackOf(holder) != GivenBack_.end();
}

void PauseHandshake::EnterLoop() {
    LoopThread_ = std::this_thread::get_id();
    Ack = 0;
    InLoop = true;
}
