// Borrowing a device's line from its running polling thread, the voice hold, and the panel test.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/line_access.h"
#include "devices/polling/line_config.h"
#include "devices/polling/polling_line_access.h"
#include "devices/polling/talk_state.h"
#include "devices/polling/threads_registry.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr std::uint8_t Address = 0x11;

long long MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

// One serial line (line number 1) on the simulator with one lift block, polled by its running thread.
class LineAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSerialDevicePath(1, port.Sim.SlavePath());
        CMVINFO line;
        line.ComPort = 0;
        line.LuchNumbers = "1";
        ASSERT_TRUE(CmvInfoSave(line, 0));
        point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
        point->Type = 0;
        point->Luch = 0;
        point->Adr = Address;
        point->Attem = 1;
        point->Attrib = AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib;
        PointList.Add(point);
        port.Sim.Change([](SimLineController& c) {
            SimDevice& d = c.Device(0, Address);
            d.Commands[255] = {0x21, 0};
            d.Commands[7] = {0x12, 0x34};
        });
        Threads.CreateChannels();
        thread = Threads.GetByIndex(0);
        ASSERT_TRUE(thread && port.Attach(*thread));
        Threads.ResumeAll();
        ASSERT_TRUE(PolledAgain());
    }
    void TearDown() override {
        SetVoiceTalkPoint(nullptr);
        SetVoiceWindowExists(false);
        Threads.StopAll();
        Threads.WaitForStopped();
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    bool Polled() const {
        const std::vector<std::string> r = port.Sim.Requests();
        return std::find(r.begin(), r.end(), "F 11") != r.end();
    }
    // Waits for a new poll of the block.
    bool PolledAgain() {
        port.Sim.ClearRequests();
        return WaitUntil([&] { return Polled(); });
    }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    std::shared_ptr<TGraphPoint> point;
    ComThread* thread = nullptr;
};

} // namespace

TEST_F(LineAccessTest, AWindowBorrowsTheLineExchangesAndGivesItBack) {
    {
        PointLineGuard line(*point);
        ASSERT_TRUE(line);
        ASSERT_EQ(line.Block(), &thread->Block);
        EXPECT_EQ(PointLineThread(*point), thread);
        port.Sim.ClearRequests();
        ASSERT_TRUE(line.Block()->SendCommand(0, 7, 0));
        EXPECT_EQ(line.Block()->AnswerHigh, 0x12);
        EXPECT_EQ(line.Block()->AnswerLow, 0x34);
        EXPECT_EQ(port.Sim.Requests(), (std::vector<std::string>{"X 11 07 00"})) << "polling waits";
    }
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());

    // The same with the plain calls, taken twice by the same window: each take has its release.
    ASSERT_TRUE(LockPointLine(*point));
    ASSERT_TRUE(LockPointLine(*point));
    UnlockPointLine(*point);
    EXPECT_FALSE(thread->NotPaused());
    UnlockPointLine(*point);
    EXPECT_TRUE(thread->NotPaused());
}

