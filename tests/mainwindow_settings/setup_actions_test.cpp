// OK steps and button actions of the settings dialog that touch no control.
#include "mainwindow/settings/setup_actions.h"

#include "core/settings/settings.h"
#include "devices/polling/line_config.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

// Only the first row, where both edit and Pusko rights were on and both are now off, expects the
// key sound. Losing just one right, or losing a right that was already off, expects no sound. The
// four streamed flags name the failing row.
TEST(SetupCommit, KeySoundOnlyWhenBothRightsAreTakenAway) {
    struct Case {
        bool EditWas, PuskoWas, EditNow, PuskoNow, Sound;
    };
    const Case cases[] = {
        {true, true, false, false, true},   {true, true, true, false, false},
        {true, true, false, true, false},   {true, false, false, false, false},
        {false, true, false, false, false}, {true, true, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditRightsTakenAway(c.EditWas, c.PuskoWas, c.EditNow, c.PuskoNow), c.Sound)
            << c.EditWas << c.PuskoWas << c.EditNow << c.PuskoNow;
}

TEST(SetupCommit, SchedulesGoWholeAndMinute59Becomes58) {
    SettingsSnapshot snapshot;
    std::array<TLightingTime, 12> light{};
    // A lighting entry with both minutes at 59 is expected to stay as it is, so the 59-to-58 rule
    // covers only the test-control times.
    light[2] = {20, 59, 7, 59};
    std::array<TAutoTestTime, 12> test{};
    // Entry 0 is the one expected to move from 59 to 58. Entries 1 and 2, at 58 and 0, show that
    // other minutes pass through unchanged and the hour is kept.
    test[0] = {10, 59};
    test[1] = {11, 58};
    test[2] = {12, 0};
    CommitSchedules(light, test);
    EXPECT_EQ(LightingSchedule[2].MinOn, 59); // only the test-control minute is moved
    EXPECT_EQ(LightingSchedule[2].MinOff, 59);
    EXPECT_EQ(AutoTestTimes[0].Hour, 10);
    EXPECT_EQ(AutoTestTimes[0].Min, 58);
    EXPECT_EQ(AutoTestTimes[1].Min, 58);
    EXPECT_EQ(AutoTestTimes[2].Min, 0);
}

TEST(SetupCommit, MixerAddressPacksItsFourBytes) {
    // {4, 3, 2, 1} packs to 0x01020304, so the first byte lands in the lowest position. A default
    // address is expected to pack to all ones rather than to the bytes it holds.
    EXPECT_EQ(PackMixerAddr({4, 3, 2, 1}), 0x01020304u);
    EXPECT_EQ(PackMixerAddr({}), 0xFFFFFFFFu);
}

TEST(SetupActions, AutoMixerReportNamesWhatTheLinesMiss) {
    std::array<SetupMixerAddr, SetupMixerLineCount> none{};
    std::array<SetupMixerAddr, SetupMixerLineCount> all{};
    // all gets an address on every line and is expected to count as found. none keeps default
    // addresses and is expected to count as missing.
    for (SetupMixerAddr& a : all)
        a = {1, 1, 1, 0};
    struct Case {
        bool Completed;
        const std::array<SetupMixerAddr, SetupMixerLineCount>* Found;
        LineKindCounts Lines;
        const char* Text;
        bool Warning;
    };
    // A completed auto-setup reports success whatever the addresses are. An incomplete one still
    // succeeds when every control was found. Otherwise each missing control is named only if the
    // given line kinds need it, with the messages joined by newlines and the warning flag set.
    const Case cases[] = {
        {true, &none, {1, 1, 0, 0}, "Автонастройка микшера выполнена успешно...", false},
        {false, &all, {1, 1, 0, 0}, "Автонастройка микшера выполнена успешно...", false},
        {false, &none, {0, 0, 1, 0}, "Не удалось найти записывающий микрофон...", true},
        // Without serial lines of kind 0 the playback controls are not needed.
        {false, &none, {0, 0, 0, 0}, "Автонастройка микшера выполнена успешно...", false},
        {false,
         &none,
         {2, 0, 0, 1},
         "Не удалось найти записывающий микрофон...\nНе удалось найти микрофон воспроизведения...\n"
         "Не удалось найти линейный вход воспроизведения...",
         true},
    };
    for (const Case& c : cases) {
        const MixerSetupReport report = AutoMixerReport(c.Completed, *c.Found, c.Lines);
        EXPECT_EQ(report.Text, c.Text);
        EXPECT_EQ(report.Warning, c.Warning);
    }
}

TEST(SetupActions, AutoMixerCommitsFoundControlsAndResetsMissingOnes) {
    SettingsSnapshot snapshot;
    SetMixerSetting(MixerLineMicRec, {1, 2, 3, 4});
    SetMixerSetting(MixerLineMicr, {5, 6, 7, 8});
    SetMixerSetting(MixerLineMute, {9, 9, 9, 9});
    SetupMixerAddrs[MixerLineMicRec] = {10, 20, 30, 0}; // found
    SetupMixerAddrs[MixerLineMicr] = {0, 0, 0, -1};     // missing
    SetupMixerAddrs[MixerLineMute] = {7, 7, 7, 7};      // never touched
    // The found line is expected to reach the stored setting. The line marked -1 in its fourth
    // field is expected to keep its stored setting, and that setting is copied back into
    // SetupMixerAddrs. The mute line's {7,7,7,7} must not reach its setting.
    CommitAutoMixerControls();
    EXPECT_EQ(MixerSetting(MixerLineMicRec), (SetupMixerAddr{10, 20, 30, 0}));
    EXPECT_EQ(MixerSetting(MixerLineMicr), (SetupMixerAddr{5, 6, 7, 8}));
    EXPECT_EQ(SetupMixerAddrs[MixerLineMicr], (SetupMixerAddr{5, 6, 7, 8}));
    EXPECT_EQ(MixerSetting(MixerLineMute), (SetupMixerAddr{9, 9, 9, 9}));
}

TEST(SetupActions, AutoThresholdListFile) {
    TempFolder folder;
    // The old content is longer than the new text, so the exact comparison below also checks that
    // the file is truncated and not overwritten in place.
    folder.Write("avtoporog.txt", "old content that is longer than the new one........................");
    const TDateTime last = EncodeDateTime(2024, 3, 5, 14, 7, 9);
    // The entry with 0 attempts prints no time. The entry with 2 attempts prints the last attempt
    // as dd.mm.yyyy hh:mm:ss. The file is expected in CP1251 with CRLF line ends.
    ASSERT_TRUE(WriteAutoThresholdList({{"Лифт 1", 0, 0}, {"Лифт 2", 2, last}}));
    EXPECT_EQ(folder.Read("avtoporog.txt"),
              Utf8ToCp1251("Список объектов автопорога:\r\nВсего: 2\r\n1: Лифт 1   Попыток: 0\r\n"
                           "2: Лифт 2   Попыток: 2   Время последней попытки: 05.03.2024 14:07:09\r\n"));
    // A path inside a folder that does not exist makes the write report failure.
    EXPECT_FALSE(WriteAutoThresholdList({}, "missing-folder/avtoporog.txt"));
}

TEST(SetupActions, DeletingAllLinesMarksThemChanged) {
    TempFolder folder;
    // Adding one line is expected to create Cmv.ini, so the deletion has a file to remove.
    ASSERT_GE(CmvInfoAdd(CmvInfoNew(1)), 0);
    ASSERT_TRUE(folder.Exists("Cmv.ini"));
    SetupResult result;
    // Besides removing Cmv.ini, DeleteAllLines sets LinesChanged in the result it is given. The
    // restart step reads that flag to restart lines.
    EXPECT_TRUE(DeleteAllLines(result));
    EXPECT_FALSE(folder.Exists("Cmv.ini"));
    EXPECT_TRUE(result.LinesChanged);
}
