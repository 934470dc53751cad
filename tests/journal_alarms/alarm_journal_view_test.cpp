// What the alarm journal windows compute: retention, the filter list by object Id, a row's entry found
// again after deletion, and the captions and colours of the security-trip windows.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "journal/intervals/alarm_journal_view.h"
#include "journal/point_access.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// All test times fall in March 2024, and day picks the date within that month.
TDateTime At(int day, int hour, int minute = 0, int second = 0) {
    return EncodeDateTime(2024, 3, day, hour, minute, second);
}

// Kind is set as the point's type and number as byte 0 of its kind area; the trip captions and
// record values read both.
std::shared_ptr<TGraphPoint> Point(const std::string& name, const std::string& location, std::uint8_t kind,
                                   std::uint8_t number = 0) {
    auto point = std::make_shared<TGraphPoint>(0, 10, 0, name, 20);
    point->SetType(kind);
    point->SetKindAreaByte(0, number);
    point->SetSubName(location);
    return point;
}

// Fixes the clock at 5 March 14:35:20 for every test of this fixture.
class AlarmJournalView : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(At(5, 14, 35, 20)); }
    void TearDown() override { ResetTestClock(); }

    TempFolder Dir; // deleted entries go to the CSV archive of the program folder
};

} // namespace

// Typed text that is empty, not a number, zero or negative gives the fallback belowOne. 40 is held
// to 31, and 12 is taken as typed.
TEST(AlarmJournalRetention, DaysAndCaptionWords) {
    struct Case {
        const char* typed;
        int belowOne, days;
    } cases[] = {{"0", 7, 7},   {"abc", 7, 7}, {"", 3, 3},  {"0", 3, 3},
                 {"40", 7, 31}, {"12", 7, 12}, {"-5", 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(RetentionDays(c.typed, c.belowOne), c.days) << c.typed;

    // The word after the number depends on the number, as the rows show: 1, 21 and 31 take "
    // день", 22 and 23 take " дня", and 11, 12, 25 and 7 take " дней".
    const std::string prefix = "Сохранять данные об авариях ";
    struct Word {
        int days;
        const char* text;
    } words[] = {{1, " день"}, {21, " день"}, {31, " день"}, {11, " дней"}, {25, " дней"},
                 {22, " дня"}, {7, " дней"},  {2, " дней"},  {12, " дней"}, {23, " дня"}};
    for (const Word& w : words)
        EXPECT_EQ(RetentionCaption(prefix, w.days), prefix + std::to_string(w.days) + w.text) << w.days;
}

TEST_F(AlarmJournalView, FiltersAndFilterListHoldObjectsById) {
    const auto lift1 = Point("Дом 5", "Лифт 1", 0);
    const auto lift2 = Point("Дом 7", "Лифт 2", 0);
    const auto twin = Point("Дом 5", "Лифт 1", 0); // same names as lift 1, another object
    ALARMS reg;
    reg.Add(lift1, At(5, 10), At(5, 10, 0, 9), 1, "Стоп"); // 10 s
    reg.Add(lift2, At(5, 11), At(5, 11, 5), 1, "Авария");  // 301 s
    reg.Add(nullptr, At(5, 12), At(5, 12, 1), 1, "Без объекта");
    reg.Add(twin, At(5, 13), 0, 1, "Нет связи");
    reg.Add(lift1, At(5, 13, 30), At(5, 13, 31), 1, "Дверь"); // 61 s

    // With Id 0 every entry is shown, including the one without an object. A non-zero Id shows
    // only the entries of the object with that Id. The last argument hides shorter alarms, so at
    // 30 entry 0 drops out while the 61-second entry 4 stays.
    EXPECT_TRUE(AlarmShownById(*reg.Get(0), 0, 0));
    EXPECT_TRUE(AlarmShownById(*reg.Get(2), 0, 0));
    EXPECT_FALSE(AlarmShownById(*reg.Get(2), lift1->Id, 0));
    EXPECT_TRUE(AlarmShownById(*reg.Get(0), lift1->Id, 0));
    EXPECT_FALSE(AlarmShownById(*reg.Get(3), lift1->Id, 0)); // the twin shares the name, not the Id
    EXPECT_FALSE(AlarmShownById(*reg.Get(0), lift1->Id, 30));
    EXPECT_TRUE(AlarmShownById(*reg.Get(4), lift1->Id, 30));

    // The list starts with "Все" and Id 0, followed by one item per distinct name in register
    // order, carrying the Id of the first object with that name. The entry without an object adds
    // nothing and the twin repeats "Дом 5", so 5 entries give 3 items.
    const auto names = FilterItems(reg, false);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].Name, "Все");
    EXPECT_EQ(names[0].ObjectId, 0u);
    EXPECT_EQ(names[1].Name, "Дом 5");
    EXPECT_EQ(names[1].ObjectId, lift1->Id); // the first object of that name
    EXPECT_EQ(names[2].Name, "Дом 7");
    // With true, the items carry the object's full name instead of the short name.
    const auto full = FilterItems(reg, true);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(full[1].Name, lift1->FullName());

    // The result is the register's point with that Id; Id 0 and an Id that no entry has both give
    // nullptr.
    EXPECT_EQ(RegisterPointById(reg, lift2->Id), lift2);
    EXPECT_EQ(RegisterPointById(reg, 0), nullptr);
    EXPECT_EQ(RegisterPointById(reg, lift2->Id + 1000), nullptr);
}

