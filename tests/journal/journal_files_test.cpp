// Reading, counting and deleting records of a journal file by its path.
#include "journal/journal_files.h"
#include "platform/fd_io.h"
#include "tests/journal/journal_fixture.h"

#include <filesystem>

using JournalFiles = JournalTest;

// Three whole records followed by 70 stray bytes count as 3, because only whole blocks of
// JOURNALREC_SIZE bytes are records. Valid indexes run from 0 to the count minus 1, and a file
// that does not exist counts as empty and yields no record.
TEST_F(JournalFiles, WholeRecordsOnlyAndMissingFilesReadEmpty) {
    // With 160-byte records the file holds 3 × 160 + 70 = 550 bytes, and 550 / 160 rounds down to
    // 3.
    Dir.Write("Lift.jur", RecordBytes(3) + std::string(70, 'x')); // a record cut short by a crash
    EXPECT_EQ(JournalRecordCount("Lift.jur"), 3);
    JOURNALREC rec;
    ASSERT_TRUE(JournalReadRecord("Lift.jur", rec, 2));
    // RecordBytes gives record i the value i and MakeRecord's default name, kind and date, so
    // index 2 must equal MakeRecord("Лифт", 2).
    EXPECT_EQ(rec, MakeRecord("Лифт", 2));
    EXPECT_FALSE(JournalReadRecord("Lift.jur", rec, 3)); // index = count
    // A negative index is refused like an index past the end.
    EXPECT_FALSE(JournalReadRecord("Lift.jur", rec, -1));

    EXPECT_EQ(JournalRecordCount("Missing.jur"), 0);
    EXPECT_FALSE(JournalReadRecord("Missing.jur", rec, 0));
    // Every query on a missing file gives its empty answer: 0 for the counts and false for the
    // reads.
    EXPECT_EQ(JournalCountKind("Missing.jur", 14, 0), 0);
    // Names of files brought from Windows resolve without regard to case and separator.
    Dir.Write("Archiv/a.jur", RecordBytes(2));
    // The file is written as "Archiv/a.jur" but asked for with other letter case and a backslash
    // separator, and it is still found.
    EXPECT_EQ(JournalRecordCount("archiv\\A.JUR"), 2);
}

// The callback sees records in file order and stops the scan by returning false. The scan still
// reports true after such a stop and reports false for a file it cannot read.
TEST_F(JournalFiles, ForEachRecordReadsInOrderAndStops) {
    Dir.Write("Lift.jur", RecordBytes(2500));
    int seen = 0;
    bool inOrder = true;
    EXPECT_TRUE(JournalForEachRecord("Lift.jur", [&](const JOURNALREC& rec) {
        inOrder = inOrder && rec.Value == seen;
        // seen counts the calls; on the 2100th call it becomes 2100, the callback returns false,
        // and no record after value 2099 is visited.
        return ++seen < 2100;
    }));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(seen, 2100);
    EXPECT_FALSE(JournalForEachRecord("Missing.jur", [](const JOURNALREC&) { return true; }));
}

// Deleting index 1 of 4 rewrites the file as 3 × JOURNALREC_SIZE bytes, with the values 0, 2 and 3
// still in order.
TEST_F(JournalFiles, DeleteRecordRewritesWithoutIt) {
    Dir.Write("Lift.jur", RecordBytes(4));
    ASSERT_TRUE(JournalDeleteRecord("Lift.jur", 1));
    const std::string bytes = Dir.Read("Lift.jur");
    ASSERT_EQ(bytes.size(), 3 * JOURNALREC_SIZE);
    EXPECT_EQ(RecordAt(bytes, 0).Value, 0);
    EXPECT_EQ(RecordAt(bytes, 1).Value, 2);
    EXPECT_EQ(RecordAt(bytes, 2).Value, 3);

    // After the deletion the count is 3, so index 3 and index -1 are both out of range, and the
    // missing file has nothing to delete. Each call returns false, and the byte comparison below
    // shows that the file was left untouched.
    EXPECT_FALSE(JournalDeleteRecord("Lift.jur", 3));
    EXPECT_FALSE(JournalDeleteRecord("Lift.jur", -1));
    EXPECT_FALSE(JournalDeleteRecord("Missing.jur", 0));
    EXPECT_EQ(Dir.Read("Lift.jur"), bytes);
    // No temporary file is left behind.
    int files = 0;
    // Every entry of the folder except the log opened by the fixture is counted, so 1 means that
    // only Lift.jur remains after the rewrite.
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
        files += entry.path().filename() != "Kavlo.log";
    EXPECT_EQ(files, 1);
}

