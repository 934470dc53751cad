// Archiving the oldest records at twice the limit, and moving a whole journal into the archive.
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "tests/journal/journal_fixture.h"

#include <filesystem>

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
