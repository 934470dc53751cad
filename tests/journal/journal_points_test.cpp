// Events of map objects: the record's names, the newest object's position and the map step.
#include "journal/journal.h"
#include "tests/journal/alarm_fixture.h"

#include <vector>

// Each test opens Lift.jur and collects in Shown every point the journal passes to
// ShowObjectOnMap, so a test can tell which events moved the map.
class JournalPoints : public AlarmTest {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        Journal.Open("Lift.jur");
        Journal.ShowObjectOnMap = [this](const std::shared_ptr<TGraphPoint>& p) { Shown.push_back(p); };
    }
    // The record is filled from the point before Value is set, so the given value is what gets
    // journalled.
    bool Add(int kind, const std::shared_ptr<TGraphPoint>& point, std::int32_t value = 0) {
        JOURNALREC rec;
        rec.InitFromPoint(point);
        rec.Value = value;
        return Journal.Add(rec, kind, point);
    }

    JOURNAL Journal;
    std::vector<std::shared_ptr<TGraphPoint>> Shown;
};

TEST_F(JournalPoints, RecordTakesTheObjectsNameAndLocation) {
    const auto point = AddPoint(std::string(70, 'N'), 0);
    point->SetSubName(std::string(60, 'S'));
    JOURNALREC rec;
    rec.InitFromPoint(point);
    // Texts longer than their fields are cut: 70 letters of name become 63, and a 60-letter
    // sub-name becomes a 47-letter Location.
    EXPECT_EQ(rec.Name, std::string(63, 'N'));
    EXPECT_EQ(rec.Location, std::string(47, 'S'));
    // Now() reads the fixture's fixed clock, so the comparison is exact.
    EXPECT_EQ(rec.Date, Now());
    rec.InitFromPoint(nullptr);
    EXPECT_TRUE(rec.Name.empty() && rec.Location.empty());
}

TEST_F(JournalPoints, NewestObjectPositionAndMapStep) {
    AddPoint("Лифт 0", 0);
    const auto lift = AddPoint("Лифт 1", 0);
    // With AutoSwitch at 30 only the kind-4 event reaches ShowObjectOnMap; once it is set to 1, a
    // kind-14 event is shown too.
    AutoSwitch = 30;
    ASSERT_TRUE(Add(4, lift)); // a call: shown
    // Index 1 is the lift's position among the two points added.
    EXPECT_EQ(LastEventObjectIndex, 1);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], lift);
    EXPECT_EQ(LastEventsList.Copy()[0].Point.lock(), lift);
    EXPECT_EQ(LastEventsList.Copy()[0].Record.Name, "Лифт 1");

    ASSERT_TRUE(Add(14, lift));   // not selectable
    ASSERT_TRUE(Add(1, lift, 6)); // smoke trip: bit 0x20 clear
    EXPECT_EQ(Shown.size(), 1u);
    AutoSwitch = 1;
    ASSERT_TRUE(Add(14, lift));
    EXPECT_EQ(Shown.size(), 2u);

    // Without an object: listed with none, the position stays.
    ASSERT_TRUE(Add(4, nullptr));
    // An event without a point leaves LastEventObjectIndex at the lift's index and shows nothing.
    EXPECT_EQ(LastEventObjectIndex, 1);
    EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(JournalPoints, ObjectNoLongerOnTheMapIsJournalledButNotShown) {
    const auto first = AddPoint("Лифт 0", 0);
    const auto removed = AddPoint("Лифт 1", 0);
    ASSERT_TRUE(Add(4, first));
    PointList.Remove(removed.get());
    AutoSwitch = 1;
    ASSERT_TRUE(Add(4, removed));
    // The removed point has no index on the map, so the index keeps the 0 set by the first event.
    // The event is still listed with its point and is written as record 1 of the file.
    EXPECT_EQ(LastEventObjectIndex, 0);
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_EQ(LastEventsList.Copy()[0].Point.lock(), removed);
    EXPECT_EQ(RecordAt(Dir.Read("Lift.jur"), 1).Name, "Лифт 1");
}
