// Archiving the oldest records at twice the limit, and moving a whole journal into the archive.
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "tests/journal/journal_fixture.h"

#include "platform/fd_io.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using JournalArchive = JournalTest;

namespace {

// The clock of the fixture: 17.05.2024 10:30.
const char* const FirstArchive = "Archiv/2024_05_17 10_30.jur";
const char* const SecondArchive = "Archiv/2024_05_17 10_30_2.jur";

} // namespace

TEST_F(JournalArchive, AtTwiceTheLimitTheOldestLimitRecordsMove) {
    Dir.Write("Lift.jur", RecordBytes(8191));
    JOURNAL journal;
    journal.Open("Lift.jur");
    journal.Limit = 4096;
    JOURNALREC rec = MakeRecord("Новый", 8191);
    ASSERT_TRUE(journal.Add(rec, 14, nullptr));

    const std::string archive = Dir.Read(FirstArchive);
    ASSERT_EQ(archive.size(), 4096 * JOURNALREC_SIZE);
    EXPECT_EQ(archive, RecordBytes(4096));
    const std::string rest = Dir.Read("Lift.jur");
    ASSERT_EQ(rest.size(), 4096 * JOURNALREC_SIZE);
    EXPECT_EQ(rest.substr(0, 4095 * JOURNALREC_SIZE), RecordBytes(4095, 4096));
    EXPECT_EQ(RecordAt(rest, 4095).Name, "Новый"); // the new record is the last
    EXPECT_EQ(journal.Count, 4096);
    EXPECT_EQ(LastEventsList.Copy()[0].Record.Name, "Новый");
}

TEST_F(JournalArchive, TwoArchivesOfOneMinuteAreBothKept) {
    JOURNAL journal;
    journal.Open("Lift.jur");
    journal.Limit = 2;
    for (int i = 0; i < 6; ++i) {
        JOURNALREC rec = MakeRecord("Лифт", i);
        ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    }
    // Archived at the 4th append (records 0, 1) and at the 6th (records 2, 3).
    EXPECT_EQ(Dir.Read(FirstArchive), RecordBytes(2, 0));
    EXPECT_EQ(Dir.Read(SecondArchive), RecordBytes(2, 2));
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(2, 4));
    EXPECT_EQ(journal.Count, 2);
}

TEST_F(JournalArchive, TemperatureJournalArchivesIntoItsOwnFolder) {
    JOURNAL journal;
    journal.Open("Temp.jur");
    journal.Limit = 1;
    for (int i = 0; i < 2; ++i) {
        JOURNALREC rec = MakeRecord("Датчик", i, 0);
        ASSERT_TRUE(journal.AddTemperature(rec));
    }
    EXPECT_EQ(JournalRecordCount("Temperature/2024_05_17 10_30.jur"), 1);
    EXPECT_EQ(JournalRecordCount("Temp.jur"), 1);
    EXPECT_FALSE(FileExists(Dir.File("Archiv")));
}

TEST_F(JournalArchive, FailedArchivingLeavesTheJournalAndIsTriedAgain) {
    Dir.Write("Archiv", "a file where the folder should be");
    Dir.Write("Lift.jur", RecordBytes(3));
    JOURNAL journal;
    journal.Open("Lift.jur");
    journal.Limit = 2;
    JOURNALREC rec = MakeRecord("Лифт", 3);
    ASSERT_TRUE(journal.Add(rec, 14, nullptr)); // the event itself is kept
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(4));
    EXPECT_EQ(journal.Count, 4);
    EXPECT_NE(LogText().find("Archiv"), std::string::npos);

    std::filesystem::remove(Dir.File("Archiv"));
    rec = MakeRecord("Лифт", 4);
    ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    EXPECT_EQ(Dir.Read(FirstArchive), RecordBytes(2));
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(3, 2));
    EXPECT_EQ(journal.Count, 3);
}

TEST_F(JournalArchive, MoveToArchiveRenamesTheWholeFile) {
    Dir.Write("Lift.jur", RecordBytes(5));
    JOURNAL journal;
    journal.Open("Lift.jur");
    ASSERT_TRUE(journal.MoveToArchive("Archiv"));
    EXPECT_EQ(journal.Count, 0);
    EXPECT_FALSE(FileExists(Dir.File("Lift.jur")));
    EXPECT_EQ(Dir.Read(FirstArchive), RecordBytes(5));

    // The next append starts a new file; a second move in the same minute keeps the first archive.
    JOURNALREC rec = MakeRecord("Лифт", 9);
    ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    ASSERT_TRUE(journal.MoveToArchive("Archiv"));
    EXPECT_EQ(Dir.Read(FirstArchive), RecordBytes(5));
    EXPECT_EQ(RecordAt(Dir.Read(SecondArchive), 0).Value, 9);

    // Nothing to move.
    EXPECT_TRUE(journal.MoveToArchive("Archiv"));
}

TEST_F(JournalArchive, FailedMoveIsReportedAndKeepsTheJournal) {
    Dir.Write("Lift.jur", RecordBytes(5));
    Dir.Write("Archiv", "a file where the folder should be");
    JOURNAL journal;
    journal.Open("Lift.jur");
    EXPECT_FALSE(journal.MoveToArchive("Archiv"));
    EXPECT_EQ(journal.Count, 5);
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(5));
    EXPECT_NE(LogText().find("Archiv"), std::string::npos);
}

