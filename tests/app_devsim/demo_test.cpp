// The demo that scripts/run starts: the workstation against the simulator with the demo's own files (on a
// free port, polled faster): objects of every kind on its map change state and reach the journal.
#include "tests/app_devsim/journal_files.h"
#include "tests/app_devsim/workstation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

struct Event {
    const char* Name;
    const char* Text;
    std::int32_t Value;
    std::uint8_t Kind;
    std::uint8_t SubKind;
};

// What the demo's devices report within one round of their answers.
constexpr Event DemoEvents[] = {
    {"Лифт 1", "Кабина в движении", 261, 27, 0},       // indicator: signal 5, movement
    {"Лифт 1", "Кабина стоит", 5, 27, 0},              //
    {"Лифт 1", "Вскрыто машинное помещение", 0, 1, 0}, // security loop 0 of the lift block
    {"Лифт 1", "Машинное помещение закрыто", 256, 1, 0},
    {"Лифт 2", "", 0x101, 8, 0}, // fault
    {"Лифт 2", "", 0, 8, 0},
    {"Лифт 2", "", 3, 9, 0}, // stopped in mode 3
    {"Лифт 2", "", 0, 9, 0},
    {"Лифт 2", "", 90, 2, 0}, // motor above the limit
    {"Лифт 4", "", 0, 11, 0}, // never answers
    {"ФЩТ", "Открыта дверь подвала", 0, 1, 0},
    {"ФЩТ", "Дверь подвала закрыта", 256, 1, 0},
    {"ФЩТ", "Дым в электрощитовой", 6, 1, 0x80}, // smoke sensor on input 0 of the concentrator's list
    {"ФЩТ", "Дыма нет", 262, 1, 0x80},
};

bool Has(const std::vector<JOURNALREC>& journal, const Event& e) {
    return std::any_of(journal.begin(), journal.end(), [&](const JOURNALREC& r) {
        return r.Name == e.Name && r.Text == e.Text && r.Value == e.Value && r.Kind == e.Kind &&
               r.SubKind == e.SubKind;
    });
}

std::string Missing(const std::vector<JOURNALREC>& journal) {
    std::string missing;
    for (const Event& e : DemoEvents)
        if (!Has(journal, e))
            missing += std::string(e.Name) + " kind " + std::to_string(e.Kind) + " value " +
                       std::to_string(e.Value) + "; ";
    return missing;
}

TEST(Demo, ObjectsOfEveryKindOnTheMapChangeState) {
    WorkstationRun run(APP_DEVSIM_DEMO);
    // The demo polls every half second; here ten times as often.
    const std::filesystem::path settings = run.Folder() / "Lift.ini";
    std::string text = ReadAll(settings);
    const std::size_t at = text.find("OprosPeriod=500");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "OprosPeriod=50");
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;

    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    const bool seen =
        WaitUntil([&] { return Missing(Journal(run.Folder())).empty() || !run.Running(); }, 120000);
    EXPECT_TRUE(seen) << "missing: " << Missing(Journal(run.Folder()));
    EXPECT_EQ(run.Stop(), 0) << run.Output();
    EXPECT_FALSE(AlarmList(run.Folder() / "Демо.alr").empty());
    EXPECT_FALSE(AlarmList(run.Folder() / "Демо.ohr").empty());
}

} // namespace
