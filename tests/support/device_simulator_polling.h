#pragma once
// Polling against the device simulator: a simulated line whose port has a fake DTR (so line selects are
// told apart as the line controller does) and generous time-outs, a main window that records what the
// polling threads post, and the settings the polls read, put back after each test.
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/lines/serial_line_transport.h"
#include "devices/polling/com_thread.h"
#include "devices/protocol/lift_block.h"
#include "tests/support/device_simulator.h"
#include "tests/support/pty_pair.h"
#include "tests/support/settings_snapshot.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A line controller on a pseudo-terminal; Attach gives a LIFTBLOCK a port on it.
class SimulatedLinePort {
public:
    // Long enough that a loaded machine does not turn an answer into a time-out.
    static constexpr int PortTimeoutMs = 1000;

    SimulatedLinePort() : Lines(std::make_shared<FakeModemLines>()), Sim([l = Lines] { return l->Dtr(); }) {}

    // Replaces the block's transport by a serial port on the simulator (kind 0) and opens it on the port
    // number the block had (its device path set to the simulator by the caller).
    bool Attach(LIFTBLOCK& block, int timeoutMs = PortTimeoutMs) {
        return Attach(block, block.GetPortNumber(), timeoutMs);
    }
    // The same for the line of a built polling thread, on the port the thread would open.
    bool Attach(ComThread& thread, int timeoutMs = PortTimeoutMs) {
        return Attach(thread.Block, thread.LinePort, timeoutMs);
    }
    bool Attach(LIFTBLOCK& block, int portNumber, int timeoutMs) {
        auto port = std::make_unique<COM>(std::make_unique<PtySerialDevice>(Lines));
        port->Timeout = timeoutMs;
        Com = port.get();
        block.Init(0, std::make_unique<SerialLineTransport>(std::move(port)), false);
        return block.Open(portNumber);
    }

    std::shared_ptr<FakeModemLines> Lines;
    DeviceSimulator Sim;
    // The port of the last Attach, owned by the block: a test that waits out a silent line sets its
    // time-out short while no thread runs on it.
    COM* Com = nullptr;
};

// Waits for the condition; false when it did not come within the time-out (a safety net only).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A main window made of a plain queue, pumped by the test thread: it becomes LiftMain and records every
// message it gets.
class RecordingWindow {
public:
    struct Received {
        UINT Msg = 0;
        WPARAM WParam = 0;
        LPARAM LParam = 0;
        std::string Text; // the text the message carried, if any
    };

    RecordingWindow() {
        Handle = RegisterWindow(
            [this](Message& m) {
                Messages.push_back({m.Msg, m.WParam, m.LParam, m.Text ? *m.Text : std::string()});
                return LRESULT{0};
            },
            Queue);
        LiftMain = Handle;
    }
    ~RecordingWindow() {
        LiftMain = 0;
        UnregisterWindow(Handle);
    }

    void Pump() { Queue.Pump(); }
    // Pumps until the condition holds over the messages received so far.
    bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            Queue.Pump();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            Queue.WaitAndPump(std::chrono::milliseconds(10));
        }
    }
    int Count(UINT msg, std::function<bool(const Received&)> match = {}) const {
        int n = 0;
        for (const Received& r : Messages)
            if (r.Msg == msg && (!match || match(r)))
                ++n;
        return n;
    }
    int MainCommands(LPARAM code, WPARAM channel) const {
        return Count(WM_MAIN_COMMAND,
                     [&](const Received& r) { return r.LParam == code && r.WParam == channel; });
    }
    int CycleEnds(WPARAM channel) const {
        return MainCommands(MC_LAMP_CYCLE, channel) + MainCommands(MC_LAMP_CYCLE_ALT, channel);
    }

    MessageQueue Queue;
    HWND Handle = 0;
    std::vector<Received> Messages;
};

// Quick polling settings for a test; every setting is put back afterwards.
class PollSettings : public SettingsSnapshot {
public:
    PollSettings() {
        OprosPeriod = 20;
        OprosPause = 0;
        NoMoveTime = 0;
    }
};
