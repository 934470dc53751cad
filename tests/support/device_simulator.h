#pragma once
// The device simulator: a line controller with devices behind it on a pseudo-terminal, answering from its
// own thread. The port under test opens SlavePath(). Tests change the state at any time through Change();
// every answer is built from the state as it is when the request is complete.
//
// A pseudo-terminal carries no modem lines. Give the simulator the DTR of the port's fake driver
// (FakeModemLines) and it takes a byte sent with DTR raised as a line select, as the line controller does;
// without it, a byte that begins no request is a line select (line bytes below '1' = 0x31).
#include "tests/support/device_simulator_engine.h"
#include "tests/support/pty_pair.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DeviceSimulator {
public:
    // Throws std::runtime_error when no pseudo-terminal can be made.
    explicit DeviceSimulator(std::function<bool()> dtr = {});
    DeviceSimulator(SimLineController state, std::function<bool()> dtr = {});
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    const std::string& SlavePath() const { return Pty_.SlavePath(); }

    // Runs f on the state under the simulator's lock.
    template <class F> void Change(F&& f) {
        std::lock_guard<std::mutex> lock(Lock_);
        f(State_);
    }
    SimLineController Snapshot() const;

    // Requests seen since the start or the last ClearRequests ("SEL 01", "X 11 01 00", ...).
    std::vector<std::string> Requests() const;
    void ClearRequests();
    // Answers written to the line so far (an answer left out by a fault counts too).
    int AnswersSent() const { return AnswersSent_.load(); }
    // Waits until at least count answers went out; false on time-out.
    bool WaitForAnswers(int count, int timeoutMs) const;

    // Ends the thread (the destructor does it too).
    void Stop();

private:
    void Run();
    bool SleepUnlessStopped(int ms);

    PtyPair Pty_;
    std::function<bool()> Dtr_;
    mutable std::mutex Lock_;
    SimLineController State_;
    LineControllerEngine Engine_{State_};
    std::atomic<int> AnswersSent_{0};
    std::atomic<bool> Stop_{false};
    std::mutex StopLock_;
    std::condition_variable StopSignal_;
    std::thread Thread_;
};
