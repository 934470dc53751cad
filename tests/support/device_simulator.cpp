/*
 * Answers requests read from Pty_.MasterFd(). The constructor starts a thread that polls that
 * descriptor, feeds each byte to Engine_ with a select flag, and writes the resulting outputs back
 * after their delays, counting them in AnswersSent_. Lock_ is held by the thread while it feeds
 * Engine_ and by the readers Snapshot, Requests and ClearRequests. Stop, which the destructor also
 * runs, raises Stop_, wakes any delay and joins the thread.
 */
#include "tests/support/device_simulator.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PollMs = 20;
// A request that stops half-way for this long is dropped.
constexpr auto FrameGap = std::chrono::milliseconds(300);

} // namespace

DeviceSimulator::DeviceSimulator(std::function<bool()> dtr)
    : DeviceSimulator(SimLineController{}, std::move(dtr)) {}

DeviceSimulator::DeviceSimulator(SimLineController state, std::function<bool()> dtr)
    : Dtr_(std::move(dtr)), State_(std::move(state)) {
    Thread_ = std::thread([this] { Run(); });
}

DeviceSimulator::~DeviceSimulator() {
    Stop();
}

// Stop_ is set under StopLock_ before the notify, so a wait in SleepUnlessStopped cannot miss it.
// The joinable check lets the destructor call Stop again after an explicit call.
void DeviceSimulator::Stop() {
    {
        std::lock_guard<std::mutex> lock(StopLock_);
        Stop_ = true;
    }
    StopSignal_.notify_all();
    if (Thread_.joinable())
        Thread_.join();
}

SimLineController DeviceSimulator::Snapshot() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return State_;
}

std::vector<std::string> DeviceSimulator::Requests() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Engine_.Requests;
}

void DeviceSimulator::ClearRequests() {
    std::lock_guard<std::mutex> lock(Lock_);
    Engine_.Requests.clear();
}

bool DeviceSimulator::WaitForAnswers(int count, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (AnswersSent_.load() < count) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool DeviceSimulator::SleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> lock(StopLock_);
    return !StopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Stop_.load(); });
}

void DeviceSimulator::Run() {
    const int fd = Pty_.MasterFd();
    auto lastByte = Clock::now();
    while (!Stop_) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms timeout makes the loop look at Stop_ at least that often. EINTR retries, and
        // any other poll error ends the thread.
        const int ready = ::poll(&p, 1, PollMs);
        if (ready <= 0 || !(p.revents & POLLIN)) {
            if (ready < 0 && errno != EINTR)
                return;
            continue;
        }
        unsigned char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const bool dtr = Dtr_ && Dtr_();
        std::vector<SimOutput> answers;
        {
            std::lock_guard<std::mutex> lock(Lock_);
            // The gap is measured from the end of the previous chunk, so a half-fed frame older
            // than 300 ms is dropped before the new bytes are fed.
            if (Engine_.InFrame() && Clock::now() - lastByte > FrameGap)
                Engine_.ResetFrame();
            for (ssize_t i = 0; i < n; ++i) {
                // With a Dtr_ callback, its value, read once per chunk, decides. Without one, a
                // byte selects only outside a frame and when StartsRequest is false for it.
                const bool select =
                    Dtr_ ? dtr : !Engine_.InFrame() && !LineControllerEngine::StartsRequest(buffer[i]);
                for (SimOutput& out : Engine_.Feed(buffer[i], select))
                    answers.push_back(std::move(out));
            }
        }
        // Outputs are written after Lock_ is released, so Snapshot and Requests are not held up by
        // the delays.
        for (const SimOutput& out : answers) {
            if (out.DelayMs > 0 && !SleepUnlessStopped(out.DelayMs))
                return;
            if (!out.Bytes.empty())
                Pty_.Write(out.Bytes);
            ++AnswersSent_;
        }
        lastByte = Clock::now();
    }
}
