// Rebuilding a security register from the trip records of the main journal.
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "journal/point_access.h"
#include "tests/journal/alarm_fixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

// TDateTime counts in days, so one minute is 1/1440 and one second 1/86400 of a day.
const TDateTime T0 = EncodeDateTime(2024, 5, 16, 8, 0, 0);
const TDateTime Minute = 1.0 / 1440;
const TDateTime Second = 1.0 / 86400;

// Builds a record of kind 1, the only kind the rebuild reads; the end flag is bit 0x100 of the
// value, so a start of code 3 has value 3 and its end 0x103.
JOURNALREC Trip(const std::string& name, int code, bool end, TDateTime date, std::uint8_t subKind = 0,
                const std::string& location = "") {
    JOURNALREC rec = MakeRecord(name, code | (end ? 0x100 : 0), 1, date);
    rec.SubKind = subKind;
    rec.SetLocation(location);
    return rec;
}

} // namespace

class AlarmRebuild : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        // The rebuild reads the main journal's file, so it must name Lift.jur before any test
        // writes records there.
        MainJournal.Open("Lift.jur");
    }
    void TearDown() override {
        // Points the shared main journal away from this folder's file before the fixture's own
        // teardown runs.
        MainJournal.Open("");
        AlarmTest::TearDown();
    }
    // The records are written back to back as the whole file, replacing whatever an earlier call
    // in the same test wrote.
    void Journal(std::initializer_list<JOURNALREC> records) {
        std::string bytes;
        for (const JOURNALREC& r : records)
            bytes += r.ToBytes();
        Dir.Write("Lift.jur", bytes);
    }
};

TEST_F(AlarmRebuild, StartStartEndForOneLoopGivesTwoEntries) {
    // Only code 3 matches this loop's number; the code 4 trip at T0 finds no point and is skipped.
    const auto loop = AddPoint("Дом 5", 2, 3);
    Journal({Trip("Дом 5", 3, false, T0, 0, "Подвал"), Trip("Дом 5", 3, false, T0 + Minute, 0, "Чердак"),
             Trip("Дом 5", 3, true, T0 + 2 * Minute), Trip("Дом 5", 4, false, T0)});
    ALARMS reg;
    int served = 0;
    // Called once for every journal record read, skipped ones included, so four here.
    reg.ServeMessages = [&] { ++served; };
    reg.RebuildFromJournal();
    EXPECT_EQ(served, 4);
    ASSERT_EQ(reg.Count(), 2);
    const ALARM& a = *reg.Get(0);
    const ALARM& b = *reg.Get(1);
    EXPECT_EQ(a.GetPoint(), loop);
    EXPECT_EQ(a.Start, T0);
    // The second start closes the first one second before itself: T0 + 60 s - 1 s.
    EXPECT_NEAR(a.End, T0 + Minute - Second, 1e-9);
    EXPECT_EQ(a.Text, "Подвал");
    EXPECT_EQ(a.Class, AlarmClassSecurity);
    EXPECT_EQ(b.Start, T0 + Minute);
    EXPECT_EQ(b.End, T0 + 2 * Minute);
    EXPECT_EQ(b.Value, 3);
    EXPECT_EQ(b.Text, "Чердак");
    // Neither entry was dropped, so nothing reached the archive.
    EXPECT_TRUE(Csv().empty());
}

TEST_F(AlarmRebuild, SecondStartInTheSameSecondReplacesTheFirstAndArchivesIt) {
    AddPoint("Дом 5", 2, 3);
    // Half a second later the first entry would end at T0 - 0.5 s, before its start, so it is
    // removed and archived.
    Journal({Trip("Дом 5", 3, false, T0), Trip("Дом 5", 3, false, T0 + Second / 2)});
    ALARMS reg;
    reg.RebuildFromJournal();
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Start, T0 + Second / 2);
    EXPECT_NE(Csv().find("Дом 5;"), std::string::npos);
}

