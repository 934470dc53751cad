#pragma once
// A duplex data block (kind 12) on the device simulator with a meter behind it, polled step by step by a
// polling thread that is not running: each Poll() is one PollDevice as the cycle calls it. The block's and
// the meter's simulations live in the simulator's state; Sim() runs code on them under its lock.
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_duplex.h"
#include "tests/support/device_simulator_meters.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class DuplexPollTest : public ::testing::Test {
protected:
    static constexpr int ComNumber = 15;
    static constexpr std::uint8_t Address = 0x31;

    DuplexPollTest() : thread(true, false, 0, "", 0) {}

    void SetUp() override {
        SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
        ASSERT_TRUE(port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs));
        block = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Теплосчётчик", 0);
        block->SetType(KindDuplexBlock);
        block->Luch = 0;
        block->Adr = Address;
        block->Attem = 1;
        block->Attrib = LIFTBLOCK::ProtocolXAttrib;
        block->KindArea.OprosTime = 1;
        block->SetDataSource(block);
        PointList.Add(block);
        port.Sim.Change([&](SimLineController& c) { c.Device(0, Address).Behaviour = data; });
    }
    void TearDown() override {
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    // The meter of this type behind the block.
    template <class Meter> std::shared_ptr<Meter> Connect(std::uint8_t type, std::shared_ptr<Meter> meter) {
        block->KindArea.Device = type;
        Sim([&] { data->Meter = meter; });
        return meter;
    }

    void MakeCurrent() {
        thread.Current = block;
        thread.CurrentId = block->Id;
        thread.Source = block;
        thread.SourceName = block->GetName();
        thread.WalkIndex = static_cast<std::int32_t>(PointList.IndexOf(block.get()).value_or(0));
    }
    // One poll of the block as the cycle makes it; then the window's messages are taken in.
    void Poll() {
        MakeCurrent();
        PollDevice(thread);
        thread.Current.reset();
        thread.Source.reset();
        window.Pump();
    }
    // The meter's read alone, the block selected.
    bool Read(bool (*read)(ComThread&)) {
        MakeCurrent();
        EXPECT_TRUE(thread.Block.SelectDevice(*block));
        const bool ok = read(thread);
        thread.Current.reset();
        thread.Source.reset();
        return ok;
    }

    template <class F> void Sim(F&& f) {
        port.Sim.Change([&](SimLineController&) { f(); });
    }
    void SetFault(SimFault fault) {
        port.Sim.Change([&](SimLineController& c) { c.Fault = fault; });
    }
    void SetStatus(std::uint8_t status) {
        port.Sim.Change([&](SimLineController& c) { c.Device(0, Address).Status = status; });
    }
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> r = port.Sim.Requests();
        port.Sim.ClearRequests();
        return r;
    }
    float Value(int i) const { return block->GetDuplexValue(i); }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    ComThread thread;
    std::shared_ptr<TGraphPoint> block;
    std::shared_ptr<SimDataBlock> data = std::make_shared<SimDataBlock>();
};
