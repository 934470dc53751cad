#pragma once
// A lift block on the device simulator whose lift controller is of another maker: on a serial line with the
// controller behind the block's byte channel at the block's Adr485, or on a gateway line for the controllers
// reached through data frames. A polling thread that is not running polls it step by step.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/lines/zul73gw_line_transport.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/device_simulator_serial_lift.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint8_t InputsValid = 0x80;       // second status byte: the inputs are valid
inline constexpr std::uint8_t ControllerAnswers = 0x02; // second status byte: the lift side answers

// The record and the steps of a poll, whatever the line.
class SerialLiftBase : public ::testing::Test {
protected:
    static constexpr std::uint8_t Address = 0x11;
    static constexpr std::uint8_t ControllerAt = 0x12; // Adr485

    SerialLiftBase() : thread(true, false, 0, "", 0) {}

    void MakeLift(std::uint8_t serialType) {
        point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
        point->Type = 0;
        point->Luch = 0;
        point->Adr = Address;
        point->Attem = 1;
        point->Attrib = AttribBit::LiftControllerPolled | AttribBit::SerialLift | LIFTBLOCK::ProtocolXAttrib;
        point->KindArea.SetSerialType(serialType);
        point->KindArea.Adr485 = ControllerAt;
        point->KindArea.BzlType = 1;
        point->SetDataSource(point);
        index = *PointList.Add(point);
    }
    void TearDown() override {
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    void MakeCurrent() {
        thread.Current = point;
        thread.CurrentId = point->Id;
        thread.Source = point;
        thread.WalkIndex = static_cast<std::int32_t>(index);
    }
    void Forget() {
        thread.Current.reset();
        thread.Source.reset();
        window.Pump();
    }
    // One poll of the lift block's controller part; its result (-1, 0, 1).
    int PollOnce() {
        MakeCurrent();
        const int result = thread.Block.SelectDevice(*point) ? PollLiftBlock(thread) : -2;
        EXPECT_EQ(thread.Block.Address, Address) << "the block's own address is put back";
        Forget();
        return result;
    }
    // One whole poll as the cycle makes it.
    void Poll() {
        MakeCurrent();
        PollDevice(thread);
        Forget();
    }
    std::vector<int> PollTimes(int n) {
        std::vector<int> results;
        for (int i = 0; i < n; ++i)
            results.push_back(PollOnce());
        return results;
    }

    bool NewBit(std::uint32_t bit) const { return (point->NewState.load() & bit) != 0; }
    std::uint8_t SerialType() const { return point->KindArea.GetSerialType(); }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    ComThread thread;
    std::shared_ptr<TGraphPoint> point;
    std::size_t index = 0;
};

// On a serial line: the block at Address, the controller's side at ControllerAt.
class SerialLiftTest : public SerialLiftBase {
protected:
    static constexpr int ComNumber = 13;

    void SetUp() override {
        SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
        ASSERT_TRUE(port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs));
        Block([](SimDevice& d) {
            d.Commands[255] = {0x21, 0};
            d.Commands[1] = {InputsValid | ControllerAnswers, 0};
        });
    }

    template <class F> void Block(F&& f) {
        port.Sim.Change([&](SimLineController& c) { f(c.Device(0, Address)); });
    }
    template <class F> void Controller(F&& f) {
        port.Sim.Change([&](SimLineController& c) { f(c.Device(0, ControllerAt)); });
    }
    // The controller of another maker behind the byte channel, made on first use.
    template <class F> void Lift(SimSerialLift::Kind kind, F&& f) {
        port.Sim.Change([&](SimLineController& c) {
            SimSerialLift* lift = SimSerialLift::Find(c, 0, ControllerAt);
            f(lift ? *lift : SimSerialLift::On(c, 0, ControllerAt, kind));
        });
    }
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        port.Sim.Change([&](SimLineController& c) {
            if (SimSerialLift* lift = SimSerialLift::Find(c, 0, ControllerAt)) {
                heard = lift->Heard;
                lift->Heard.clear();
            }
        });
        return heard;
    }
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> r = port.Sim.Requests();
        port.Sim.ClearRequests();
        return r;
    }

    SimulatedLinePort port;
};

// On a gateway line (data frames reach the controller): the block at Address, the controller's side at
// ControllerAt.
class NetSerialLiftTest : public SerialLiftBase {
protected:
    static constexpr int GatewayKind = 2;

    NetSerialLiftTest() : sim(GatewayOptions()) {}

    static NetSimOptions GatewayOptions() {
        NetSimOptions options;
        options.Link = SimLink::Gateway;
        return options;
    }
    void SetUp() override {
        thread.Block.Init(GatewayKind, std::make_unique<GatewayLineTransport>("127.0.0.1", sim.UdpPort()),
                          false);
        ASSERT_TRUE(thread.Block.Open(0));
        sim.Change([](SimLineController& c) {
            SimDevice& block = c.Device(0, Address);
            block.Commands[255] = {0x21, 0};
            block.Commands[1] = {InputsValid | ControllerAnswers, 0};
        });
    }

    template <class F> void Lift(F&& f) {
        sim.Change([&](SimLineController& c) {
            SimSerialLift* lift = SimSerialLift::Find(c, 0, ControllerAt);
            f(lift ? *lift : SimSerialLift::On(c, 0, ControllerAt, SimSerialLift::Kind::Mppl));
        });
    }

    NetDeviceSimulator sim;
};
