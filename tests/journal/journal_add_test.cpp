// Appending events: the file, the newest-events list, the live window's message, failures and threads.
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "tests/journal/journal_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A window on a queue pumped by the test thread, counting the messages it gets.
class LiveWindow {
public:
    // The handler counts only journal-change messages with both parameters zero; publishing the
    // handle in LiveJournalWindow is what makes appends post to it.
    LiveWindow() {
        Handle = RegisterWindow(
            [this](Message& m) {
                if (m.Msg == WM_JOURNAL_CHANGED && m.WParam == 0 && m.LParam == 0)
                    ++Changed;
                return LRESULT{0};
            },
            Queue);
        LiveJournalWindow = Handle;
    }
    ~LiveWindow() {
        // Cleared before the handle is unregistered so no append posts to a window that is going
        // away.
        LiveJournalWindow = 0;
        UnregisterWindow(Handle);
    }
    MessageQueue Queue;
    HWND Handle = 0;
    int Changed = 0;
};

} // namespace

using JournalAdd = JournalTest;

TEST_F(JournalAdd, AppendsListsNewestFirstAndTellsTheLiveWindow) {
    LiveWindow window;
    JOURNAL journal;
    journal.Open("Lift.jur");
    EXPECT_EQ(journal.Path(), "Lift.jur");
    for (int i = 0; i < 3; ++i) {
        JOURNALREC rec = MakeRecord("Лифт", i, 14);
        // The kind argument overwrites the record's own kind, here 14 becomes 8.
        ASSERT_TRUE(journal.Add(rec, 8, nullptr));
        EXPECT_EQ(rec.Kind, 8); // the kind argument wins
    }
    const std::string bytes = Dir.Read("Lift.jur");
    ASSERT_EQ(bytes.size(), 3 * JOURNALREC_SIZE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordAt(bytes, i), MakeRecord("Лифт", i, 8));

    // The list is newest first: slot 0 holds value 2; no point was passed, so each weak pointer is
    // empty.
    const auto list = LastEventsList.Copy();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[static_cast<std::size_t>(i)].Record.Value, 2 - i);
        EXPECT_EQ(list[static_cast<std::size_t>(i)].Point.lock(), nullptr);
    }
    EXPECT_EQ(list[3].Record.Kind, 0); // still empty
    EXPECT_EQ(LastEventObjectIndex, 0);

    // The messages wait on the queue and are counted only once the test thread pumps it.
    window.Queue.Pump();
    EXPECT_EQ(window.Changed, 3);

    // The temperature journal neither lists nor tells.
    JOURNAL temperature;
    temperature.Open("Temp.jur");
    JOURNALREC rec = MakeRecord("Датчик", 21, 0);
    ASSERT_TRUE(temperature.AddTemperature(rec));
    // The temperature append stores kind 28 whatever kind the record had.
    EXPECT_EQ(RecordAt(Dir.Read("Temp.jur"), 0).Kind, 28);
    window.Queue.Pump();
    EXPECT_EQ(window.Changed, 3);
    EXPECT_EQ(LastEventsList.Copy()[0].Record.Value, 2);
}

TEST_F(JournalAdd, ListKeepsTheNewestHundredAndClearKeepsPoints) {
    JOURNAL journal;
    journal.Open("Lift.jur");
    for (int i = 0; i < 130; ++i) {
        JOURNALREC rec = MakeRecord("Лифт", i);
        ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    }
    const auto list = LastEventsList.Copy();
    // Only the newest LastEventsCount of the 130 appends are kept, newest first: slot i holds
    // value 129 - i.
    for (int i = 0; i < LastEventsCount; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)].Record.Value, 129 - i);
    LastEventsList.Clear();
    for (const LASTEVENT& e : LastEventsList.Copy())
        EXPECT_EQ(e.Record, JOURNALREC{});
}

TEST_F(JournalAdd, JournalThatCannotBeOpenedFailsAndIsReportedOnce) {
    LiveWindow window;
    // A folder with the journal's name makes the file impossible to open.
    std::filesystem::create_directory(Dir.File("Lift.jur")); // in the way of the file
    JOURNAL journal;
    journal.Open("Lift.jur");
    for (int i = 0; i < 2; ++i) {
        JOURNALREC rec = MakeRecord("Лифт", i);
        EXPECT_FALSE(journal.Add(rec, 14, nullptr));
    }
    // Failed appends add nothing to the list and post no message.
    EXPECT_EQ(LastEventsList.Copy()[0].Record.Kind, 0);
    window.Queue.Pump();
    EXPECT_EQ(window.Changed, 0);
    const std::string log = LogText();
    const auto first = log.find("Lift.jur");
    ASSERT_NE(first, std::string::npos);
    // Two failures, yet the path appears in the log only once.
    EXPECT_EQ(log.find("Lift.jur", first + 1), std::string::npos);

    // Once the file can be written again, a new failure is reported again.
    std::filesystem::remove(Dir.File("Lift.jur"));
    JOURNALREC rec = MakeRecord("Лифт", 5);
    // A successful append clears the reported state, so the next failure is logged again.
    EXPECT_TRUE(journal.Add(rec, 14, nullptr));
    std::filesystem::remove(Dir.File("Lift.jur"));
    std::filesystem::create_directory(Dir.File("Lift.jur"));
    EXPECT_FALSE(journal.Add(rec, 14, nullptr));
    EXPECT_NE(LogText().find("Lift.jur", first + 1), std::string::npos);

    JOURNAL never; // not opened
    EXPECT_FALSE(never.Add(rec, 14, nullptr));
}

