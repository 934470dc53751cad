#pragma once
// One lift block on the device simulator, polled step by step by a polling thread that is not running:
// each Poll() is one PollDevice as the cycle calls it.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

// The second status byte of a lift block's answer.
inline constexpr std::uint8_t ControllerAnswers = 0x02; // the lift controller answered the block
inline constexpr std::uint8_t InputsValid = 0x80;       // the inputs are valid

class LiftPollTest : public ::testing::Test {
protected:
    static constexpr int ComNumber = 12;
    static constexpr std::uint8_t Address = 0x11;

    LiftPollTest() : thread(true, false, 0, "", 0) {}

    void SetUp() override {
        SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
        ASSERT_TRUE(port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs));
        point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
        point->Type = 0;
        point->Luch = 0;
        point->Adr = Address;
        point->Attem = 1;
        point->Attrib = AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib;
        point->SetDataSource(point);
        index = *PointList.Add(point);
        Device([](SimDevice& d) { d.Commands[255] = {0x21, 0}; });
    }
    void TearDown() override {
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    template <class F> void Device(F&& f) {
        port.Sim.Change([&](SimLineController& c) { f(c.Device(0, Address)); });
    }
    // The seven bytes of the fast read: second status, inputs, motor temperature, telemetry, lift flags,
    // fault bits; the seventh says which of them are valid.
    void SetBlock(std::uint8_t status2, std::uint8_t inputs, std::uint8_t flags = 0, std::uint8_t faults = 0,
                  std::uint8_t temperature = 0, std::uint8_t telemetry = 0) {
        Device(
            [&](SimDevice& d) { d.Block = {status2, inputs, temperature, telemetry, flags, faults, 0xE0}; });
    }
    void RemoveDevice() {
        port.Sim.Change([](SimLineController& c) { c.Devices.erase({0, Address}); });
    }

    // One poll of the record as the cycle makes it; then the window's messages are taken in.
    void Poll() {
        MakeCurrent();
        PollDevice(thread);
        thread.Current.reset();
        thread.Source.reset();
        window.Pump();
    }
    // The record as the thread's current one, for the evaluation steps that need no line.
    void MakeCurrent() {
        thread.Current = point;
        thread.CurrentId = point->Id;
        thread.Source = point;
        thread.SourceName = point->GetName();
        thread.WalkIndex = static_cast<std::int32_t>(index);
    }

    bool NewBit(std::uint32_t bit) const { return (point->NewState.load() & bit) != 0; }
    // Requests since the last call, as the simulator saw them.
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> r = port.Sim.Requests();
        port.Sim.ClearRequests();
        return r;
    }
    static bool Has(const std::vector<std::string>& requests, const std::string& r) {
        return std::find(requests.begin(), requests.end(), r) != requests.end();
    }
    int ObjectStates() const { return window.Count(WM_OBJECT_STATE); }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    ComThread thread;
    std::shared_ptr<TGraphPoint> point;
    std::size_t index = 0;
};
