// The registry of polling threads: the build from "Cmv.ini", its log, the line table, pausing all,
// stopping and rebuilding.
#include "tests/devices_polling/polling_fixture.h"

#include "platform/codec.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Splits the log bytes at each CR LF and converts every line from CP1251 to UTF-8. For
// "a\r\nb\r\n" the loop ends with start 6, equal to the size, and returns {"a", "b"}. For "a\r\nb"
// it returns {"a"} and start stays at 3, so the check below fails. An empty log gives no lines and
// passes.
std::vector<std::string> LogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass searches from start and then moves start past the two separator bytes, so CR LF
    // pairs are never counted twice.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(Cp1251ToUtf8(bytes.substr(start, end - start)));
    // Start reaches the end only when the text is empty or its last bytes are CR LF; any
    // unterminated tail fails here.
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

// Pausable worker placed in the registry's ping-thread slot, so the tests can decide whether the
// ping thread agrees to pause.
class FakePingThread : public PausableWorker {
public:
    explicit FakePingThread(bool agrees) : Agrees(agrees) {}
    // With Agrees false, the short-circuit leaves Paused untouched and the request fails. With
    // Agrees true, exchange sets Paused and succeeds only if it was clear, so a second request
    // fails until ReleasePause.
    bool RequestPause() override { return Agrees && !Paused.exchange(true); }
    void ReleasePause() override { Paused = false; }
    bool NotPaused() const override { return !Paused; }
    const bool Agrees;
    // Read by the test after PauseAll and ReleaseAll to see whether the registry paused and
    // released this worker.
    std::atomic<bool> Paused{false};
};

} // namespace

// COM1 gets a working simulated port and COM6 to COM8 point at a missing file. Going by the
// expected log, the second AddSerialLine argument is the zero-based COM index (0 is COM1, 5 is
// COM6). The third argument lists the ray numbers.
TEST_F(PollingTest, BuildMapsLineNumbersAndLogsEachLine) {
    SimulatedLinePort port;
    SetSerialDevicePath(1, port.Sim.SlavePath());
    for (int com : {6, 7, 8})
        SetSerialDevicePath(com, folder.File("no-such-port"));
    AddSerialLine(0, 0, "3,1,2");
    CMVINFO disabled;
    disabled.LuchNumbers = "9";
    disabled.Disabled = true;
    ASSERT_TRUE(CmvInfoSave(disabled, 1));
    CMVINFO head;
    head.Remote = 4;
    head.LuchNumbers = "10";
    ASSERT_TRUE(CmvInfoSave(head, 2));
    AddSerialLine(3, 5, "300");
    AddSerialLine(4, 5, "5,,7");
    AddSerialLine(5, 6, "4");
    AddSerialLine(6, 7, " 8, 4");
    // Preset below the highest ray so the build has to raise it; the expectation below shows 8.
    MaxRay = 1;

    Build();

    // Only four of the seven records make threads: the disabled record, the record with Remote 4
    // and the "300" record are logged and skipped.
    ASSERT_EQ(Threads.Count(), 4);
    EXPECT_EQ(Threads.SerialLines, 4);
    EXPECT_EQ(Threads.GatewayLines, 0);
    ComThread* first = Threads.GetByIndex(0);
    // Lookups are zero-based, while the file numbers are one-based: rays 3, 1 and 2 are found as
    // 0, 1 and 2.
    for (std::uint8_t ray : {0, 1, 2})
        EXPECT_EQ(Threads.GetByRay(ray), first) << int(ray);
    // The first number in "3,1,2" is 3, and the expected LineBase is 2.
    EXPECT_EQ(first->Block.LineBase, 2);
    // "5,,7" gives ray 5 (lookup 4) to the second thread, and ray 7 is never mapped.
    EXPECT_EQ(Threads.GetByRay(4), Threads.GetByIndex(1));
    EXPECT_EQ(Threads.GetByRay(6), nullptr) << "the empty number ends the list";
    // " 8, 4" asks for ray 4 again, but "4" on COM7 claimed it first, so lookup 3 still gives the
    // third thread.
    EXPECT_EQ(Threads.GetByRay(3), Threads.GetByIndex(2))
        << "line 4 stays with the first line that claims it";
    EXPECT_EQ(Threads.GetByRay(7), Threads.GetByIndex(3));
    // MaxRay ends at the highest ray number seen, 8 from " 8, 4".
    EXPECT_EQ(MaxRay, 8);
    // Channel indices follow the order in which threads are added, not the record numbers 0, 3, 4
    // and 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Threads.GetByIndex(i)->ChannelIndex, i);
    // Indices outside 0..Count()-1 give null instead of failing.
    EXPECT_EQ(Threads.GetByIndex(-1), nullptr);
    EXPECT_EQ(Threads.GetByIndex(4), nullptr);
    EXPECT_FALSE(first->Started()) << "built suspended";

    // Each added line logs its port, one line per ray and a blank line. Ray 4 on COM8 gets a "Луч:
    // 4" line even after the warning that it is already taken.
    const std::vector<std::string> expected = {
        "Добавлен ЦМВ-Л на последовательном порту COM1",
        "Луч: 3",
        "Луч: 1",
        "Луч: 2",
        "",
        CmvInfoDescribe(disabled) + ": Не используется...",
        "Ошибочный тип ЦМВ - невозможно создать ЦМВ...",
        "Не указаны номера лучей - невозможно создать ЦМВ...",
        "Добавлен ЦМВ-Л на последовательном порту COM6",
        "Луч: 5",
        "",
        "Добавлен ЦМВ-Л на последовательном порту COM7",
        "Луч: 4",
        "",
        "Добавлен ЦМВ-Л на последовательном порту COM8",
        "Луч: 8",
        "Луч 4 уже назначен другому ЦМВ...",
        "Луч: 4",
        "",
    };
    EXPECT_EQ(LogLines(folder.Read("Cmv.log")), expected);

    // Each thread opens its own line when it starts and adds the result.
    ShortWaits();
    Threads.ResumeAll();
    std::vector<std::string> opened;
    // Waits until at least four more lines follow the build log. The min keeps the iterator inside
    // the vector while the log is still shorter than the expected build lines.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::string> lines = LogLines(folder.Read("Cmv.log"));
        opened.assign(lines.begin() + std::min(lines.size(), expected.size()), lines.end());
        return opened.size() >= 4;
    }));
    // The threads write concurrently, so their lines come in no fixed order and are compared
    // sorted.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "ЦМВ-Л-4 (COM1): Порт успешно открыт...",
                          "ЦМВ-Л-4 (COM6): Не удалось открыть порт...",
                          "ЦМВ-Л-4 (COM7): Не удалось открыть порт...",
                          "ЦМВ-Л-4 (COM8): Не удалось открыть порт...",
                      }));
    // Only COM1 has a simulated port behind it, so only the first block reports open.
    EXPECT_TRUE(first->Block.IsOpen());
}

