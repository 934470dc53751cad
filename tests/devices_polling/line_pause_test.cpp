// The pause handshake: a line lent to another thread, borrowers racing for one line, a thread that is not
// yet looping, and a thread stopped while its line is lent.
#include "tests/devices_polling/polling_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

long long MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

bool HasRequest(const SimulatedLinePort& port, const std::string& request) {
    for (const std::string& r : port.Sim.Requests())
        if (r == request)
            return true;
    return false;
}

} // namespace

class LinePauseTest : public PollingTest {
protected:
    void SetUp() override {
        SetSerialDevicePath(1, port.Sim.SlavePath());
        AddSerialLine(0, 0, "1");
        point = AddLiftBlock("Лифт", 0, 1);
        port.Sim.Change([](SimLineController& c) { c.Device(0, 1).Commands[7] = {0x12, 0x34}; });
        Build();
        ASSERT_TRUE(AttachLine(0, port));
        thread = Threads.GetByIndex(0);
    }
    void StartPolling() {
        Threads.ResumeAll();
        ASSERT_TRUE(window.PumpUntil([&] { return ObjectStates(point) > 0; }));
    }

    SimulatedLinePort port;
    std::shared_ptr<TGraphPoint> point;
    ComThread* thread = nullptr;
};

TEST_F(LinePauseTest, AnotherThreadTakesTheLineExchangesAndGivesItBack) {
    StartPolling();
    std::atomic<int> stage{0};
    std::atomic<bool> refused{false};
    bool exchanged = false;
    std::thread borrower([&] {
        if (!thread->RequestPause()) {
            refused = true;
            return;
        }
        port.Sim.ClearRequests();
        stage = 1;
        WaitUntil([&] { return stage == 2; });
        exchanged = thread->Block.SelectDevice(*point) && thread->Block.SendCommand(0, 7, 1);
        EXPECT_EQ(thread->Block.AnswerHigh, 0x12);
        stage = 3;
        WaitUntil([&] { return stage == 4; });
        thread->ReleasePause();
    });
    ASSERT_TRUE(WaitUntil([&] { return stage == 1 || refused; }));
    ASSERT_FALSE(refused);
    ASSERT_TRUE(window.PumpUntil([&] { return window.MainCommands(MC_LAMP_PAUSED, 0) > 0; }));
    EXPECT_FALSE(thread->NotPaused());
    // While the line is lent the thread sends nothing.
    EXPECT_TRUE(port.Sim.Requests().empty());
    stage = 2;
    ASSERT_TRUE(WaitUntil([&] { return stage == 3; }));
    EXPECT_TRUE(exchanged);
    EXPECT_TRUE(HasRequest(port, "X 01 07 00"));
    EXPECT_FALSE(HasRequest(port, "F 01")) << "no poll between the borrower's requests";
    stage = 4;
    borrower.join();
    EXPECT_TRUE(thread->NotPaused());
    EXPECT_TRUE(WaitUntil([&] { return HasRequest(port, "F 01"); })) << "polling goes on";
}

// Borrowers on several threads take the line over and over: never two at once, and never while the
// thread polls. Each holds the line for one exchange only, so none waits anywhere near the 2 s limit.
TEST_F(LinePauseTest, BorrowersRacingForOneLineNeverShareIt) {
    StartPolling();
    constexpr int Borrowers = 4, Takes = 10;
    std::atomic<int> holders{0}, most{0}, taken{0}, pollsWhileHeld{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> borrowers;
    for (int b = 0; b < Borrowers; ++b) {
        borrowers.emplace_back([&] {
            WaitUntil([&] { return go.load(); });
            for (int i = 0; i < Takes; ++i) {
                if (!thread->RequestPause())
                    continue;
                const int polls = thread->PollCount;
                const int now = ++holders;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++taken;
                thread->Block.SelectDevice(*point);
                thread->Block.SendCommand(0, 7, 1);
                --holders;
                if (thread->PollCount != polls)
                    ++pollsWhileHeld;
                thread->ReleasePause();
            }
        });
    }
    go = true;
    for (std::thread& b : borrowers)
        b.join();
    EXPECT_EQ(most, 1);
    EXPECT_EQ(taken, Borrowers * Takes);
    EXPECT_EQ(pollsWhileHeld, 0);
    EXPECT_TRUE(thread->NotPaused());
    const int polls = ObjectStates(point);
    EXPECT_TRUE(window.PumpUntil([&] { return ObjectStates(point) > polls; }));
}

TEST_F(LinePauseTest, ASecondBorrowerFailsAfterTwoSecondsWithoutDisturbingTheFirst) {
    EXPECT_EQ(thread->OlderRequestWaitMs, 2000) << "the wait for an older request";
    thread->OlderRequestWaitMs = 100;
    StartPolling();
    ASSERT_TRUE(thread->RequestPause());
    bool second = true;
    long long waited = 0;
    std::thread other([&] {
        const auto start = SteadyClock::now();
        second = thread->RequestPause();
        waited = MillisecondsSince(start);
    });
    other.join();
    EXPECT_FALSE(second);
    EXPECT_GE(waited, 100 - 2);
    EXPECT_FALSE(thread->NotPaused()) << "the first keeps the line";
    EXPECT_TRUE(thread->Block.SelectDevice(*point));
    EXPECT_TRUE(thread->Block.SendCommand(0, 7, 1));
    // The holder may take the line again; each take needs its own release.
    EXPECT_TRUE(thread->RequestPause());
    thread->ReleasePause();
    EXPECT_FALSE(thread->NotPaused());
    thread->ReleasePause();
    EXPECT_TRUE(thread->NotPaused());
}

// A thread that is built but not looping lends its line at once, and when it starts it waits for the
// line before it polls anything.
TEST_F(LinePauseTest, AThreadNotYetLoopingWaitsForItsLineBeforePolling) {
    ASSERT_FALSE(thread->Started());
    ASSERT_TRUE(thread->RequestPause()) << "no acknowledgement needed";
    Threads.ResumeAll();
    // The acknowledgement comes before the first step of the loop.
    ASSERT_TRUE(WaitUntil([&] { return thread->PauseAck.load() != 0; }));
    EXPECT_FALSE(HasRequest(port, "F 01"));
    window.Pump();
    EXPECT_EQ(ObjectStates(point), 0);
    thread->ReleasePause();
    EXPECT_TRUE(WaitUntil([&] { return HasRequest(port, "F 01"); }));
}

// Stopping a thread whose line is lent: it posts the cycle lamp once and leaves; the borrower's hold keeps
// the thread object.
TEST_F(LinePauseTest, AThreadStoppedWhileItsLineIsLentLeaves) {
    StartPolling();
    std::shared_ptr<ComThread> held = Threads.ShareByRay(0);
    ASSERT_TRUE(held->RequestPause());
    ASSERT_TRUE(window.PumpUntil([&] { return window.MainCommands(MC_LAMP_PAUSED, 0) > 0; }));
    const int cycles = window.CycleEnds(0);
    Threads.StopAll();
    Threads.WaitForStopped();
    EXPECT_TRUE(held->Finished());
    window.Pump();
    EXPECT_EQ(window.CycleEnds(0), cycles + 1);
    held->ReleasePause();
}
