// Alarm-list files: save, load of the lift and security registers, and what a load restores.
#include "tests/journal/alarm_fixture.h"

#include <filesystem>

namespace {

// A fixed moment, so saved and loaded times compare exactly. The tests shift it by subtracting 1
// or 0.5.
const TDateTime Today = EncodeDateTime(2024, 5, 17, 10, 30, 15);

} // namespace

using AlarmFiles = AlarmTest;

// Device kind 0 makes a lift record. The file stores the point's name, not a pointer, and loading
// finds the same point again by that name.
TEST_F(AlarmFiles, LiftRegisterReadsBackFieldForField) {
    const auto lift1 = AddPoint("Лифт 1", 0);
    const auto lift2 = AddPoint("Лифт 2", 0);
    ALARMS reg;
    reg.Add(lift1, Today - 1, Today - 0.5, 0x0305, "Авария 05");
    reg.Add(lift2, Today, 0, 9, "Открыта дверь(РКД)");
    ASSERT_TRUE(reg.Save("default.alr"));

    const std::string bytes = Dir.Read("default.alr");
    // The file holds nothing but records: two alarms take exactly twice ALARM_SAVE_SIZE bytes.
    ASSERT_EQ(bytes.size(), 2 * ALARM_SAVE_SIZE);
    const ALARM_SAVE first = ALARM_SAVE::FromBytes(bytes);
    EXPECT_EQ(first.Name, "Лифт 1");
    EXPECT_EQ(first.Start, Today - 1);
    EXPECT_EQ(first.End, Today - 0.5);
    EXPECT_EQ(first.Value, 0x0305);
    EXPECT_EQ(first.DeviceKind, 0);
    EXPECT_EQ(first.Class, AlarmClassLift);
    EXPECT_EQ(first.Text, "Авария 05");

    ALARMS loaded;
    loaded.Load("default.alr");
    ASSERT_EQ(loaded.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const ALARM& a = *reg.Get(i);
        const ALARM& b = *loaded.Get(i);
        EXPECT_EQ(b.GetPoint(), a.GetPoint());
        EXPECT_EQ(b.Start, a.Start);
        EXPECT_EQ(b.End, a.End);
        EXPECT_EQ(b.Value, a.Value);
        EXPECT_EQ(b.Class, a.Class);
        EXPECT_EQ(b.Text, a.Text);
    }
}

// An End of 0 marks an alarm as still active. Only active alarms get HandledState 0x200 on load.
// Delay counters are copied from AlarmDelay1/2 only when the point lacks attribute bit 0x8.
TEST_F(AlarmFiles, LoadRestoresTheStateOfActiveAlarmsOnly) {
    const auto sensors = AddPoint("Лифт 1", 0); // fault sensors, no lift controller
    sensors->KindArea.JrnAlarm1 = 2;
    sensors->AlarmDelay1 = 5;
    sensors->AlarmDelay2 = 7;
    const auto polled = AddPoint("Лифт 2", 0); // lift controller polled: no counters
    polled->Attrib.fetch_or(0x8);
    polled->KindArea.JrnAlarm1 = 2;
    polled->AlarmDelay1 = 5;
    const auto ended = AddPoint("Лифт 3", 0);
    ALARMS reg;
    reg.Add(sensors, Today, 0, 1, "");
    reg.Add(polled, Today, 0, 1, "");
    reg.Add(ended, Today - 1, Today, 1, "");
    ASSERT_TRUE(reg.Save("default.alr"));

    // The global LiftAlarmList is used because loading updates the points. It is cleared at the
    // end because other code shares it.
    LiftAlarmList.Load("default.alr");
    EXPECT_EQ(LiftAlarmList.Count(), 3);
    EXPECT_TRUE(sensors->HandledState & 0x200);
    EXPECT_EQ(sensors->AlarmDelayCount1, 5);
    EXPECT_EQ(sensors->AlarmDelayCount2, 7);
    EXPECT_TRUE(polled->HandledState & 0x200);
    EXPECT_EQ(polled->AlarmDelayCount1, 0);
    EXPECT_FALSE(ended->HandledState & 0x200);
    LiftAlarmList.Clear();
}

