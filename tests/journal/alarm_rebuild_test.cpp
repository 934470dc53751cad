// Rebuilding a security register from the trip records of the main journal.
#include "journal/journal.h"
#include "tests/journal/alarm_fixture.h"

namespace {

const TDateTime T0 = EncodeDateTime(2024, 5, 16, 8, 0, 0);
const TDateTime Minute = 1.0 / 1440;
const TDateTime Second = 1.0 / 86400;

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
        MainJournal.Open("Lift.jur");
    }
    void TearDown() override {
        MainJournal.Open("");
        AlarmTest::TearDown();
    }
    void Journal(std::initializer_list<JOURNALREC> records) {
        std::string bytes;
        for (const JOURNALREC& r : records)
            bytes += r.ToBytes();
        Dir.Write("Lift.jur", bytes);
    }
};

TEST_F(AlarmRebuild, StartStartEndForOneLoopGivesTwoEntries) {
    const auto loop = AddPoint("Дом 5", 2, 3);
    Journal({Trip("Дом 5", 3, false, T0, 0, "Подвал"), Trip("Дом 5", 3, false, T0 + Minute, 0, "Чердак"),
             Trip("Дом 5", 3, true, T0 + 2 * Minute), Trip("Дом 5", 4, false, T0)});
    ALARMS reg;
    int served = 0;
    reg.ServeMessages = [&] { ++served; };
    reg.RebuildFromJournal();
    EXPECT_EQ(served, 4);
    ASSERT_EQ(reg.Count(), 2);
    const ALARM& a = *reg.Get(0);
    const ALARM& b = *reg.Get(1);
    EXPECT_EQ(a.GetPoint(), loop);
    EXPECT_EQ(a.Start, T0);
    EXPECT_NEAR(a.End, T0 + Minute - Second, 1e-9);
    EXPECT_EQ(a.Text, "Подвал");
    EXPECT_EQ(a.Class, AlarmClassSecurity);
    EXPECT_EQ(b.Start, T0 + Minute);
    EXPECT_EQ(b.End, T0 + 2 * Minute);
    EXPECT_EQ(b.Value, 3);
    EXPECT_EQ(b.Text, "Чердак");
    EXPECT_TRUE(Csv().empty());
}

TEST_F(AlarmRebuild, SecondStartInTheSameSecondReplacesTheFirstAndArchivesIt) {
    AddPoint("Дом 5", 2, 3);
    Journal({Trip("Дом 5", 3, false, T0), Trip("Дом 5", 3, false, T0 + Second / 2)});
    ALARMS reg;
    reg.RebuildFromJournal();
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Start, T0 + Second / 2);
    EXPECT_NE(Csv().find("Дом 5;"), std::string::npos);
}

TEST_F(AlarmRebuild, SmokeSensorsAreFoundBySensorNumber) {
    const auto smoke = AddPoint("Дом 5", 16, 2);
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
    EXPECT_EQ(a.Value, 6 | 0x82 << 8);
    EXPECT_EQ(a.End, T0 + Minute);
}

TEST_F(AlarmRebuild, ForOnePointTheSameSequenceGivesOneEntry) {
    const auto loop = AddPoint("Дом 5", 2, 3);
    Journal({Trip("ДОМ 5", 3, true, T0 - Minute), // an end before any start is ignored
             Trip("Дом 5", 3, false, T0, 0, "Подвал"), Trip("дом 5", 3, false, T0 + Minute),
             Trip("Дом 5", 4, false, T0 + Minute), Trip("Дом 5", 3, true, T0 + 2 * Minute)});
    ALARMS reg;
    reg.RebuildForPoint(loop);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Start, T0);
    EXPECT_EQ(reg.Get(0)->End, T0 + 2 * Minute);
    EXPECT_EQ(reg.Get(0)->Text, "Подвал");

    const auto smoke = AddPoint("Дом 5", 16, 1);
    Journal({Trip("Дом 5", 6, false, T0, 0x81), Trip("Дом 5", 6, true, T0 + Minute, 0x81),
             Trip("Дом 5", 6, true, T0 + 2 * Minute, 0x81)});
    reg.RebuildForPoint(smoke);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->Value, 6 | 0x81 << 8);
    EXPECT_EQ(reg.Get(0)->Class, AlarmClassSmoke);
    EXPECT_EQ(reg.Get(0)->End, T0 + 2 * Minute); // the last end wins

    reg.RebuildForPoint(AddPoint("Лифт 1", 0));
    EXPECT_EQ(reg.Count(), 0);
}