TEST_F(AlarmJournalView, ARowsEntryIsFoundOnlyWhileTheRegisterHoldsIt) {
    const auto lift = Point("Дом 5", "", 0);
    ALARMS reg;
    reg.Add(lift, At(5, 10), At(5, 10, 1), 1, "Стоп");
    reg.Add(lift, At(5, 11), 0, 2, "Авария");
    ALARM* second = reg.Get(1);
    const ALARM copy = *second;
    // The row holds the entry's address and a copy of it. The entry is looked up by address, and
    // it counts only while the entry at that address still equals the copy.
    EXPECT_EQ(FindRegisterEntry(reg, second, copy), 1);
    EXPECT_EQ(FindRegisterEntry(reg, nullptr, copy), -1);

    reg.DeleteEnded(); // the first entry goes: the second moves up
    // Only the first entry had an end time. The second entry is still found through the same
    // address, now at index 0.
    EXPECT_EQ(FindRegisterEntry(reg, second, copy), 0);

    reg.Clear();
    // A newer entry may take the freed address; it is not the row's entry.
    for (int i = 0; i < 50; ++i)
        reg.Add(lift, At(4, 1, i), 0, 7, "Другая");
    // The entry now at the old address holds other data (class 7, "Другая"), so it differs from
    // the copy and -1 is returned.
    EXPECT_EQ(FindRegisterEntry(reg, second, copy), -1);
}

TEST_F(AlarmJournalView, TripDayCountAndCaptions) {
    // The count runs from the day of the first start to the day of now, both days included. The
    // same day gives 1 and the day before gives 2. A start 40 days back is held to 31, and a start
    // after now still gives 1.
    EXPECT_EQ(TripDayCount(At(5, 14), At(5, 1)), 1);
    EXPECT_EQ(TripDayCount(At(5, 14), At(4, 23, 59)), 2);
    EXPECT_EQ(TripDayCount(At(5, 14), At(5, 14) - 40), 31);
    EXPECT_EQ(TripDayCount(At(5, 14), At(6, 1)), 1);
    // A first start read from a damaged journal record (no number, or out of any range): every strip.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and minus infinity count as far in the past and give 31; plus infinity and 1e300 count
    // as in the future and give 1.
    EXPECT_EQ(TripDayCount(At(5, 14), nan), 31);
    EXPECT_EQ(TripDayCount(At(5, 14), inf), 1);
    EXPECT_EQ(TripDayCount(At(5, 14), -inf), 31);
    EXPECT_EQ(TripDayCount(At(5, 14), 1e300), 1);

    // A kind-2 point with no location is named "Шлейф" plus its number plus one, so number 0 shows
    // as 1. A location replaces that word and number. A kind-16 point falls back to "Дымовой
    // датчик", and a kind-0 point gets no caption.
    EXPECT_EQ(TripsCaption(*Point("Дом 5", "", 2, 0)), "Срабатывания: Шлейф 1 Дом 5");
    EXPECT_EQ(TripsCaption(*Point("Дом 5", "Подвал", 2, 3)), "Срабатывания: Подвал Дом 5");
    EXPECT_EQ(TripsCaption(*Point("Дом 9", "", 16)), "Срабатывания: Дымовой датчик Дом 9");
    EXPECT_EQ(TripsCaption(*Point("Дом 9", "Кухня", 16)), "Срабатывания: Кухня Дом 9");
    EXPECT_EQ(TripsCaption(*Point("Дом 9", "", 0)), "");
}