TEST(JournalArchiveName, MinuteNamesAndSuffixes) {
    DateTimeParts t;
    t.Year = 2024;
    t.Month = 1;
    t.Day = 2;
    t.Hour = 3;
    t.Minute = 4;
    EXPECT_EQ(JournalArchiveName("Archiv", t), "Archiv\\2024_01_02 03_04.jur");
    EXPECT_EQ(JournalArchiveName("Archiv", t, 3), "Archiv\\2024_01_02 03_04_3.jur");
}

namespace {

// Appends one record in a child process that the read fault kills when the journal is read at offset:
// a crash in the middle of the archiving. True when the child was killed there.
bool AppendKilledAt(const std::string& journalPath, std::int64_t offset, std::int32_t limit, int value) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        JOURNAL journal;
        journal.Open("Lift.jur");
        journal.Limit = limit;
        InjectReadFault(journalPath, offset, ReadFaultAction::Kill);
        JOURNALREC rec = MakeRecord("Лифт", value);
        journal.Add(rec, 14, nullptr);
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The values of every record in the journal and all its archives, sorted.
std::vector<std::int32_t> AllValues(const TempFolder& dir) {
    std::vector<std::string> files{dir.File("Lift.jur")};
    if (std::filesystem::exists(dir.File("Archiv")))
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("Archiv")))
            files.push_back(entry.path().string());
    std::vector<std::int32_t> values;
    for (const std::string& file : files)
        JournalForEachRecord(file, [&](const JOURNALREC& rec) {
            values.push_back(rec.Value);
            return true;
        });
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<std::int32_t> Range(int count) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

} // namespace

// A crash at any point of an archiving leaves every record exactly once across the journal and its
// archives, and the files the archiving named for itself are gone after the next start.
TEST_F(JournalArchive, ACrashDuringArchivingKeepsEveryRecordOnce) {
    const struct {
        const char* what;
        std::int64_t offset;
    } cases[] = {{"while the archive is written", 2 * JOURNALREC_SIZE},
                 {"after the archive, while the rest is copied", 4 * JOURNALREC_SIZE},
                 {"at the last record of the rest", 7 * JOURNALREC_SIZE}};
    for (const auto& c : cases) {
        TempFolder dir;
        dir.Write("Lift.jur", RecordBytes(7));
        dir.Write("tmpfile###.jur", "left by a record deletion that was cut short");
        // The 8th record reaches twice the limit of 4: records 0..3 are being archived when the crash comes.
        ASSERT_TRUE(AppendKilledAt(dir.File("Lift.jur"), c.offset, 4, 7)) << c.what;
        EXPECT_EQ(JournalRecordCount("Lift.jur"), 8) << c.what;

        JOURNAL journal; // the next start
        journal.Open("Lift.jur");
        EXPECT_EQ(AllValues(dir), Range(8)) << c.what;
        EXPECT_EQ(journal.Count, 8) << c.what;
        EXPECT_FALSE(dir.Exists("jur###.tmp")) << c.what;
        EXPECT_FALSE(dir.Exists("tmpfile###.jur")) << c.what;
        EXPECT_FALSE(dir.Exists("Lift.jur.arc")) << c.what;

        // The archiving is done again at the next append, once.
        journal.Limit = 4;
        JOURNALREC rec = MakeRecord("Лифт", 8);
        ASSERT_TRUE(journal.Add(rec, 14, nullptr));
        EXPECT_EQ(AllValues(dir), Range(9)) << c.what;
        EXPECT_EQ(dir.Read(FirstArchive), RecordBytes(4)) << c.what;
        EXPECT_EQ(JournalRecordCount("Lift.jur"), 5) << c.what;
    }
}

// An archiving that was cut short after the journal was replaced keeps its archive.
TEST_F(JournalArchive, AnArchiveWhoseJournalWasReplacedIsKept) {
    Dir.Write("Lift.jur", RecordBytes(3));
    JOURNAL journal;
    journal.Open("Lift.jur");
    journal.Limit = 2;
    JOURNALREC rec = MakeRecord("Лифт", 3);
    ASSERT_TRUE(journal.Add(rec, 14, nullptr));
    ASSERT_EQ(Dir.Read(FirstArchive), RecordBytes(2));
    // As left by a crash just before the archiving's own note was removed: the journal is no longer the
    // file it names.
    Dir.Write("Lift.jur.arc", "Archiv\\2024_05_17 10_30.jur\n640\n1\n");
    JOURNAL again;
    again.Open("Lift.jur");
    EXPECT_EQ(Dir.Read(FirstArchive), RecordBytes(2));
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(2, 2));
    EXPECT_FALSE(Dir.Exists("Lift.jur.arc"));
}

// A read error while the rest of the journal is copied leaves the journal and takes the archive back.
TEST_F(JournalArchive, AReadErrorDuringArchivingKeepsTheJournal) {
    Dir.Write("Lift.jur", RecordBytes(7));
    JOURNAL journal;
    journal.Open("Lift.jur");
    journal.Limit = 4;
    InjectReadFault(Dir.File("Lift.jur"), 5 * JOURNALREC_SIZE);
    JOURNALREC rec = MakeRecord("Лифт", 7);
    EXPECT_TRUE(journal.Add(rec, 14, nullptr));
    ClearReadFault();
    EXPECT_EQ(Dir.Read("Lift.jur"), RecordBytes(8));
    EXPECT_FALSE(Dir.Exists(FirstArchive));
    EXPECT_FALSE(Dir.Exists("jur###.tmp"));
    EXPECT_FALSE(Dir.Exists("Lift.jur.arc"));
}
