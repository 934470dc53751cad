// The workstation program itself, offscreen, against the device simulator program over UDP: a lift
// controller reports a fault, a stop, a call from the car and an intrusion into the machine room, then a
// fault that stays. The journal and the alarm lists on disk hold exactly the records these events make,
// and the lift's picture on the map is the fault's, not the one of its twin at rest.
#include "journal/alarm.h"
#include "journal/journal_record.h"
#include "tests/app_devsim/child_process.h"
#include "tests/support/temp_folder.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole records of a file of fixed-size records; a record being written is left out.
template <class Record> std::vector<Record> ReadRecords(const fs::path& path, std::size_t size) {
    const std::string bytes = ReadAll(path);
    std::vector<Record> records;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size)
        records.push_back(Record::FromBytes(std::string_view(bytes).substr(at, size)));
    return records;
}

std::vector<JOURNALREC> Journal(const fs::path& folder) {
    return ReadRecords<JOURNALREC>(folder / "Lift.jur", JOURNALREC_SIZE);
}

std::vector<ALARM_SAVE> AlarmList(const fs::path& path) {
    return ReadRecords<ALARM_SAVE>(path, ALARM_SAVE_SIZE);
}

// Records of map objects: every record but the program's own start and end.
std::vector<JOURNALREC> ObjectRecords(const std::vector<JOURNALREC>& journal) {
    std::vector<JOURNALREC> records;
    for (const JOURNALREC& r : journal)
        if (r.Kind != 12 && r.Kind != 13)
            records.push_back(r);
    return records;
}

// The port the simulator printed, 0 until it did.
int SimulatorPort(const fs::path& output) {
    static const std::regex port("UDP port ([0-9]+)");
    std::smatch match;
    const std::string text = ReadAll(output);
    return std::regex_search(text, match, port) ? std::stoi(match[1]) : 0;
}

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
    const fs::path kavlo = BuildFolder() / "kavlo";
    const fs::path devsim = BuildFolder() / "devsim";
    ASSERT_TRUE(fs::exists(kavlo)) << kavlo;
    ASSERT_TRUE(fs::exists(devsim)) << devsim;

    TempFolder program, runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path folder = program.Path();
    for (const fs::directory_entry& entry : fs::directory_iterator(APP_DEVSIM_FIXTURE))
        fs::copy_file(entry.path(), folder / entry.path().filename());

    // The simulator takes a free port and says which.
    ChildProcess simulator(devsim.string(), {"devsim.ini"}, folder.string(), {}, program.File("devsim.out"));
    ASSERT_TRUE(simulator.Started());
    int port = 0;
    ASSERT_TRUE(WaitUntil(
        [&] { return (port = SimulatorPort(folder / "devsim.out")) != 0 || !simulator.Running(); }));
    ASSERT_NE(port, 0) << ReadAll(folder / "devsim.out");
    program.Write("Cmv.ini", "[CMV0]\r\nRemote=1\r\nComPort=0\r\nPort=" + std::to_string(port) +
                                 "\r\nName=127.0.0.1\r\nLuchNumbers=1\r\nLog=0\r\nDisabled=0\r\n");

    ChildProcess workstation(kavlo.string(), {}, folder.string(),
                             {{"QT_QPA_PLATFORM", "offscreen"},
                              {"XDG_RUNTIME_DIR", runtime.Path()},
                              {"KAVLO_TEST_SCREENSHOT", program.File("map.png")}},
                             program.File("kavlo.out"));
    ASSERT_TRUE(workstation.Started());

    // The scenario ends with the lift's second fault, its eighth record; the state then stays.
    const bool played =
        WaitUntil([&] { return ObjectRecords(Journal(folder)).size() >= 8 || !workstation.Running(); });
    EXPECT_TRUE(played) << "records so far: " << ObjectRecords(Journal(folder)).size();
    ASSERT_EQ(workstation.Terminate(60000), 0) << ReadAll(folder / "kavlo.out");
    EXPECT_EQ(simulator.Terminate(10000), 0);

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
    ASSERT_TRUE(map.load(QString::fromStdString(program.File("map.png"))));
    if (const char* artifacts = std::getenv("KAVLO_TEST_ARTIFACTS"); artifacts && *artifacts)
        map.save(QString::fromLocal8Bit(artifacts) + "/app_devsim_map.png");
    const QImage faulty = ObjectPicture(map, 40, 40);
    const QImage atRest = ObjectPicture(map, 240, 40);
    EXPECT_FALSE(Blank(faulty));
    EXPECT_FALSE(Blank(atRest));
    EXPECT_NE(faulty, atRest) << "the lift in fault is drawn as its twin at rest";
}

} // namespace
