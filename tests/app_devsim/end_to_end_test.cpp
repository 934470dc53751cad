// The workstation program itself, offscreen, against the device simulator program over UDP: a lift
// controller reports a fault, a stop, a call from the car and an intrusion into the machine room, then a
// fault that stays. The journal and the alarm lists on disk hold exactly the records these events make,
// and the lift's picture on the map is the fault's, not the one of its twin at rest.
#include "tests/app_devsim/journal_files.h"
#include "tests/app_devsim/workstation_run.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Expected {
    const char* Location;
    const char* Text;
    std::int32_t Value;
    std::uint8_t Kind;
};

// Picture of the 32 x 32 object at (left, top) of the map.
QImage ObjectPicture(const QImage& map, int left, int top) {
    return map.copy(left, top, 32, 32);
}

bool Blank(const QImage& picture) {
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return false;
    return true;
}

TEST(EndToEnd, LiftControllerEventsReachTheJournalTheAlarmListsAndTheMap) {
    WorkstationRun run(APP_DEVSIM_FIXTURE);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    const fs::path folder = run.Folder();

    // The scenario ends with the lift's second fault, its eighth record; the state then stays.
    const bool played =
        WaitUntil([&] { return ObjectRecords(Journal(folder)).size() >= 8 || !run.Running(); });
    EXPECT_TRUE(played) << "records so far: " << ObjectRecords(Journal(folder)).size();
    ASSERT_EQ(run.Stop(), 0) << run.Output();

    const std::vector<JOURNALREC> journal = Journal(folder);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.front().Kind, 12) << "the program's start";
    EXPECT_EQ(journal.back().Kind, 13) << "the program's end, written by the shut-down";

    const char* lift = "ул. Тестовая, 1";
    const char* machineRoom = "Машинное помещение";
    const Expected expected[] = {
        {lift, "", 0x101, 8},                                // fault bit 0, UseX 1
        {lift, "", 0, 8},                                    // the fault is over
        {lift, "", 3, 9},                                    // stopped in mode 3
        {lift, "", 0, 9},                                    // running again
        {lift, "", 0, 4},                                    // call from the car
        {machineRoom, "Вскрытие машинного помещения", 0, 1}, // loop 0 tripped
        {machineRoom, "Машинное помещение закрыто", 256, 1}, // loop 0 back to normal
        {lift, "", 0x101, 8},                                // the fault that stays
    };
    const std::vector<JOURNALREC> records = ObjectRecords(journal);
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(records[i].Name, "Лифт 1");
        EXPECT_EQ(records[i].Location, expected[i].Location);
        EXPECT_EQ(records[i].Text, expected[i].Text);
        EXPECT_EQ(records[i].Value, expected[i].Value);
        EXPECT_EQ(records[i].Kind, expected[i].Kind);
        EXPECT_EQ(records[i].SubKind, 0);
        if (i > 0)
            EXPECT_LE(records[i - 1].Date, records[i].Date);
    }

    // The lift list: the first fault closed when it ended, the second open.
    const std::vector<ALARM_SAVE> faults = AlarmList(folder / "Тест.alr");
    ASSERT_EQ(faults.size(), 2u);
    for (const ALARM_SAVE& a : faults) {
        EXPECT_EQ(a.Name, "Лифт 1");
        EXPECT_EQ(a.Value, 0x101);
        EXPECT_EQ(a.DeviceKind, 0);
        EXPECT_EQ(a.Class, AlarmClassLift);
        EXPECT_EQ(a.Text, "Вне зоны точной остановки (303)");
    }
    // Each interval opens and closes in the handler run that writes its record.
    EXPECT_TRUE(records[0].Date <= faults[0].Start && faults[0].Start <= records[1].Date);
    EXPECT_TRUE(records[1].Date <= faults[0].End && faults[0].End <= records[2].Date);
    EXPECT_GE(faults[1].Start, records[7].Date);
    EXPECT_EQ(faults[1].End, 0);

    // The security list: the trip, closed when the loop came back.
    const std::vector<ALARM_SAVE> trips = AlarmList(folder / "Тест.ohr");
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].Name, "Лифт 1");
    EXPECT_EQ(trips[0].Value, 0);
    EXPECT_EQ(trips[0].DeviceKind, 2);
    EXPECT_EQ(trips[0].Class, AlarmClassSecurity);
    EXPECT_EQ(trips[0].Text, "Вскрытие машинного помещения");
    EXPECT_TRUE(records[5].Date <= trips[0].Start && trips[0].Start <= records[6].Date);
    EXPECT_TRUE(records[6].Date <= trips[0].End && trips[0].End <= records[7].Date);

    // The map as the program showed it at the end: "Лифт 1" (40, 40) in fault, its twin "Лифт 2" (240, 40)
    // at rest, both polled and drawn with the same pictures.
    QImage map;
    ASSERT_TRUE(map.load(QString::fromStdString(run.MapPicture().string())));
    if (const char* artifacts = std::getenv("KAVLO_TEST_ARTIFACTS"); artifacts && *artifacts)
        map.save(QString::fromLocal8Bit(artifacts) + "/app_devsim_map.png");
    const QImage faulty = ObjectPicture(map, 40, 40);
    const QImage atRest = ObjectPicture(map, 240, 40);
    EXPECT_FALSE(Blank(faulty));
    EXPECT_FALSE(Blank(atRest));
    EXPECT_NE(faulty, atRest) << "the lift in fault is drawn as its twin at rest";
}

} // namespace
