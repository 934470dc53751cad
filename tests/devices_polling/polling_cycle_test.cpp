// The polling cycle on the device simulator: several lines at their periods, the cycle's reports, records
// coming and going while the threads poll, and a line that cannot be opened.
#include "tests/devices_polling/polling_fixture.h"

#include "core/program/map_file_program.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread_program.h"

#include <atomic>
#include <thread>

TEST_F(PollingTest, SeveralLinesArePolledAtOnceAtTheirPeriod) {
    OprosPeriod = 50;
    SimulatedLinePort a, b;
    SetSerialDevicePath(1, a.Sim.SlavePath());
    SetSerialDevicePath(2, b.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    AddSerialLine(1, 1, "2");
    const auto onA = AddLiftBlock("Лифт А", 0, 5);
    const auto onB = AddLiftBlock("Лифт Б", 1, 6);
    a.Sim.Change([](SimLineController& c) { c.Device(0, 5); });
    b.Sim.Change([](SimLineController& c) { c.Device(0, 6); });
    Build();
    ASSERT_TRUE(AttachLine(0, a));
    ASSERT_TRUE(AttachLine(1, b));
    Threads.ResumeAll();

    ASSERT_TRUE(window.PumpUntil([&] {
        return window.CycleEnds(0) >= 3 && window.CycleEnds(1) >= 3 && ObjectStates(onA) >= 3 &&
               ObjectStates(onB) >= 3;
    }));
    const std::shared_ptr<ComThread> threads[] = {Threads.ShareByRay(0), Threads.ShareByRay(1)};
    Threads.StopAll();
    Threads.WaitForStopped();

    for (int channel : {0, 1}) {
        const ComThread* thread = threads[channel].get();
        EXPECT_GE(thread->CycleTime, 50u) << "each cycle waits for the polling period";
        EXPECT_GE(thread->PollCount, 3);
        EXPECT_GE(thread->AnswerCount, 3);
        EXPECT_GE(window.Count(WM_LIFT_BREAK, [&](const auto& r) { return r.WParam == WPARAM(channel); }), 2);
    }
    // Each line polls its own device only: line 2 is the first line of its line controller.
    const auto requests = [](SimulatedLinePort& port) {
        std::string all;
        for (const std::string& r : port.Sim.Requests())
            all += r + ";";
        return all;
    };
    EXPECT_NE(requests(a).find("F 05"), std::string::npos);
    EXPECT_EQ(requests(a).find("F 06"), std::string::npos);
    EXPECT_NE(requests(b).find("SEL 00"), std::string::npos);
    EXPECT_NE(requests(b).find("F 06"), std::string::npos);
    EXPECT_EQ(requests(b).find("F 05"), std::string::npos);
    for (const auto& point : {onA, onB}) {
        EXPECT_GE(point->PollHistory, 7u);
        EXPECT_EQ(point->AnswerHistory, point->PollHistory) << "every poll answered";
    }
}

TEST_F(PollingTest, AnEmptyListStillEndsEveryCycle) {
    SimulatedLinePort port;
    SetSerialDevicePath(1, port.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    Build();
    Threads.ResumeAll();
    ASSERT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) >= 3; }));
    EXPECT_GE(window.Count(WM_LIFT_BREAK, [](const auto& r) { return r.LParam == 0; }), 2);
    EXPECT_EQ(window.Count(WM_OBJECT_STATE), 0);
    EXPECT_TRUE(Threads.GetByIndex(0)->FirstCycleDone);
}

// Channel 0 runs the control program and counts the voice notifications at every cycle end.
TEST_F(PollingTest, ChannelZeroEndsItsCycleWithProgramAndNotification) {
    SimulatedLinePort port;
    SetSerialDevicePath(1, port.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    RecordingWindow program;
    ProgramWindow = program.Handle;
    LiftMain = window.Handle;
    VMEnable = true;
    const std::int32_t vmPause = VMPause;
    VMPause = 2;
    ProgEnable = true;
    Build();
    Threads.ResumeAll();

    ASSERT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) >= 6; }));
    Threads.StopAll();
    Threads.WaitForStopped();
    window.Pump();
    program.Pump();
    const int cycles = window.CycleEnds(0);
    EXPECT_GE(program.Count(WM_PROGRAM_CONSOLE, [](const auto& r) { return r.LParam == 2; }), cycles);
    const int notices = window.MainCommands(MC_NOTIFICATION, 0);
    EXPECT_GE(notices, cycles / 2 - 1);
    EXPECT_LE(notices, cycles / 2 + 1);
    EXPECT_EQ(ProgramCallerThread, nullptr) << "a freed thread is no caller";
    ProgEnable = false;
    VMPause = vmPause;
    ProgramWindow = 0;
}