TEST_F(LineAccessTest, ASecondBorrowerWaitsForTheLineOrFailsAfterTwoSeconds) {
    EXPECT_EQ(thread->OlderRequestWaitMs, 2000);
    thread->OlderRequestWaitMs = 100;
    ASSERT_TRUE(LockPointLine(*point));
    bool second = true;
    long long waited = 0;
    std::thread other([&] {
        const auto start = SteadyClock::now();
        PointLineGuard line(*point);
        second = line.Locked();
        waited = MillisecondsSince(start);
    });
    other.join();
    EXPECT_FALSE(second);
    EXPECT_GE(waited, 100 - 2);
    EXPECT_TRUE(thread->Block.SendCommand(0, 7, 0)) << "the first borrower still has the line";
    thread->OlderRequestWaitMs = 2000;

    // A borrower that waits while the first gives the line back gets it.
    std::atomic<bool> asking{false};
    bool got = false;
    std::thread waiter([&] {
        asking = true;
        PointLineGuard line(*point);
        got = line.Locked() && line.Block()->SendCommand(0, 7, 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return asking.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // most likely asking by now
    UnlockPointLine(*point);
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());
}

TEST_F(LineAccessTest, OnlyLineDevicesWithAThreadAreLocked) {
    auto derived = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Лифт", 0);
    derived->Type = 1; // a temperature sensor takes its state from its block
    derived->Luch = 0;
    EXPECT_FALSE(LockPointLine(*derived));
    EXPECT_TRUE(thread->NotPaused());

    auto elsewhere = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Другой", 0);
    elsewhere->Type = 0;
    elsewhere->Luch = 9;
    EXPECT_TRUE(LockPointLine(*elsewhere)) << "nothing to pause";
    EXPECT_EQ(PointLineBlock(*elsewhere), nullptr);
    UnlockPointLine(*elsewhere);
    PointLineGuard guard(*elsewhere);
    EXPECT_TRUE(guard.Locked());
    EXPECT_EQ(guard.Block(), nullptr);

    EXPECT_EQ(point->BlinkPhase(), thread->BlinkPhase.load());
    EXPECT_EQ(PanelCode(0), 1);
    EXPECT_EQ(PanelCode(2), 3);
    EXPECT_EQ(PanelCode(3), 2);
    EXPECT_EQ(PanelCode(1), 0);
}

// While the voice window talks to a device of the line, the line polls nothing, sends the queued voice
// command once, and does not pause for a borrower (who gives up after 5 s).
TEST_F(LineAccessTest, AVoiceHoldSendsTheQueuedCommandAndRefusesBorrowers) {
    SpeakOpros = false;
    EXPECT_EQ(thread->PollWaits.VoiceHoldStepMs, 100);
    thread->PollWaits.VoiceHoldStepMs = 10;
    SetVoiceWindowExists(true);
    SetVoiceTalkPoint(point);
    ASSERT_TRUE(window.PumpUntil([&] { return window.MainCommands(MC_LAMP_PAUSED, 0) > 0; }));
    port.Sim.ClearRequests();
    thread->VoiceCommand = 8;
    ASSERT_TRUE(WaitUntil([&] { return thread->VoiceCommand == 0; }));
    EXPECT_EQ(thread->AcknowledgeWaitMs, 5000);
    thread->AcknowledgeWaitMs = 100;
    const auto start = SteadyClock::now();
    EXPECT_FALSE(LockPointLine(*point));
    EXPECT_GE(MillisecondsSince(start), 100 - 2);
    EXPECT_TRUE(thread->NotPaused()) << "the request is withdrawn";
    const std::vector<std::string> requests = port.Sim.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "X 11 08 01"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "F 11"), 0);

    const int cycles = window.CycleEnds(0);
    SetVoiceTalkPoint(nullptr);
    EXPECT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) > cycles; }));
    EXPECT_TRUE(PolledAgain());
}

// The panel test of a block with digital sound: the levels at switch values 1 and 0.
TEST_F(LineAccessTest, APanelTestMeasuresBothLevels) {
    int difference = -1, at0 = -1, at1 = -1;
    EXPECT_FALSE(point->TestPanel(0, difference, at0, at1)) << "no digital sound";
    EXPECT_EQ(difference, 0);

    point->Attrib |= AttribBit::DigitalSound;
    EXPECT_EQ(thread->PanelSettleMs, 800);
    thread->PanelSettleMs = 10;
    port.Sim.Change([](SimLineController& c) { c.Device(0, Address).Sequences[13] = {{40, 0}, {25, 0}}; });
    ASSERT_TRUE(point->TestPanel(2, difference, at0, at1));
    EXPECT_EQ(at1, 40);
    EXPECT_EQ(at0, 25);
    EXPECT_EQ(difference, 15);
    EXPECT_TRUE(thread->NotPaused());

    // No valid measurement: false at once, without another try.
    port.Sim.Change([](SimLineController& c) {
        c.Device(0, Address).Sequences.clear();
        c.Device(0, Address).Commands[13] = {30, 255};
    });
    PointLineGuard line(*point);
    ASSERT_TRUE(line);
    port.Sim.ClearRequests();
    EXPECT_FALSE(point->ReadPanelLevel(1));
    const std::vector<std::string> requests = port.Sim.Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "X 11 0D 00"), 1);
}