TEST_F(AlarmRebuild, SmokeSensorsAreFoundBySensorNumber) {
    const auto smoke = AddPoint("Дом 5", 16, 2);
    // A loop numbered 6 shares the name and code of the trips, yet trips with a sub-kind are
    // matched to sensors only, which leaves one entry.
    AddPoint("Дом 5", 2, 6);
    Journal({Trip("Дом 5", 6, false, T0, 0x82), Trip("Дом 5", 6, false, T0, 0x83),
             Trip("дом 5", 6, false, T0, 0x82), Trip("Дом 5", 6, true, T0 + Minute, 0x82)});
    ALARMS reg;
    reg.RebuildFromJournal();
    // The 0x83 trip names no sensor of the map; the lower-case name is another object.
    ASSERT_EQ(reg.Count(), 1);
    const ALARM& a = *reg.Get(0);
    EXPECT_EQ(a.GetPoint(), smoke);
    EXPECT_EQ(a.Class, AlarmClassSmoke);
    // The sub-kind is kept in the second byte of the value: 6 | 0x82 << 8 = 0x8206.
    EXPECT_EQ(a.Value, 6 | 0x82 << 8);
    EXPECT_EQ(a.End, T0 + Minute);
}

TEST_F(AlarmRebuild, ForOnePointTheSameSequenceGivesOneEntry) {
    const auto loop = AddPoint("Дом 5", 2, 3);
    Journal({Trip("ДОМ 5", 3, true, T0 - Minute), // an end before any start is ignored
             Trip("Дом 5", 3, false, T0, 0, "Подвал"), Trip("дом 5", 3, false, T0 + Minute),
             Trip("Дом 5", 4, false, T0 + Minute), Trip("Дом 5", 3, true, T0 + 2 * Minute)});
    ALARMS reg;
    // Only trips naming this point exactly and carrying its loop number 3 are taken: the upper-
    // and lower-case names and code 4 are skipped.
    reg.RebuildForPoint(loop);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Start, T0);
    EXPECT_EQ(reg.Get(0)->End, T0 + 2 * Minute);
    EXPECT_EQ(reg.Get(0)->Text, "Подвал");

    const auto smoke = AddPoint("Дом 5", 16, 1);
    Journal({Trip("Дом 5", 6, false, T0, 0x81), Trip("Дом 5", 6, true, T0 + Minute, 0x81),
             Trip("Дом 5", 6, true, T0 + 2 * Minute, 0x81)});
    // Each rebuild starts from an empty register, so the loop's entry is gone and only the
    // sensor's remains.
    reg.RebuildForPoint(smoke);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Value, 6 | 0x81 << 8);
    EXPECT_EQ(reg.Get(0)->Class, AlarmClassSmoke);
    EXPECT_EQ(reg.Get(0)->End, T0 + 2 * Minute); // the last end wins

    // A lift block gets no entries from trip records.
    reg.RebuildForPoint(AddPoint("Лифт 1", 0));
    EXPECT_EQ(reg.Count(), 0);
}