// Two entries drop out: one names a point removed from PointList, and the kind-2 loop entry
// belongs to the security register. Only the lift is left.
TEST_F(AlarmFiles, EntriesOfObjectsNoLongerOnTheMapAreDropped) {
    const auto lift = AddPoint("Лифт 1", 0);
    const auto loop = AddPoint("Дом 5", 2, 3);
    const auto gone = AddPoint("Лифт 9", 0);
    ALARMS reg;
    reg.Add(lift, Today, 0, 1, "");
    reg.Add(gone, Today, 0, 1, "");
    reg.Add(loop, Today, 0, 3, ""); // not a lift record: the lift loader skips it
    ASSERT_TRUE(reg.Save("default.alr"));
    PointList.Remove(gone.get());

    ALARMS loaded;
    loaded.Load("default.alr");
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Get(0)->GetPoint(), lift);
}

// A loop is found by its name together with Value as the loop number. The entry with Value 7
// matches neither loop, and the lift entry is skipped. Loop 4 is active, so it gets 0x4. Loop 3's
// only match has ended, so it does not.
TEST_F(AlarmFiles, SecurityRegisterFindsTheLoopByNameAndNumber) {
    const auto loop3 = AddPoint("Дом 5", 2, 3);
    const auto loop4 = AddPoint("Дом 5", 2, 4);
    ALARMS reg;
    reg.Add(loop4, Today, 0, 4, "Вскрытие");
    reg.Add(loop3, Today - 1, Today, 3, "");
    reg.Add(loop3, Today, 0, 7, ""); // its loop number is no longer 7
    reg.Add(AddPoint("Лифт 1", 0), Today, 0, 1, "");
    ASSERT_TRUE(reg.Save("default.ohr"));

    ALARMS loaded;
    loaded.LoadSecurity("default.ohr");
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Get(0)->GetPoint(), loop4);
    EXPECT_EQ(loaded.Get(0)->Class, AlarmClassSecurity);
    EXPECT_EQ(loaded.Get(0)->Text, "Вскрытие");
    EXPECT_EQ(loaded.Get(1)->GetPoint(), loop3);
    EXPECT_TRUE(loop4->HandledState & 0x4);
    EXPECT_FALSE(loop3->HandledState & 0x4);
}

// Saving an empty register deletes the file and still reports success. Both loaders empty the
// register first, even when the file is missing.
TEST_F(AlarmFiles, EmptyRegisterLeavesNoFileAndMissingFilesLoadEmpty) {
    const auto lift = AddPoint("Лифт 1", 0);
    ALARMS reg;
    reg.Add(lift, Today, 0, 1, "");
    ASSERT_TRUE(reg.Save("default.alr"));
    reg.Clear();
    EXPECT_TRUE(reg.Save("default.alr"));
    EXPECT_FALSE(Dir.Exists("default.alr"));

    reg.Add(lift, Today, 0, 1, "");
    reg.Load("default.alr");
    EXPECT_EQ(reg.Count(), 0);
    reg.Add(lift, Today, 0, 1, "");
    reg.LoadSecurity("missing.ohr");
    EXPECT_EQ(reg.Count(), 0);
}

// The 100 appended bytes are not a whole record, so they are ignored while the two whole records
// still load.
TEST_F(AlarmFiles, PartialLastRecordIsLeftOutAndWholeOnesLoad) {
    const auto lift = AddPoint("Лифт 1", 0);
    ALARMS reg;
    reg.Add(lift, Today, 0, 1, "");
    reg.Add(lift, Today, Today, 2, "");
    ASSERT_TRUE(reg.Save("default.alr"));
    const std::string bytes = Dir.Read("default.alr");
    Dir.Write("default.alr", bytes + bytes.substr(0, 100));
    ALARMS loaded;
    loaded.Load("default.alr");
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Get(1)->Value, 2);
}

// A save into a folder that does not exist fails and leaves the earlier file byte for byte as it
// was.
TEST_F(AlarmFiles, FailedSaveKeepsTheOldFile) {
    const auto lift = AddPoint("Лифт 1", 0);
    ALARMS reg;
    reg.Add(lift, Today, 0, 1, "");
    ASSERT_TRUE(reg.Save("default.alr"));
    const std::string old = Dir.Read("default.alr");
    reg.Add(lift, Today, 0, 2, "");
    EXPECT_FALSE(reg.Save("Нет папки/default.alr"));
    EXPECT_EQ(Dir.Read("default.alr"), old);
}
