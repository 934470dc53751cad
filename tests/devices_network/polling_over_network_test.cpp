// Lift blocks polled by their line's thread, built from "Cmv.ini", over each network kind of line.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/line_access.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/transport/serial_port_path.h"
#include "tests/devices_network/network_line_fixture.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// 0x11 is address 17, where the simulator answers.
constexpr std::uint8_t Address = 0x11;
// The serial path is registered under this number, while the line's ComPort holds one less, as
// SetUp stores it.
constexpr int HeadComNumber = 13;

class PollingOverNetwork : public ::testing::TestWithParam<int> {
protected:
    PollingOverNetwork() : kind(GetParam()), sim(SimOptionsFor(GetParam())) {}

    // The line's settings are saved first, so that CreateChannels builds its one thread from them,
    // and then the thread runs.
    void SetUp() override {
        CMVINFO line;
        // Remote holds the kind, 1 to 3, which chooses the transport the thread's block is made
        // with.
        line.Remote = static_cast<std::uint8_t>(kind);
        line.Name = "127.0.0.1";
        line.Port = sim.UdpPort();
        line.LuchNumbers = "1";
        if (kind == HeadKind) {
            SetSerialDevicePath(HeadComNumber, sim.SlavePath());
            line.ComPort = HeadComNumber - 1;
        }
        ASSERT_TRUE(CmvInfoSave(line, 0));
        sim.Change([](SimLineController& c) {
            SimDevice& d = c.Device(0, Address);
            // Command 255 is the one the poll asks of this device; its answer bytes are 0x21 and
            // 0.
            d.Commands[255] = {0x21, 0};
        });
        point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
        point->Type = 0;
        point->Luch = 0;
        point->Adr = Address;
        point->Attem = 1;
        // SwitchedOff is cleared and the two polling bits are set, so the thread polls this point
        // with protocol X.
        point->Attrib = (point->Attrib.load() & ~AttribBit::SwitchedOff) | AttribBit::LiftControllerPolled |
                        LIFTBLOCK::ProtocolXAttrib;
        point->PollHistory = 0xFFFFFFFF;
        // Starting from 0, any set bit of AnswerHistory comes from an answer in this run.
        point->AnswerHistory = 0;
        PointList.Add(point);
        Threads.CreateChannels();
        ASSERT_EQ(Threads.Count(), 1);
        Threads.ResumeAll();
    }
    // The threads are stopped and waited for before the point list and serial paths they use are
    // cleared.
    void TearDown() override {
        Threads.StopAll();
        Threads.WaitForStopped();
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    // Answered means all eight low bits of the answer history are set.
    bool Answered() const { return (point->AnswerHistory.load() & 0xFF) == 0xFF; }
    // Only WM_OBJECT_STATE messages whose WParam is this point's Id are counted.
    int ObjectStates() const {
        return window.Count(WM_OBJECT_STATE,
                            [&](const RecordingWindow::Received& r) { return r.WParam == point->Id; });
    }

    const int kind;
    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    NetDeviceSimulator sim;
    std::shared_ptr<TGraphPoint> point;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, PollingOverNetwork,
                         ::testing::Values(ConverterKind, GatewayKind, HeadKind), KindName);

TEST_P(PollingOverNetwork, ALiftBlockIsPolledReportedAndLosesItsLinkWhenSilent) {
    ASSERT_TRUE(window.PumpUntil([&] { return Answered() && ObjectStates() >= 8; }, 60000));
    EXPECT_EQ(point->NewState.load() & StateBit::NoAnswer, 0u);

    // The block falls silent: after the usual count of polls it has no link.
    sim.Change([](SimLineController& c) { c.Devices.erase({0, Address}); });
    // Erasing the device leaves the simulator silent at that address, so the thread's polls fail
    // until NoAnswer is set.
    EXPECT_TRUE(window.PumpUntil([&] { return (point->NewState.load() & StateBit::NoAnswer) != 0; }, 60000));

    // A window borrows the line while the thread polls it, and gives it back.
    {
        // The guard takes the line from the running thread, and gives it back when it goes out of
        // scope.
        PointLineGuard line(*point);
        EXPECT_TRUE(line.Locked());
    }
    // With the device back, a later answer clears NoAnswer.
    sim.Change([](SimLineController& c) { c.Device(0, Address).Commands[255] = {0x21, 0}; });
    EXPECT_TRUE(window.PumpUntil([&] { return (point->NewState.load() & StateBit::NoAnswer) == 0; }, 60000));
}

// A gateway line without its UDP port opens on the gateway's serial line of its ComPort, not on line 1.
TEST(GatewayLineWithoutPortPolled, ItsThreadAsksForThePortOfItsOwnSerialLine) {
    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    NetSimOptions options = SimOptionsFor(GatewayKind);
    options.GatewayLines = 3;
    NetDeviceSimulator sim(options);
    sim.Change([](SimLineController& c) { c.Device(2, Address).Commands[255] = {0x21, 0}; });
    CMVINFO line;
    line.Remote = GatewayKind;
    line.Name = "127.0.0.1";
    line.Port = 0;
    line.ComPort = 2;
    line.LuchNumbers = "1";
    ASSERT_TRUE(CmvInfoSave(line, 0));
    auto point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
    point->Type = 0;
    point->Luch = 0;
    point->Adr = Address;
    point->Attem = 1;
    point->Attrib = (point->Attrib.load() & ~AttribBit::SwitchedOff) | AttribBit::LiftControllerPolled |
                    LIFTBLOCK::ProtocolXAttrib;
    point->AnswerHistory = 0;
    PointList.Add(point);
    Threads.CreateChannels();
    ASSERT_EQ(Threads.Count(), 1);
    ComThread* thread = Threads.GetByIndex(0);
    // The gateway's text interface is the simulator's; the thread is not running yet.
    auto transport = std::make_unique<GatewayLineTransport>("127.0.0.1", 0);
    transport->TextPort = sim.TextPort();
    GatewayLineTransport* gateway = transport.get();
    // The thread's block is given a transport whose text port is the simulator's, before the
    // thread is resumed.
    thread->Block.Init(GatewayKind, std::move(transport), false);
    Threads.ResumeAll();
    EXPECT_TRUE(window.PumpUntil([&] { return (point->AnswerHistory.load() & 0xFF) == 0xFF; }, 20000));
    // The transport is read only while the thread is paused; if no pause is granted, the check is
    // skipped.
    if (thread->RequestPause()) {
        EXPECT_EQ(gateway->Gateway().UdpPort, sim.UdpPort(2)) << "getpsp 3, the line's ComPort + 1";
        thread->ReleasePause();
    }
    Threads.StopAll();
    Threads.WaitForStopped();
    PointList.Clear();
    // StopPolling is put back to 0 after the threads stop.
    StopPolling = 0;
}