// The firmware loader and the settings reader borrow the line from their own worker thread.
TEST_F(LineAccessTest, AWorkerBorrowsTheLineThroughTheAccessObject) {
    PollingLineAccess access;
    bool locked = false, answered = false;
    std::vector<std::string> whileHeld;
    std::thread worker([&] {
        PointLineLock line(access, *point);
        locked = line.Locked();
        if (!locked || line.Block() != &thread->Block)
            return;
        port.Sim.ClearRequests();
        answered = line.Block()->SendCommand(0, 7, 0) && line.Block()->AnswerHigh == 0x12;
        whileHeld = port.Sim.Requests();
    });
    worker.join();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(answered);
    EXPECT_EQ(whileHeld, (std::vector<std::string>{"X 11 07 00"})) << "polling waits";
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());
}

// A window's worker takes the line; the window gives it back from its close handler on another thread. A
// release for another device of the line from that thread leaves the worker's hold alone.
TEST_F(LineAccessTest, AWorkersLineIsGivenBackByItsWindow) {
    auto neighbour = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Сосед", 0);
    neighbour->Type = 0;
    neighbour->Luch = 0;
    neighbour->Adr = Address + 1;
    std::atomic<int> stage{0};
    std::thread worker([&] {
        if (LockPointLine(*point))
            stage = 1;
        else
            stage = -1;
        WaitUntil([&] { return stage == 2; });
    });
    ASSERT_TRUE(WaitUntil([&] { return stage != 0; }));
    ASSERT_EQ(stage, 1);
    UnlockPointLine(*neighbour);
    EXPECT_FALSE(thread->NotPaused()) << "not the worker's device";
    UnlockPointLine(*point);
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());
    stage = 2;
    worker.join();
    EXPECT_TRUE(thread->NotPaused());
}

// A borrower whose thread ends without giving the line back does not keep it from polling.
TEST_F(LineAccessTest, ABorrowerThatEndsGivesTheLineBack) {
    bool locked = false;
    std::thread worker([&] { locked = LockPointLine(*point); });
    worker.join();
    ASSERT_TRUE(locked);
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());

    // Nested takes too, and the line is the next borrower's at once.
    std::thread nested([&] { locked = LockPointLine(*point) && LockPointLine(*point); });
    nested.join();
    ASSERT_TRUE(locked);
    EXPECT_TRUE(thread->NotPaused());
    PointLineGuard line(*point);
    EXPECT_TRUE(line.Locked());
}

// The worker's line was given back by its window and taken again for the same device (a window opened
// anew): the worker's late release leaves that hold alone, and polling stays paused for it.
TEST_F(LineAccessTest, AWorkersLateReleaseLeavesTheNextHoldOfTheSameDevice) {
    std::atomic<int> stage{0};
    std::thread worker([&] {
        PointLineGuard line(*point);
        const bool nested = line.Locked() && LockPointLine(*point);
        stage = nested ? 1 : -1;
        WaitUntil([&] { return stage == 2; });
        if (nested) // each take has its late release
            UnlockPointLine(*point);
    });
    ASSERT_TRUE(WaitUntil([&] { return stage != 0; }));
    ASSERT_EQ(stage, 1);
    UnlockPointLine(*point);
    EXPECT_TRUE(thread->NotPaused());
    {
        PointLineGuard next(*point);
        ASSERT_TRUE(next.Locked());
        stage = 2;
        worker.join();
        EXPECT_FALSE(thread->NotPaused()) << "the new hold stands";
        EXPECT_EQ(thread->PauseAck.load(), thread->PausePending.load());
    }
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(PolledAgain());
}