// Records are added at the end and in front (moving the others), and removed while all lines are paused;
// every object message that arrives names its record by index and Id.
TEST_F(PollingTest, RecordsComeAndGoWhileTheLinesArePolled) {
    OprosPeriod = 0;
    SimulatedLinePort port;
    SetSerialDevicePath(1, port.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    const auto stable = AddLiftBlock("Постоянный", 0, 1);
    Build();
    ASSERT_TRUE(AttachLine(0, port));
    Threads.ResumeAll();
    ASSERT_TRUE(window.PumpUntil([&] { return ObjectStates(stable) > 0; }));

    std::atomic<bool> done{false};
    std::atomic<int> removed{0};
    std::thread churn([&] {
        for (int i = 0; i < 40; ++i) {
            auto point =
                std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Временный " + std::to_string(i), 0);
            point->Luch = 0;
            point->Adr = static_cast<std::uint8_t>(2 + i % 3);
            point->Attrib =
                (point->Attrib.load() & ~AttribBit::SwitchedOff) | AttribBit::LiftControllerPolled;
            if (i % 2)
                PointList.Insert(0, point);
            else
                PointList.Add(point);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!Threads.PauseAll())
                continue;
            if (PointList.Remove(point.get()))
                ++removed;
            Threads.ReleaseAll();
        }
        done = true;
    });
    int stale = 0, named = 0;
    std::size_t seen = 0;
    const auto check = [&] {
        for (; seen < window.Messages.size(); ++seen) {
            const auto& m = window.Messages[seen];
            if (m.Msg != WM_OBJECT_STATE)
                continue;
            const std::shared_ptr<TGraphPoint> point = ObjectOfStateMessage(m.WParam, m.LParam);
            if (!point) {
                ++stale;
                continue;
            }
            ++named;
            EXPECT_EQ(point->Id, m.WParam);
        }
        return done.load();
    };
    EXPECT_TRUE(window.PumpUntil(check, 60000));
    churn.join();
    EXPECT_GT(removed, 0);
    EXPECT_EQ(PointList.Count(), 1u + 40u - static_cast<std::size_t>(removed));
    const int before = ObjectStates(stable);
    EXPECT_TRUE(window.PumpUntil([&] { return ObjectStates(stable) > before; }));
    EXPECT_GT(named, 0);
    (void)stale;
}

TEST_F(PollingTest, SwitchedOffRecordsLoseTheirHistoriesAndAreNotPolled) {
    SimulatedLinePort port;
    SetSerialDevicePath(1, port.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    const auto on = AddLiftBlock("Включен", 0, 1);
    const auto off = AddLiftBlock("Выключен", 0, 2);
    off->SetDataSource(off);
    off->PollHistory = 0x0F;
    off->AnswerHistory = 0x0F;
    off->Attrib |= AttribBit::SwitchedOff;
    Build();
    ASSERT_TRUE(AttachLine(0, port));
    Threads.ResumeAll();
    ASSERT_TRUE(window.PumpUntil([&] { return ObjectStates(on) >= 2; }));
    EXPECT_EQ(off->PollHistory, 0u);
    EXPECT_EQ(off->AnswerHistory, 0u);
    EXPECT_EQ(ObjectStates(off), 0);
    for (const std::string& r : port.Sim.Requests())
        EXPECT_EQ(r.find("F 02"), std::string::npos) << r;
}

// The port of the line does not open: the devices of the line lose their link after eight attempts
// (about a second apart, here 10 ms) instead of showing their last state; once the port is there the line
// opens again.
TEST_F(PollingTest, DevicesOfALineThatCannotOpenLoseTheirLink) {
    SetSerialDevicePath(4, folder.File("unplugged"));
    AddSerialLine(0, 3, "1");
    const auto point = AddLiftBlock("Лифт", 0, 1);
    point->PollHistory = 0xFFFFFFFF;
    point->AnswerHistory = 0xFFFFFFFF;
    Build();
    EXPECT_EQ(Threads.GetByIndex(0)->ReopenWaitMs, 1000);
    ShortWaits();
    Threads.ResumeAll();

    ASSERT_TRUE(window.PumpUntil([&] { return (point->NewState & StateBit::NoAnswer) != 0; }, 60000));
    // The record changes before its messages are pumped: wait for the messages too.
    EXPECT_TRUE(window.PumpUntil([&] { return window.MainCommands(MC_LAMP_ERROR, 0) >= 8; }, 10000));
    EXPECT_TRUE(window.PumpUntil([&] { return ObjectStates(point) >= 8; }, 10000));
    EXPECT_EQ(point->AnswerHistory & 0xFF, 0u);

    DeviceSimulator sim; // a port without modem lines: the simulator tells the select byte by its value
    sim.Change([](SimLineController& c) { c.Device(0, 1); });
    SetSerialDevicePath(4, sim.SlavePath());
    EXPECT_TRUE(window.PumpUntil([&] { return (point->NewState & StateBit::NoAnswer) == 0; }, 60000));
}
