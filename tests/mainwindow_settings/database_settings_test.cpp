// The database page's settings: the connection frame's store rules and what OK writes and restarts.
#include "mainwindow/settings/database_settings.h"

#include "core/ini/fast_ini_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

// Each row gives the texts typed into the frame and the values stored from them.
TEST(DatabaseFieldsStore, LimitsAndDefaults) {
    struct Case {
        const char* Port;
        const char* Connect;
        const char* Command;
        std::uint16_t StoredPort;
        std::int32_t StoredConnect, StoredCommand;
    };
    const Case cases[] = {
        {"0", "0", "50", 5432, 1, 100},
        {"нет", "-3", "99", 5432, 1, 100},
        {"6543", "7", "100", 6543, 7, 100},
        {"70000", "15", "2500", 4464, 15, 2500},
    };
    for (const Case& c : cases) {
        DatabaseSettings s;
        DatabaseFields f = DatabaseFieldsOf(s);
        f.Port = c.Port;
        f.ConnectionTimeout = c.Connect;
        f.CommandTimeout = c.Command;
        bool changed = false;
        StoreDatabaseFields(f, s, changed);
        EXPECT_EQ(s.Port, c.StoredPort) << c.Port;
        EXPECT_EQ(s.ConnectionTimeout, c.StoredConnect) << c.Connect;
        EXPECT_EQ(s.CommandTimeout, c.StoredCommand) << c.Command;
    }
}

TEST(DatabaseFieldsStore, ChangedStaysSetAndTextsAreCut) {
    DatabaseSettings s;
    bool changed = false;
    // Storing unchanged fields answers false and leaves changed false.
    EXPECT_FALSE(StoreDatabaseFields(DatabaseFieldsOf(s), s, changed));
    DatabaseFields f = DatabaseFieldsOf(s);
    f.Host = std::string(70, 'h');
    EXPECT_TRUE(StoreDatabaseFields(f, s, changed));
    // The host is cut to 63 characters.
    EXPECT_EQ(s.Host, std::string(63, 'h'));
    // The same values again: nothing changes, but the answer stays true.
    EXPECT_TRUE(StoreDatabaseFields(DatabaseFieldsOf(s), s, changed));
    f = DatabaseFieldsOf(s);
    f.UserPassword.clear();
    for (int i = 0; i < 64; ++i)
        f.UserPassword += "ж";
    StoreDatabaseFields(f, s, changed);
    // The cut counts characters, not bytes: 64 "ж" of two bytes each become 63 characters, or 126
    // bytes.
    EXPECT_EQ(s.UserPassword.size(), 63u * 2); // 63 Cyrillic characters of two bytes each
}

TEST(DatabasePageCommit, WritesAndRestartsAsThePageSays) {
    struct Case {
        bool FileEnable, FileLog;
        bool FrameChanged, Enable, Log, SendOld;
        bool Restart;
    };
    // Per the rows: switching the database on or off, or changing the connection, restarts. While
    // the database is on, DbLog or sending old alarms also restarts; while it is off, neither
    // does.
    const Case cases[] = {
        {false, false, false, false, false, false, false}, // nothing changed
        {true, false, false, true, false, true, true},     // enabled, send the old alarms
        {false, false, false, false, false, true, false},  // disabled: sending old alarms asks nothing
        {false, false, false, false, true, false, false},  // only DbLog, database off
        {true, false, false, true, true, false, true},     // DbLog while on
        {false, false, false, true, false, false, true},   // switched on
        {true, false, false, false, false, false, true},   // switched off
        {false, false, true, false, false, false, true},   // connection changed
    };
    for (const Case& c : cases) {
        TempFolder folder;
        TFastIniFile file(folder.File("Lift.ini"));
        file.WriteBool("Database", "EnablePostgres", c.FileEnable);
        file.WriteBool("Database", "DbLog", c.FileLog);
        DatabaseSettings s;
        s.Host = "db.example";
        EXPECT_EQ(CommitDatabasePage(file, s, c.FrameChanged, c.Enable, c.Log, c.SendOld), c.Restart);
        // Whatever the file held before, the enable and log flags are written as given.
        EXPECT_EQ(DatabaseEnabled(file), c.Enable);
        EXPECT_EQ(DatabaseLogEnabled(file), c.Log);
        // The host is written only when the frame changed.
        EXPECT_EQ(file.ReadString("Database", "Host", "") == "db.example", c.FrameChanged);
    }
}

TEST(DatabaseSettingsFile, RoundTripWithDefaults) {
    TempFolder folder;
    TFastIniFile file(folder.File("Lift.ini"));
    // An empty file gives the defaults checked below.
    const DatabaseSettings def = ReadDatabaseSettings(file);
    EXPECT_EQ(def.Host, "localhost");
    EXPECT_EQ(def.Port, 5432);
    EXPECT_EQ(def.ConnectionTimeout, 5);
    EXPECT_EQ(def.CommandTimeout, 5000);
    DatabaseSettings s;
    s.Host = "сервер";
    s.Port = 6000;
    // A password with ';', '=' and '"' comes back from the file unchanged.
    s.UserPassword = "p;w=\"x";
    SaveDatabaseSettings(file, s);
    const DatabaseSettings back = ReadDatabaseSettings(file);
    EXPECT_EQ(back.Host, "сервер");
    EXPECT_EQ(back.Port, 6000);
    EXPECT_EQ(back.UserPassword, "p;w=\"x");
}
