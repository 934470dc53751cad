#pragma once
// Derived objects and their blocks in PointList, polled step by step by a polling thread that is not
// running: each Poll(object) is one PollDevice as the cycle makes it, the object's DataSource being the
// block. The thread's line is the device simulator, for the objects that send requests to their block.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The settings the derived polls read, set for a test (the fixture's PollSettings puts them back), and the
// start-up mute and motor temperature limits, put back after each test.
class DerivedSettings {
public:
    DerivedSettings() : Mute_(StartupMuteCounter.load()) {
        TempPorog = 80;
        NoZero = true;
        TempStopLift = false;
        NoStopLiftMove = false;
        AutoCall = false;
        StartupMuteCounter = 0;
        LiftBreakShow = 0;
        Filter = false;
    }
    ~DerivedSettings() {
        StartupMuteCounter = Mute_;
        for (std::atomic<std::int8_t>& limit : MotorTemperatureLimits)
            limit = 80;
    }

private:
    std::int32_t Mute_;
};

class DerivedTest : public ::testing::Test {
protected:
    static constexpr int ComNumber = 14;
    static constexpr std::uint8_t Address = 0x21;

    DerivedTest() : thread(true, false, 0, "", 0) {}

    void SetUp() override {
        SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
        ASSERT_TRUE(port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs));
    }
    void TearDown() override {
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    // A block of the kind on line 0 that answered its last poll.
    std::shared_ptr<TGraphPoint> AddBlock(std::uint8_t kind, const std::string& name = "Блок") {
        auto block = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        block->SetType(kind);
        block->Luch = 0;
        block->Adr = Address;
        block->Attem = 1;
        block->Attrib = LIFTBLOCK::ProtocolXAttrib;
        block->PollHistory = 1;
        block->AnswerHistory = 1;
        PointList.Add(block);
        return block;
    }
    // An object of the kind showing the block (same name), owned by the recording window.
    std::shared_ptr<TGraphPoint> AddObject(std::uint8_t kind, const std::shared_ptr<TGraphPoint>& block) {
        auto object =
            std::make_shared<TGraphPoint>(window.Handle, 0, 0, block ? block->GetName() : "Объект", 0);
        object->SetType(kind);
        object->Attrib = 0;
        object->SetDataSource(block);
        PointList.Add(object);
        return object;
    }

    // One poll of the object as the cycle makes it.
    void Poll(const std::shared_ptr<TGraphPoint>& object) {
        thread.Current = object;
        thread.CurrentId = object->Id;
        thread.Source = object->GetDataSource();
        thread.WalkIndex = static_cast<std::int32_t>(*PointList.IndexOf(object.get()));
        PollDevice(thread);
        thread.Current.reset();
        thread.Source.reset();
        window.Pump();
    }
    void PollTimes(const std::shared_ptr<TGraphPoint>& object, int n) {
        for (int i = 0; i < n; ++i)
            Poll(object);
    }

    static bool Bit(const TGraphPoint& p, std::uint32_t bit) { return (p.NewState.load() & bit) != 0; }
    static bool Tripped(const TGraphPoint& p) { return Bit(p, StateBit::Tripped); }
    int States(const std::shared_ptr<TGraphPoint>& object) const {
        return window.Count(WM_OBJECT_STATE,
                            [&](const RecordingWindow::Received& r) { return r.WParam == object->Id; });
    }
    int ExchangesDone() const { return window.MainCommands(MC_EXCHANGE_DONE, 0); }

    // The block on the simulator.
    template <class F> void Device(F&& f) {
        port.Sim.Change([&](SimLineController& c) { f(c.Device(0, Address)); });
    }
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> r = port.Sim.Requests();
        port.Sim.ClearRequests();
        return r;
    }
    static bool Has(const std::vector<std::string>& requests, const std::string& r) {
        return std::find(requests.begin(), requests.end(), r) != requests.end();
    }

    TempFolder folder;
    PollSettings settings;
    DerivedSettings derivedSettings;
    RecordingWindow window;
    SimulatedLinePort port;
    ComThread thread;
};