// A read that fails on the way is no end of the file: the scan says so and a deletion keeps the file.
TEST_F(JournalFiles, AReadErrorOnTheWayIsReported) {
    const std::string bytes = RecordBytes(3000);
    Dir.Write("Lift.jur", bytes);
    // The first 2000 records (2000 × 160 = 320000 bytes) read normally, and the fault strikes at
    // the start of record 2000 of 3000.
    InjectReadFault(Dir.File("Lift.jur"), 2000 * JOURNALREC_SIZE);
    int visited = 0;
    // The comma expression makes the callback always ask for more, so the false result can only
    // come from the failed read.
    EXPECT_FALSE(JournalForEachRecord("Lift.jur", [&](const JOURNALREC&) { return ++visited, true; }));
    // The deletion also returns false. The checks below show that the file still holds all 3000
    // records and that no file of the checked temporary name was left.
    EXPECT_FALSE(JournalDeleteRecord("Lift.jur", 0));
    // The fault is removed before the file is read back, so that the comparison's own read does
    // not fail.
    ClearReadFault();
    EXPECT_EQ(Dir.Read("Lift.jur"), bytes);
    EXPECT_FALSE(Dir.Exists("tmpfile###.jur"));
}

// Each count function filters the six records written below, and a day argument of 0 takes records
// from every day.
TEST_F(JournalFiles, Counting) {
    // Dates carry a fraction of a day: day1 lies in day 45000 and day2 in day 45001, and they
    // match d1 and d2 by their whole part.
    const TDateTime day1 = 45000.25, day2 = 45001.75;
    auto rec = [](const char* name, int kind, std::int32_t value, std::uint8_t subKind, TDateTime date,
                  const char* location = "") {
        JOURNALREC r = MakeRecord(name, value, kind, date);
        r.SubKind = subKind;
        r.SetLocation(location);
        return r.ToBytes();
    };
    // Records 1 to 3 share one name in three letter cases, and records 4 and 6 share "Лифт 2".
    // Record 5 has an empty name, and record 6 has kind 40.
    Dir.Write("Lift.jur", rec("Лифт 1", 1, 0x105, 0, day1, "Подъезд") +     //
                              rec("ЛИФТ 1", 1, 0x005, 0, day2, "подъезд") + //
                              rec("лифт 1", 8, 5, 0x83, day2) +             //
                              rec("Лифт 2", 8, 0x105, 0x83, day1) +         //
                              rec("", 12, 0, 0, day2) +                     //
                              rec("Лифт 2", 40, 0, 0, day2));               // kind outside 0..31
    const std::string j = "Lift.jur";
    const int d1 = 45000, d2 = 45001;
    // Got is computed when the table is built, so every call runs before any check. What names the
    // row in a failure message.
    struct Case {
        const char* What;
        int Got, Expected;
    };
    // Day 2 holds records 2, 3, 5 and 6, which gives 4. The mask with bits 1 and 8 takes kinds 1,
    // 1, 8 and 8, which gives 4, and of these only records 1 and 4 fall on day 1. The full mask
    // gives 5, because kind 40 has no bit among 32. Names match in any case but only as a whole,
    // so "Лифт" matches none and "" matches only record 5.
    const Case cases[] = {
        {"day all", JournalCountDay(j, 0), 6},
        {"day 2", JournalCountDay(j, d2), 4},
        {"day none", JournalCountDay(j, 44000), 0},
        {"kinds 1|8", JournalCountKinds(j, (1u << 1) | (1u << 8), 0), 4},
        {"kinds 1|8 day 1", JournalCountKinds(j, (1u << 1) | (1u << 8), d1), 2},
        {"kinds all", JournalCountKinds(j, 0xFFFFFFFFu, 0), 5},
        {"name any case", JournalCountName(j, "лИфТ 1", 0), 3},
        {"name day 2", JournalCountName(j, "Лифт 1", d2), 2},
        {"name empty", JournalCountName(j, "", 0), 1},
        {"name prefix only", JournalCountName(j, "Лифт", 0), 0},
        {"name kinds", JournalCountNameKinds(j, "лифт 1", 1u << 8, 0), 1},
        {"name location", JournalCountNameLocation(j, "лифт 1", "ПОДЪЕЗД", 0), 2},
        {"name location day", JournalCountNameLocation(j, "лифт 1", "ПОДЪЕЗД", d1), 1},
        {"name kind", JournalCountNameKind(j, "Лифт 1", 1, 0), 2},
        {"name sub-kind", JournalCountNameSubKind(j, "Лифт 2", 0x83, 0), 1},
        {"kind 1 value low byte", JournalCountNameKindValue(j, "лифт 1", 1, 5, 0), 2},
        {"kind 8 whole value", JournalCountNameKindValue(j, "лифт 2", 8, 5, 0), 0},
        {"kind 8 exact", JournalCountNameKindValue(j, "лифт 2", 8, 0x105, 0), 1},
        {"kind", JournalCountKind(j, 8, 0), 2},
        {"kind day", JournalCountKind(j, 8, d1), 1},
        {"kind 40", JournalCountKind(j, 40, 0), 1},
    };
    // Locations also match in any case, so "Подъезд" and "подъезд" both match "ПОДЪЕЗД". For kind
    // 1 only the low byte of the value is compared, so 0x105 and 0x005 both match 5. For kind 8
    // the whole value is compared, so record 4's 0x105 matches 0x105 but not 5. JournalCountKind
    // still finds the kind-40 record that no mask can select.
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.What;
}