// With no line records there are no threads, but the log is still created and truncated.
TEST_F(PollingTest, NoLineFileBuildsNothing) {
    folder.Write("Cmv.log", "old");
    Build();
    EXPECT_EQ(Threads.Count(), 0);
    EXPECT_EQ(folder.Read("Cmv.log"), "") << "the log is written anew";
}

// Two lines on separate simulated ports both have to finish a polling cycle before the stop, so
// the stop ends threads that are really running.
TEST_F(PollingTest, StopAllEndsEveryThreadThenRestartBuildsAgain) {
    SimulatedLinePort a, b;
    SetSerialDevicePath(1, a.Sim.SlavePath());
    SetSerialDevicePath(2, b.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    AddSerialLine(1, 1, "2");
    Build();
    ASSERT_TRUE(AttachLine(0, a));
    ASSERT_TRUE(AttachLine(1, b));
    Threads.ResumeAll();
    ASSERT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) > 0 && window.CycleEnds(1) > 0; }));
    // A borrower's hold keeps its thread object alive across the stop.
    std::shared_ptr<ComThread> held = Threads.ShareByRay(0);
    ASSERT_TRUE(held);

    // StopAll clears the table at once: Count and ray lookups are empty before WaitForStopped has
    // returned.
    Threads.StopAll();
    EXPECT_EQ(Threads.Count(), 0);
    EXPECT_EQ(Threads.GetByRay(0), nullptr);
    // Blocks until the threads have left their loops; the held thread is then Finished and no
    // longer InLoop.
    Threads.WaitForStopped();

    EXPECT_TRUE(held->Finished());
    EXPECT_FALSE(held->InLoop);
    EXPECT_EQ(Threads.Count(), 0);
    EXPECT_EQ(Threads.GetByRay(0), nullptr);
    EXPECT_EQ(Threads.GetByRay(1), nullptr);
    EXPECT_TRUE(StopPolling);
    // The hold is dropped before the rebuild, so no old thread object outlives the stop into the
    // new table.
    held.reset();

    // Unlike Build, which leaves threads suspended, RestartChannels clears StopPolling and starts
    // the rebuilt threads, as Started() and the new cycles show.
    RestartChannels();
    EXPECT_FALSE(StopPolling);
    ASSERT_EQ(Threads.Count(), 2);
    EXPECT_TRUE(Threads.GetByIndex(0)->Started());
    // The cycle count from before the stop is the baseline; a higher count proves the rebuilt
    // thread polls again.
    const int cycles = window.CycleEnds(0);
    EXPECT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) > cycles; }));
}

