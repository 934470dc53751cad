// The alarm register: opening and closing entries, trimming with the CSV archive, and the entries' values.
#include "tests/journal/alarm_fixture.h"

#include <algorithm>

namespace {

const TDateTime Today = EncodeDateTime(2024, 5, 17, 10, 30, 15); // the fixture's clock

} // namespace

using Alarms = AlarmTest;

TEST_F(Alarms, UpdateOpensChangesAndClosesOneEntryPerFault) {
    const auto lift = AddPoint("Лифт 1", 0);
    ALARMS reg;
    ALARM* first = reg.Update(lift, 0, 5, "Авария 05");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Start, Today);
    EXPECT_EQ(first->Class, AlarmClassLift);
    EXPECT_EQ(reg.Changed, 1);
    reg.Changed = 0;

    AdvanceTestClock(60000);
    // A second fault change while the fault lasts: the same entry with the new value and text.
    EXPECT_EQ(reg.Update(lift, 0, 7, "Авария 07"), first);
    EXPECT_EQ(reg.Count(), 1);
    EXPECT_EQ(first->Start, Today);
    EXPECT_EQ(first->Value, 7);
    EXPECT_EQ(first->Text, "Авария 07");
    EXPECT_EQ(reg.Changed, 1);

    // Back in order: the end is set, value and text stay.
    const TDateTime end = Now();
    EXPECT_EQ(reg.Update(lift, end, 0, ""), first);
    EXPECT_EQ(first->End, end);
    EXPECT_EQ(first->Value, 7);
    EXPECT_EQ(first->Text, "Авария 07");
    EXPECT_EQ(reg.FindActive(lift.get()), nullptr);

    // An end for a point without an active entry opens one that starts now and ends at the given end.
    ALARM* late = reg.Update(lift, Today + 1, 0, "");
    EXPECT_NE(late, first);
    EXPECT_EQ(late->Start, Now());
    EXPECT_EQ(late->End, Today + 1);
    EXPECT_EQ(reg.Count(), 2);
}

TEST_F(Alarms, ClassFollowsTheDeviceKind) {
    ALARMS reg;
    EXPECT_EQ(reg.Add(AddPoint("Лифт", 0), Today, 0, 0, "")->Class, AlarmClassLift);
    EXPECT_EQ(reg.Add(AddPoint("Шлейф", 2), Today, 0, 0, "")->Class, AlarmClassSecurity);
    EXPECT_EQ(reg.Add(AddPoint("Дым", 16), Today, 0, 0, "")->Class, AlarmClassSmoke);
    EXPECT_EQ(reg.Add(AddPoint("Датчик", 1), Today, 0, 0, "")->Class, AlarmClassOther);
    ALARM* none = reg.Add(nullptr, Today, 0, 0, "");
    EXPECT_EQ(none->Class, AlarmClassOther);
    EXPECT_EQ(none->GetName(), "");
    EXPECT_EQ(none->GetDeviceKind(), NoDeviceKind);
    EXPECT_EQ(reg.Get(5), nullptr);
    EXPECT_EQ(reg.GetItem(-1), nullptr);
    EXPECT_EQ(reg.GetItem(4), none);
}

TEST_F(Alarms, FindActiveCodeMatchesCodeAndSubCode) {
    const auto smoke = AddPoint("Дым", 16, 3);
    ALARMS reg;
    reg.Add(smoke, Today, Today, 6 | 0x83 << 8, "");
    ALARM* open = reg.Add(smoke, Today, 0, 6 | 0x83 << 8, "");
    reg.Add(smoke, Today, 0, 6 | 0x84 << 8, "");
    EXPECT_EQ(reg.FindActiveCode(smoke.get(), 6, 0x83), open);
    EXPECT_EQ(reg.FindActiveCode(smoke.get(), 6, 0x85), nullptr);
    EXPECT_EQ(reg.FindActiveCode(smoke.get(), 5, 0x83), nullptr);
}

TEST_F(Alarms, DeleteOlderThanKeepsActiveAndRecentAndArchivesTheRest) {
    const auto lift = AddPoint("Лифт 1", 0);
    ALARMS reg;
    reg.Add(lift, Today - 9, Today - 8, 1, "восемь дней");
    reg.Add(lift, Today - 8, Today - 7, 2, "семь дней");
    reg.Add(lift, Today - 30, 0, 3, "активна");
    reg.Add(lift, Today - 2, Today - 1, 4, "вчера");
    reg.DeleteOlderThan(7);
    ASSERT_EQ(reg.Count(), 3);
    EXPECT_EQ(reg.Get(0)->Value, 2);
    EXPECT_EQ(Csv(), "Лифт 1;08.05.2024 10:30:15;09.05.2024 10:30:15;0;1;восемь дней;8;\r\n");

    // AlarmDays 0: an alarm that ended yesterday goes at the next trim, one that ended today stays.
    reg.Add(lift, Today - 0.1, Today - 0.05, 5, "сегодня");
    reg.DeleteOlderThan(0);
    ASSERT_EQ(reg.Count(), 2);
    EXPECT_EQ(reg.Get(0)->Value, 3);
    EXPECT_EQ(reg.Get(1)->Value, 5);
    const std::string csv = Csv();
    EXPECT_NE(csv.find(";2;семь дней;8;\r\n"), std::string::npos);
    EXPECT_NE(csv.find(";4;вчера;8;\r\n"), std::string::npos);
    // Walked from the last entry to the first.
    EXPECT_LT(csv.find(";4;вчера"), csv.find(";2;семь дней"));
}

