#pragma once
// The converter's side of the serial tunnel: takes a request datagram, runs it on the converter's serial
// port with the simulated line controller behind it, and makes the answer datagram. Bytes the line
// controller sends become readable at their time (its answer delays), so a read waits for them as a real
// port would, up to the time-out the workstation set. A byte written while DTR is raised is a line select.
//
// Used by the simulator's thread only; the state it shares with the tests is guarded by the simulator's
// lock, which it takes itself, never while it waits.
#include "tests/support/device_simulator_engine.h"
#include "tests/support/device_simulator_net_state.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class ConverterPort {
public:
    using Clock = std::chrono::steady_clock;
    // wait(ms): sleeps, false when the simulator is stopping.
    using Wait = std::function<bool(int)>;

    ConverterPort(std::mutex& lock, LineControllerEngine& engine, SimConverterPort& port,
                  std::atomic<int>& answersSent);

    // The answer to one request; empty for a datagram that is no request.
    std::string Handle(std::string_view request, const Wait& wait);
    // Lets the line controller's bytes whose time has come into the input queue (under the lock).
    void Arrive();

private:
    struct Pending {
        Clock::time_point At;
        std::string Bytes;
    };

    void ArriveLocked(Clock::time_point now);
    void WriteLocked(std::string_view bytes);
    // Up to count bytes within timeoutMs; fewer when the time ran out.
    std::string ReadBytes(std::size_t count, int timeoutMs, const Wait& wait);
    std::string Status(std::uint8_t command, std::uint16_t packet, std::int32_t result,
                       std::string_view data);

    std::mutex& Lock_;
    LineControllerEngine& Engine_;
    SimConverterPort& Port_;
    std::atomic<int>& AnswersSent_;
    std::deque<Pending> Pending_; // sent by the line controller, not yet arrived
    std::string Input_;           // arrived, not yet read
    Clock::time_point LastAt_{};
    Clock::time_point LastByte_{};
};