// Four lines whose ports do not open: their threads still loop and pause.
TEST_F(PollingTest, PauseAllReleasesThoseBeforeAThreadThatRefuses) {
    // COM1 to COM4 all point at a missing file, and each line gets the single ray i+1.
    for (int i = 0; i < 4; ++i) {
        SetSerialDevicePath(i + 1, folder.File("no-such-port"));
        AddSerialLine(i, i, std::to_string(i + 1));
    }
    Build();
    ShortWaits();
    Threads.ResumeAll();
    // Pausing is only tested once every thread has reached its loop, even though no port opened.
    ASSERT_TRUE(WaitUntil([] {
        for (int i = 0; i < 4; ++i)
            if (!Threads.GetByIndex(i)->InLoop)
                return false;
        return true;
    }));
    ComThread* third = Threads.GetByIndex(2);
    std::atomic<int> stage{0};
    // The holder takes the third thread's pause first, signals stage 1, then keeps it until the
    // main thread sets stage 2.
    std::thread holder([&] {
        EXPECT_TRUE(third->RequestPause());
        stage = 1;
        WaitUntil([&] { return stage == 2; });
        third->ReleasePause();
    });
    ASSERT_TRUE(WaitUntil([&] { return stage == 1; }));

    // The third thread refuses, so PauseAll fails and threads 0, 1 and 3 are left not paused.
    EXPECT_FALSE(Threads.PauseAll());
    EXPECT_TRUE(Threads.GetByIndex(0)->NotPaused());
    EXPECT_TRUE(Threads.GetByIndex(1)->NotPaused());
    EXPECT_FALSE(third->NotPaused()) << "the other borrower keeps its line";
    EXPECT_TRUE(Threads.GetByIndex(3)->NotPaused());
    // ReleaseAll cannot free a pause that PauseAll did not take; the third thread stays with its
    // holder.
    Threads.ReleaseAll();
    EXPECT_FALSE(third->NotPaused()) << "only the holder gives a line back";

    // The holder gives the line back and is joined before the retry, so every thread can now
    // agree.
    stage = 2;
    holder.join();
    // With nobody else holding a line, PauseAll pauses all four and ReleaseAll frees them again.
    ASSERT_TRUE(Threads.PauseAll());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Threads.GetByIndex(i)->NotPaused());
    Threads.ReleaseAll();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Threads.GetByIndex(i)->NotPaused());
}

// PauseAll also asks the ping thread. A refusal there fails the whole call and leaves the line
// thread free.
TEST_F(PollingTest, PauseAllTakesThePingThreadToo) {
    SetSerialDevicePath(1, folder.File("no-such-port"));
    AddSerialLine(0, 0, "1");
    Build();
    Threads.ResumeAll();
    ComThread* thread = Threads.GetByIndex(0);

    FakePingThread refusing(false);
    // With a refusing ping worker, PauseAll fails and the line thread is left unpaused, as the
    // next check shows.
    Threads.SetPingThread(&refusing);
    EXPECT_FALSE(Threads.PauseAll());
    EXPECT_TRUE(thread->NotPaused());

    FakePingThread ping(true);
    Threads.SetPingThread(&ping);
    ASSERT_TRUE(Threads.PauseAll());
    EXPECT_TRUE(ping.Paused);
    EXPECT_FALSE(thread->NotPaused());
    Threads.ReleaseAll();
    // ReleaseAll releases the ping worker as well as the line threads.
    EXPECT_FALSE(ping.Paused);
    EXPECT_TRUE(thread->NotPaused());
    // Both fakes are locals, so the slot is cleared before they go out of scope.
    Threads.SetPingThread(nullptr);
}

// Kinds 0 and 3 are described by COM port, the network kinds by host and port, and kind 7 by a
// fixed unknown-type text.
TEST(ComThreadLine, DescribesItsLineByKind) {
    TempFolder folder;
    SetSerialDevicePath(5, folder.File("no-such-port"));
    struct Case {
        int Kind;
        const char* Text;
    };
    const Case cases[] = {
        {0, "ЦМВ-Л-4 (COM5)"}, {1, "ЦМВ-Л-4 10.0.0.5 (Порт 2001)"}, {2, "ZUL73GW 10.0.0.5 (Порт 2001)"},
        {3, "ЦМВ-М (COM5)"},   {4, "ЦМВ-МE 10.0.0.5 (Порт 2001)"},  {7, "Тип неизвестен..."},
    };
    for (const Case& c : cases) {
        ComThread thread(true, false, 2001, "10.0.0.5", c.Kind);
        if (c.Kind == 0 || c.Kind == 3)
            thread.Block.Open(4);
        EXPECT_EQ(thread.DescribeLine(), c.Text) << c.Kind;
    }
    // A 40-character host is cut to 31 characters.
    ComThread longHost(true, false, 1, std::string(40, 'h'), 1);
    EXPECT_EQ(longHost.Host.size(), 31u);
    // Removes the COM5 mapping so it does not reach later tests.
    ClearSerialDevicePaths();
}