TEST_F(Alarms, ActiveAlarmDeletedWithItsPointShowsTheZeroEndAsDateAlone) {
    const auto lift = AddPoint("Лифт 1", 0);
    const auto other = AddPoint("Лифт 2", 0);
    const auto twin = AddPoint("Лифт 1", 5); // a voice block of the same lift
    ALARMS reg;
    reg.Add(lift, EncodeDateTime(2024, 5, 1), 0, 0x102, "Нет связи");
    reg.Add(other, Today, 0, 1, "");
    reg.Add(twin, Today, Today, 1, "");
    // A polled device takes every entry of its name with it.
    reg.DeleteOfPoint(lift);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->GetName(), "Лифт 2");
    const std::string csv = Csv();
    EXPECT_NE(csv.find("Лифт 1;01.05.2024;30.12.1899;0;258;Нет связи;8;\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Лифт 1;17.05.2024 10:30:15;17.05.2024 10:30:15;5;1;;0;\r\n"), std::string::npos)
        << csv;

    // Any other point takes only its own entries.
    const auto loop = AddPoint("Лифт 2", 2);
    reg.Add(loop, Today, 0, 0, "");
    reg.DeleteOfPoint(loop);
    ASSERT_EQ(reg.Count(), 1);
    EXPECT_EQ(reg.Get(0)->GetDeviceKind(), 0);
}

TEST_F(Alarms, GroupDeletionsAndSingleDeletes) {
    const auto on = AddPoint("Лифт 1", 0);
    const auto off = AddPoint("Лифт 2", 0);
    off->Attrib.fetch_or(0x80);
    on->Attrib.fetch_and(~0x80u);
    ALARMS reg;
    ALARM* a = reg.Add(on, Today, 0, 1, "");
    reg.Add(off, Today, 0, 2, "");
    reg.Add(on, Today, Today, 3, "");
    reg.DeleteOfDisabled();
    ASSERT_EQ(reg.Count(), 2);
    reg.DeleteEnded();
    ASSERT_EQ(reg.Count(), 1);
    reg.Delete(5); // nothing outside the list
    reg.Remove(nullptr);
    ASSERT_EQ(reg.Count(), 1);
    reg.Remove(a);
    EXPECT_EQ(reg.Count(), 0);
    // One line for every entry that left the register by a delete.
    std::string csv = Csv();
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    reg.Add(on, Today, 0, 1, "");
    reg.Clear(); // without archiving
    csv = Csv();
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

TEST_F(Alarms, CsvArchiveFollowsTheMapFile) {
    FileName = "Maps\\Город.lms";
    EXPECT_EQ(AlarmCsvArchiveName(), "Archiv\\Город.csv");
    FileName = "plain";
    EXPECT_EQ(AlarmCsvArchiveName(), "Archiv\\plain.csv");
    EXPECT_EQ(AlarmListFileName("default.lmp", ".alr"), "default.alr");
    EXPECT_EQ(AlarmListFileName("maps.v2\\city", ".ohr"), "maps.v2\\city.ohr");
}

TEST_F(Alarms, DurationAndColour) {
    ALARM a;
    a.Start = Today;
    a.End = Today;
    EXPECT_EQ(a.DurationSeconds(), 1);
    a.End = Today + (65.0 + 0.4) / 86400;
    EXPECT_EQ(a.DurationSeconds(), 66);
    a.End = 0;
    a.Start = Today - 1;
    EXPECT_EQ(a.DurationSeconds(), 86401);

    const std::pair<int, COLORREF> colours[] = {{1, RGB(255, 166, 166)}, {23, RGB(125, 190, 255)},
                                                {24, RGB(255, 255, 0)},  {128, RGB(183, 219, 255)},
                                                {8, RGB(255, 177, 100)}, {0, RGB(255, 177, 100)}};
    for (const auto& [cls, colour] : colours) {
        a.Class = static_cast<std::uint8_t>(cls);
        EXPECT_EQ(a.Color(), colour) << cls;
    }
}

TEST_F(Alarms, TitleIsCut) {
    ALARMS reg;
    EXPECT_EQ(reg.Title(), "");
    reg.SetTitle(std::string(200, 'z'));
    EXPECT_EQ(reg.Title().size(), 127u);
}

// A line cut short by a full disk or a crash is ended before the next one, so the two never run together.
TEST_F(Alarms, CsvLineAfterATornLineStartsOnItsOwnLine) {
    const auto lift = AddPoint("Лифт 1", 0);
    const struct {
        const char* Before;
        const char* After;
    } cases[] = {
        {"", ""},
        {"Лифт 9;01.05.2024;\r\n", "Лифт 9;01.05.2024;\r\n"},
        {"Лифт 9;01.05", "Лифт 9;01.05\r\n"},
        {"Лифт 9;01.05.2024;\r", "Лифт 9;01.05.2024;\r\n"},
    };
    for (const auto& c : cases) {
        Dir.Write("Archiv/default.csv", Utf8ToCp1251(c.Before));
        ALARMS reg;
        reg.Add(lift, Today, Today, 1, "");
        reg.Delete(0);
        EXPECT_EQ(Csv(), std::string(c.After) + "Лифт 1;17.05.2024 10:30:15;17.05.2024 10:30:15;0;1;;8;\r\n")
            << c.Before;
    }
}