TEST(TrippedLoops, CountColoursAndHint) {
    // A count of 5 stays white, 6 through 10 give 0xE1C4FF, and 11 gives 0xB5B5FF.
    EXPECT_EQ(TripCountColor(5), 0xFFFFFFu);
    EXPECT_EQ(TripCountColor(6), 0xE1C4FFu);
    EXPECT_EQ(TripCountColor(7), 0xE1C4FFu);
    EXPECT_EQ(TripCountColor(10), 0xE1C4FFu);
    EXPECT_EQ(TripCountColor(11), 0xB5B5FFu);
    const TDateTime start = EncodeDateTime(2024, 3, 5, 8, 0, 0);
    const std::string head =
        "Количество срабатываний\nшлейфа с момента запуска\nпрограммы: 05.03.2024 08:00\n(";
    // Elapsed time is a fraction of a day, so 75 / 1440 is 75 minutes, shown as 1 ч 15 мин. Under
    // an hour only minutes are shown, and a whole hour keeps "0 мин".
    EXPECT_EQ(TripCountHint("05.03.2024 08:00", start, start + 75.0 / 1440), head + "1 ч 15 мин)");
    EXPECT_EQ(TripCountHint("05.03.2024 08:00", start, start + 10.0 / 1440), head + "10 мин)");
    EXPECT_EQ(TripCountHint("05.03.2024 08:00", start, start + 60.0 / 1440), head + "1 ч 0 мин)");
}

TEST(TrippedLoops, OnlyLinkedSwitchedOnTrippedLoopsInListOrder) {
    // PointList is global, so it is emptied both before and after the test.
    PointList.Clear();
    const auto block = Point("Дом 5", "", 0);
    PointList.Add(block);
    // name, kind, tripped, switched on, linked, trips
    struct Case {
        const char* name;
        std::uint8_t kind;
        bool tripped, on, linked;
        int trips;
    } cases[] = {
        {"Петля 1", 2, true, true, true, 7},   {"Тихо", 2, false, true, true, 3},
        {"Выключен", 2, true, false, true, 2}, {"Без блока", 2, true, true, false, 4},
        {"Дым", 16, true, true, true, 1},      {"Лифт", 0, true, true, true, 9},
        {"Петля 2", 2, true, true, true, 11},
    };
    // Every point gets number 4, and each row differs from "Петля 1" in one condition: not
    // tripped, switched off, unlinked, kind 16 or kind 0.
    for (const Case& c : cases) {
        auto point = Point(c.name, "", c.kind, 4);
        if (c.tripped)
            point->HandledState |= StateBit::Tripped;
        if (c.on)
            point->Attrib &= ~AttribBit::SwitchedOff;
        if (c.linked)
            point->SetDataSource(block);
        point->KindArea.TripCount = c.trips;
        PointList.Add(point);
    }
    auto names = [](const std::vector<TTrippedLoop>& loops) {
        std::vector<std::string> texts;
        for (const TTrippedLoop& loop : loops)
            texts.push_back(loop.Point->GetName() + ":" + std::to_string(loop.TripCount) +
                            (loop.Smoke ? "*" : ""));
        return texts;
    };
    // Without smoke, only kind-2 points that are tripped, switched on and linked are listed, in
    // list order. With true, the kind-16 point joins at its list position and is marked by Smoke.
    EXPECT_EQ(names(TrippedLoops(false)), std::vector<std::string>({"Петля 1:7", "Петля 2:11"}));
    EXPECT_EQ(names(TrippedLoops(true)), std::vector<std::string>({"Петля 1:7", "Дым:1*", "Петля 2:11"}));
    // An object taken off the map is no longer listed.
    PointList.Remove(
        PointList.FindFirst([](const TGraphPoint& p) { return p.GetName() == "Петля 1"; }).get());
    EXPECT_EQ(names(TrippedLoops(false)), std::vector<std::string>({"Петля 2:11"}));
    PointList.Clear();

    EXPECT_EQ(TrippedLoopsCaption(false), "Перечень сработавших охранных шлейфов");
    EXPECT_EQ(TrippedLoopsCaption(true), "Перечень сработавших шлейфов");
    // Number 3 gives the record value 3 for kind 2 and 6 for kind 16.
    EXPECT_EQ(TripRecordValue(*Point("Дом 5", "", 2, 3)), 3);
    EXPECT_EQ(TripRecordValue(*Point("Дом 5", "", 16, 3)), 6);
}
