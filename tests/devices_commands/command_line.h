#pragma once
// A serial line with one lift block (line 0, address 17) behind the simulated line controller, selected
// as SelectDevice leaves it, and the helpers that spell the requests it should see.
#include "devices/protocol/line_commands.h"
#include "tests/devices_protocol/simulated_line.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using Requests = std::vector<std::string>;

class CommandLine : public SimulatedLine {
protected:
    static constexpr std::uint8_t Line = 0;
    static constexpr std::uint8_t Adr = 17;

    void SetUp() override {
        SimulatedLine::SetUp();
        AddDevice(Line, Adr);
        Select(Line);
        block.Address = Adr;
        block.Attempts = 2; // the attempts cache, as the device's Attem set it
    }

    template <class F> void Device(F&& f) {
        sim.Change([&](SimLineController& c) { f(c.Device(Line, Adr)); });
    }
    SimDevice DeviceNow() { return *sim.Snapshot().FindDevice(Line, Adr); }
    void SilenceDevice() {
        Device([](SimDevice& d) { d.Status = 0; });
    }

    // "X 11 cc pp" to the block.
    static std::string X(std::uint8_t command, std::uint8_t parameter) {
        char text[16];
        std::snprintf(text, sizeof text, "X %02X %02X %02X", Adr, command, parameter);
        return text;
    }
    // A synchronisation and the service bytes with commands 20 and 21 alternating.
    static Requests Service(const std::vector<std::uint8_t>& bytes) {
        Requests out{X(19, 0)};
        AppendSteps(out, bytes, 20);
        return out;
    }
    // Steps going on from the command given.
    static std::uint8_t AppendSteps(Requests& out, const std::vector<std::uint8_t>& bytes,
                                    std::uint8_t command) {
        for (std::uint8_t b : bytes) {
            out.push_back(X(command, b));
            command = command == 20 ? 21 : 20;
        }
        return command;
    }
    static Requests Repeated(const std::string& request, int count) { return Requests(count, request); }
    static Requests Join(Requests a, const Requests& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // A pause that only records.
    std::vector<std::chrono::milliseconds> pauses;
    LinePause Record() {
        return [this](std::chrono::milliseconds t) { pauses.push_back(t); };
    }
};