namespace {

// The rebuild as the register's own operations word it, one search of the map and of the register per
// record: what the rebuild must give, however it finds its objects and open trips.
void RebuildBySearching(ALARMS& reg) {
    reg.Clear();
    // Records are taken in file order, so an end or a replacing start always applies to the entry
    // opened by an earlier record.
    JournalForEachRecord(MainJournal.Path(), [&](const JOURNALREC& rec) {
        if (rec.Name.empty() || rec.Kind != 1)
            return true;
        // The low byte is the code; bit 0x100 marks an end.
        const int code = rec.Value & 255;
        const std::shared_ptr<TGraphPoint> point = FindAlarmPoint(rec.Name, code, rec.SubKind);
        if (!point)
            return true;
        ALARM* open = reg.FindActiveCode(point.get(), code, rec.SubKind);
        if (!(rec.Value & 0x100)) {
            if (open) {
                // With a NaN date the end is NaN and the comparison below is false, so the entry
                // stays.
                open->End = rec.Date - Second;
                // A start within one second of the open one, e.g. half a second later, gives End =
                // Start - 0.5 s; the entry is removed and thereby archived.
                if (open->Start >= open->End)
                    reg.Remove(open);
            }
            ALARM* alarm = reg.Add(point, rec.Date, 0, code | rec.SubKind << 8, rec.Location);
            alarm->Class = rec.SubKind != 0 ? AlarmClassSmoke : AlarmClassSecurity;
        } else if (open) {
            // An end with no open entry is ignored; repeated ends overwrite, so the last one wins.
            open->End = rec.Date;
        }
        return true;
    });
}

bool SameTime(TDateTime a, TDateTime b) {
    // NaN never equals NaN, so records without a date compare equal only through isnan.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

TEST_F(AlarmRebuild, AMixedJournalGivesWhatASearchPerRecordGives) {
    // Loops and sensors sharing names, a second loop of one name and number (the first one wins), lift
    // blocks of the same names, and names not on the map.
    for (const char* name : {"Дом 1", "Дом 2", "Дом 3"}) {
        AddPoint(name, 0);
        for (std::uint8_t loop = 0; loop < 4; ++loop)
            AddPoint(name, 2, loop);
        AddPoint(name, 16, 1);
        AddPoint(name, 16, 2);
    }
    // A second loop with the name and number of an existing one; the search keeps returning the
    // first.
    AddPoint("Дом 1", 2, 2);
    const char* names[] = {"Дом 1", "Дом 2", "Дом 3", "дом 1", "Дом 4", ""};
    // Zero appears three times of seven, so sensor trips often carry no sub-kind.
    const std::uint8_t subKinds[] = {0, 0, 0, 0x81, 0x82, 0x83, 0x01};

    // Fixed seeds keep every run's journal the same.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        // Returns 0 to n - 1.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::string bytes;
        TDateTime date = T0;
        for (int i = 0; i < 3000; ++i) {
            // Mostly forward, often within the same second, now and then back in time or no number at all.
            const int step = pick(20);
            // Steps 0..7 advance a quarter second (8 in 20), 8..18 advance 30 s (11 in 20), and 19
            // goes back a minute.
            date += step < 8 ? Second / 4 : step < 19 ? 30 * Second : -Minute;
            const bool smoke = pick(3) == 0;
            // Codes 0..3 match the loops, 4 matches none, and smoke trips use 6.
            const int code = smoke ? 6 : pick(5);
            JOURNALREC rec =
                Trip(names[pick(6)], code, pick(2) == 0,
                     pick(500) == 0 ? std::numeric_limits<double>::quiet_NaN() : date,
                     smoke ? subKinds[pick(7)] : (pick(10) == 0 ? 0x81 : 0), "Место " + std::to_string(i));
            // One record in eight gets kind 0, 2, 4 or 6, never 1, so the rebuild skips it while
            // still serving messages for it.
            if (pick(8) == 0)
                rec.Kind = static_cast<std::uint8_t>(pick(4) * 2);
            bytes += rec.ToBytes();
        }
        Dir.Write("Lift.jur", bytes);

        ALARMS expected;
        // The reference runs first and its archive lines are saved, then the archive is emptied so
        // the real rebuild's lines are compared alone.
        RebuildBySearching(expected);
        const std::string expectedCsv = Csv();
        Dir.Write("Archiv/default.csv", "");
        ALARMS reg;
        int served = 0;
        reg.ServeMessages = [&] { ++served; };
        reg.RebuildFromJournal();
        EXPECT_EQ(served, 3000) << seed;
        // Guards that the random journal gives the register enough entries to make the comparison
        // meaningful.
        ASSERT_GT(expected.Count(), 100) << seed;
        ASSERT_EQ(reg.Count(), expected.Count()) << seed;
        for (int i = 0; i < reg.Count(); ++i) {
            const ALARM& a = *reg.Get(i);
            const ALARM& b = *expected.Get(i);
            EXPECT_EQ(a.GetPoint(), b.GetPoint()) << seed << " " << i;
            EXPECT_TRUE(SameTime(a.Start, b.Start)) << seed << " " << i;
            EXPECT_TRUE(SameTime(a.End, b.End)) << seed << " " << i;
            EXPECT_EQ(a.Value, b.Value) << seed << " " << i;
            EXPECT_EQ(a.Class, b.Class) << seed << " " << i;
            EXPECT_EQ(a.Text, b.Text) << seed << " " << i;
        }
        // The trips replaced within their second are archived alike, in the same order.
        EXPECT_NE(expectedCsv, "") << seed;
        EXPECT_EQ(Csv(), expectedCsv) << seed;
        Dir.Write("Archiv/default.csv", "");
    }
}
