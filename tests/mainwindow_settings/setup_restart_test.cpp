// What the main window restarts after the settings dialog: only what changed.
#include "mainwindow/settings/setup_restart.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "setup_fakes.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Only Accepted is set and every change flag stays at its default, so the settings alone decide
// what restarts.
SetupResult Accepted() {
    SetupResult result;
    result.Accepted = true;
    return result;
}

} // namespace

TEST(SetupRestart, RemoteServerFollowsItsSettings) {
    SettingsSnapshot snapshot;
    FakeSetupRestarts target;

    // Enabled and Port are the global remote-server settings. The fake's RunsWith holds what the
    // server last started with, and a difference between the two is expected to cause a restart.
    Enabled = true;
    RestartWhatChanged(Accepted(), target); // enabled and absent: started
    EXPECT_EQ(target.ServerStarts, 1);
    RestartWhatChanged(Accepted(), target); // unchanged: left running
    EXPECT_EQ(target.ServerStarts, 1);
    EXPECT_EQ(target.ServerStops, 0);
    Port = 9901;
    RestartWhatChanged(Accepted(), target); // changed: restarted with the new settings
    EXPECT_EQ(target.ServerStops, 1);
    EXPECT_EQ(target.ServerStarts, 2);
    EXPECT_EQ(target.RunsWith.Port, 9901);
    Enabled = false;
    RestartWhatChanged(Accepted(), target); // disabled: ended
    EXPECT_EQ(target.ServerStops, 2);
    EXPECT_FALSE(target.Running);
    // Server changes alone must not restart lines or touch the database writer.
    EXPECT_EQ(target.LineRestarts, 0);
    EXPECT_EQ(target.WriterStarts + target.WriterStops, 0);
}

TEST(SetupRestart, LinesAndDatabaseOnlyWhenChanged) {
    SettingsSnapshot snapshot;
    TempFolder folder;
    // The database decision reads EnablePostgres from MainSettingsFile. Pointing that file at a
    // temporary file lets the test switch the flag between calls.
    TFastIniFile file(folder.File("Lift.ini"));
    MainSettingsFile = &file;
    Enabled = false;
    FakeSetupRestarts target;

    SetupResult result = Accepted();
    RestartWhatChanged(result, target);
    EXPECT_EQ(target.LineRestarts + target.WriterStarts + target.WriterStops + target.ServerStarts, 0);

    result.LinesChanged = true;
    RestartWhatChanged(result, target);
    EXPECT_EQ(target.LineRestarts, 1);

    result.LinesChanged = false;
    result.DatabaseChanged = true;
    result.SendOldAlarms = true;
    RestartWhatChanged(result, target); // EnablePostgres off: stopped
    EXPECT_EQ(target.WriterStops, 1);
    file.WriteBool("Database", "EnablePostgres", true);
    // With EnablePostgres on, the writer starts and receives SendOldAlarms as its flag.
    RestartWhatChanged(result, target);
    EXPECT_EQ(target.WriterStarts, 1);
    EXPECT_TRUE(target.WriterSentOld);
    // Still 1, because LinesChanged was cleared before the database calls.
    EXPECT_EQ(target.LineRestarts, 1);
}

TEST(SetupRestart, CancelRestartsNothing) {
    SettingsSnapshot snapshot;
    Enabled = true;
    FakeSetupRestarts target;
    // Accepted stays false, so nothing restarts even though both change flags are set and the
    // server is enabled.
    SetupResult result;
    result.LinesChanged = true;
    result.DatabaseChanged = true;
    RestartWhatChanged(result, target);
    EXPECT_EQ(target.LineRestarts + target.WriterStarts + target.WriterStops + target.ServerStarts, 0);
}