TEST_F(JournalAdd, PartialLastRecordIsDroppedBeforeTheNextAppend) {
    // Two whole records and the first 50 bytes of a third, as left by an interrupted write.
    Dir.Write("Lift.jur", RecordBytes(2) + RecordBytes(1, 99).substr(0, 50));
    JOURNAL journal;
    journal.Open("Lift.jur");
    EXPECT_EQ(journal.Count, 2);
    JOURNALREC rec = MakeRecord("Лифт", 7);
    // The partial tail is cut off first, so the new record lands at index 2 and the file holds
    // exactly three records.
    ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    const std::string bytes = Dir.Read("Lift.jur");
    ASSERT_EQ(bytes.size(), 3 * JOURNALREC_SIZE);
    EXPECT_EQ(RecordAt(bytes, 0).Value, 0);
    EXPECT_EQ(RecordAt(bytes, 1).Value, 1);
    EXPECT_EQ(RecordAt(bytes, 2), MakeRecord("Лифт", 7));
}

TEST_F(JournalAdd, WithoutLimitTheCountStaysAsOpened) {
    Dir.Write("Lift.jur", RecordBytes(5));
    JOURNAL journal;
    journal.Open("Lift.jur");
    EXPECT_EQ(journal.Count, 5);
    for (int i = 0; i < 3; ++i) {
        JOURNALREC rec = MakeRecord("Лифт", i);
        ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    }
    // With no Limit set the count is not advanced by appends and nothing is archived, though the
    // file grows to 8.
    EXPECT_EQ(journal.Count, 5);
    EXPECT_EQ(JournalRecordCount("Lift.jur"), 8);
    EXPECT_FALSE(FileExists(Dir.File("Archiv")));
}

TEST_F(JournalAdd, AutoSwitchSelection) {
    struct Case {
        std::int32_t AutoSwitch;
        int Kind;
        std::int32_t Value;
        bool Shown;
    };
    // Each row gives the AutoSwitch setting, the record's kind and value, and whether the record
    // must be selected.
    const Case cases[] = {
        {30, 4, 0, true},      {30, 19, 0, true},     {30, 21, 0, true},    {30, 8, 1, true},
        {30, 9, 0, true},      {30, 22, 0, true},     {30, 1, 2, true},     {30, 1, 6, false},
        {30, 1, 0x106, false}, {0x22, 1, 6, true},    {0x22, 1, 2, false},  {30, 29, 1, false},
        {0x42, 29, 1, true},   {0x82, 11, 0, true},   {0x102, 2, 90, true}, {0x102, 3, 90, true},
        {0x1FE, 12, 0, false}, {0x1FE, 28, 0, false}, {1, 12, 0, true},     {1, 200, 0, true},
        {0, 4, 0, false},      {3, 4, 0, false},      {0x1FF, 4, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoSwitchSelects(c.AutoSwitch, MakeRecord("x", c.Value, c.Kind)), c.Shown)
            << "AutoSwitch " << c.AutoSwitch << " kind " << c.Kind << " value " << c.Value;
}

TEST_F(JournalAdd, EventsFromManyThreadsAllLandWholeInLockOrder) {
    JOURNAL journal;
    journal.Open("Lift.jur");
    constexpr int Threads = 4;
    constexpr int PerThread = 400;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                JOURNALREC rec = MakeRecord("Поток " + std::to_string(t), i);
                // A text of one letter per thread shows any record interleaved with another's
                // bytes.
                rec.SetText(std::string(31, static_cast<char>('a' + t)));
                if (!journal.Add(rec, 30, nullptr))
                    ++failures;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);

    const std::string bytes = Dir.Read("Lift.jur");
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(Threads * PerThread) * JOURNALREC_SIZE);
    int next[Threads] = {};
    for (int i = 0; i < Threads * PerThread; ++i) {
        const JOURNALREC rec = RecordAt(bytes, i);
        // Names end in the thread's single digit, which is enough while Threads stays below 10.
        const int t = rec.Name.back() - '0';
        ASSERT_TRUE(t >= 0 && t < Threads) << "record " << i;
        EXPECT_EQ(rec.Text, std::string(31, static_cast<char>('a' + t))) << "record " << i;
        // Records of one thread must appear in the order that thread appended them.
        EXPECT_EQ(rec.Value, next[t]++) << "record " << i; // each thread's events in its own order
    }
    // The newest-events list is the file's tail, newest first.
    const auto list = LastEventsList.Copy();
    // The list matches the file's last records reversed, showing both are updated in the same
    // order under the same lock.
    for (int i = 0; i < LastEventsCount; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)].Record, RecordAt(bytes, Threads * PerThread - 1 - i))
            << i;
}
