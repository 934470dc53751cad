#pragma once
// A serial line (kind 0) whose port is a pseudo-terminal with the device simulator on the other side. The
// port's driver keeps DTR in FakeModemLines, which the simulator reads to tell line-select bytes.
#include "devices/lines/serial_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

class SimulatedLine : public ::testing::Test {
protected:
    static constexpr int ComNumber = 9; // port 8
    // Generous, so that a loaded machine does not turn an answer into a time-out; tests that only expect
    // failures wait the short time of the real port.
    static constexpr int PortTimeoutMs = 500;
    static constexpr int ShortTimeoutMs = 30;
    // Time-outs here are the simulator's silence, never a late answer: no quiet time worth waiting.
    static constexpr int QuietMs = 5;

    SimulatedLine() : lines(std::make_shared<FakeModemLines>()), sim([l = lines] { return l->Dtr(); }) {
        SetSerialDevicePath(ComNumber, sim.SlavePath());
        auto port = std::make_unique<COM>(std::make_unique<PtySerialDevice>(lines));
        com = port.get();
        auto transport = std::make_unique<SerialLineTransport>(std::move(port));
        serial = transport.get();
        serial->LateAnswerQuietMs = QuietMs;
        block.Init(0, std::move(transport), false);
    }
    ~SimulatedLine() override { ClearSerialDevicePaths(); }

    void SetUp() override {
        com->Timeout = PortTimeoutMs;
        ASSERT_TRUE(block.Open(ComNumber - 1));
    }

    // A lift block at (line, address) answering command 1 with high, low.
    void AddDevice(std::uint8_t line, std::uint8_t address, std::uint8_t high = 0, std::uint8_t low = 0) {
        sim.Change([&](SimLineController& c) { c.Device(line, address).Commands[1] = {high, low}; });
    }
    // Selects the line on the line controller and forgets what that sent.
    void Select(std::uint8_t line) {
        ASSERT_TRUE(block.SelectRay(line));
        sim.ClearRequests();
    }
    // Waits until the port has count bytes waiting (bytes cross the pair a moment after the write).
    bool WaitInQueue(std::uint32_t count) {
        for (int i = 0; i < 500 && com->InQueue() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return com->InQueue() == count;
    }

    std::shared_ptr<FakeModemLines> lines;
    DeviceSimulator sim;
    LIFTBLOCK block;
    COM* com = nullptr; // owned by the block's transport
    SerialLineTransport* serial = nullptr;
};
