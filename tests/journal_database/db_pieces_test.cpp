// SQL literal texts, the [Database] settings, the alarm queue and the state texts.
#include "core/ini/fast_ini_file.h"
#include "journal/database/alarm_db_thread.h"
#include "journal/database/db_routines.h"
#include "journal/database/db_settings.h"
#include "tests/journal_database/alarm_db_fixture.h"

#include <gtest/gtest.h>

TEST(SqlLiterals, QuoteDatesAndNumbers) {
    // SqlQuote doubles each apostrophe and leaves semicolons and dashes alone. It adds no
    // surrounding quotes, so "''" becomes four apostrophes and the empty string stays empty.
    EXPECT_EQ(SqlQuote("Лифт 'А'; --"), "Лифт ''А''; --");
    EXPECT_EQ(SqlQuote("''"), "''''");
    EXPECT_EQ(SqlQuote(""), "");
    // SqlDateTime gives a quoted literal, while SqlDateTimeParam gives the bare text for a bound
    // parameter.
    EXPECT_EQ(SqlDateTime(EncodeDateTime(2020, 3, 3, 14, 3, 5)), "'2020-03-03 14:03:05'");
    EXPECT_EQ(SqlDateTimeParam(EncodeDateTime(2021, 12, 31, 23, 59, 59)), "2021-12-31 23:59:59");
    EXPECT_EQ(IntToAnsiString(-5), "-5");
    EXPECT_EQ(IntToAnsiString(2147483647), "2147483647");
}

TEST(DbStateTexts, OneTextPerState) {
    EXPECT_STREQ(DbStateText(DbStateConnecting), "Не удаётся подключиться к БД...");
    EXPECT_STREQ(DbStateText(DbStateConnected), "Успешно подключён к БД...");
    EXPECT_STREQ(DbStateText(DbStateSending), "Успешно подключён к БД...Посылка данных...");
    // An unknown state gives an empty text.
    EXPECT_STREQ(DbStateText(-1), "");
}

// Changes the global DbSettings, so they are saved first and restored at the end.
TEST(DatabaseSettings, DefaultsLoadCutAndSave) {
    TempFolder dir;
    const DBSETTINGS saved = DbSettings;
    {
        // A file that was never written loads as empty, so every field takes its default and the
        // earlier host "x" is replaced.
        TFastIniFile empty(dir.File("empty.ini"));
        DbSettings.Host = "x";
        LoadDatabaseSettings(empty);
        EXPECT_EQ(DbSettings.Host, "localhost");
        EXPECT_EQ(DbSettings.Port, 5432);
        EXPECT_EQ(DbSettings.UserName, "vintabel");
        EXPECT_EQ(DbSettings.UserPassword, "vintabel");
        EXPECT_EQ(DbSettings.DatabaseName, "kavlo");
        EXPECT_EQ(DbSettings.ConnectionTimeout, 5);
        EXPECT_EQ(DbSettings.CommandTimeout, 5000);
        EXPECT_EQ(DbSettings.SslMode, "prefer");
        EXPECT_FALSE(DatabaseEnabled(empty));
        EXPECT_FALSE(DatabaseLogEnabled(empty));
    }
    // Written in CP1251, with a 70-character host and a Cyrillic password.
    dir.Write("Lift.ini",
              Utf8ToCp1251("[Database]\r\nHost=" + std::string(70, 'h') +
                           "\r\nPort=6543\r\nUserPassword=секрет\r\nSslMode=require\r\nEnablePostgres=1\r\n"
                           "DbLog=1\r\n"));
    {
        TFastIniFile ini(dir.File("Lift.ini"));
        LoadDatabaseSettings(ini);
        // Loading keeps only the first 63 characters of the host.
        EXPECT_EQ(DbSettings.Host, std::string(63, 'h'));
        EXPECT_EQ(DbSettings.Port, 6543);
        EXPECT_EQ(DbSettings.SslMode, "require");
        EXPECT_TRUE(DatabaseEnabled(ini));
        EXPECT_TRUE(DatabaseLogEnabled(ini));
        DbSettings.DatabaseName = "другая";
        // Saving also writes fields the file did not hold, such as CommandTimeout, and writes the
        // loaded password back.
        SaveDatabaseSettings(ini);
        ASSERT_TRUE(ini.Save());
    }
    TFastIniFile again(dir.File("Lift.ini"));
    EXPECT_EQ(again.ReadString("Database", "DatabaseName", ""), "другая");
    EXPECT_EQ(again.ReadString("Database", "UserPassword", ""), "секрет");
    EXPECT_EQ(again.ReadInteger("Database", "CommandTimeout", 0), 5000);
    DbSettings = saved;
}

namespace {

// Only name and value are set; the queue tests look at nothing else.
ALARM_SAVE Record(const std::string& name, std::int32_t value) {
    ALARM_SAVE record;
    record.Name = name;
    record.Value = value;
    return record;
}

} // namespace

TEST_F(AlarmDbTest, QueueKeepsOrderIgnoresNullAndDropsOldestWhenFull) {
    // Room for three records.
    DBALARMS queue(3);
    // A null push is ignored.
    queue.Push(nullptr);
    EXPECT_EQ(queue.Count(), 0u);
    // Five pushes into three places drop the two oldest, values 1 and 2, and log the overflow with
    // the capacity.
    for (int i = 1; i <= 5; ++i)
        queue.PushRecord(Record("Лифт", i));
    EXPECT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue.Dropped(), 2u);
    EXPECT_NE(LogText().find("Очередь аварий для БД переполнена (3)"), std::string::npos) << LogText();

    ALARM_SAVE record;
    ASSERT_TRUE(queue.Pop(record));
    EXPECT_EQ(record.Value, 3);
    // The first pop after the overflow logs how many records were dropped unsent.
    EXPECT_NE(LogText().find("удалено записей без отправки: 2"), std::string::npos) << LogText();
    ASSERT_TRUE(queue.Pop(record));
    EXPECT_EQ(record.Value, 4);
    ASSERT_TRUE(queue.Pop(record));
    EXPECT_EQ(record.Value, 5);
    EXPECT_FALSE(queue.Pop(record));
}

// The writer holds the front while it sends; when an overflow drops that entry meanwhile, finishing the
// send must not take away the next one.
TEST_F(AlarmDbTest, RemovingASentFrontThatWasDroppedKeepsTheNext) {
    DBALARMS queue(2);
    queue.PushRecord(Record("А", 1));
    queue.PushRecord(Record("Б", 2));
    ALARM_SAVE front;
    std::uint64_t number = 0;
    // Front copies the head and its number without removing it.
    ASSERT_TRUE(queue.Front(front, number));
    EXPECT_EQ(front.Value, 1);
    queue.PushRecord(Record("В", 3)); // drops 1
    // The number belongs to the dropped value 1, so nothing is removed and values 2 and 3 stay.
    queue.RemoveFront(number);
    EXPECT_EQ(queue.Count(), 2u);
    ASSERT_TRUE(queue.Front(front, number));
    EXPECT_EQ(front.Value, 2);
    queue.RemoveFront(number);
    ASSERT_TRUE(queue.Front(front, number));
    EXPECT_EQ(front.Value, 3);
}

TEST_F(AlarmDbTest, StopWithoutWriterDoesNothing) {
    // -1 while no writer exists.
    EXPECT_EQ(AlarmDbThreadState(), -1);
    StopAlarmsDbThread();
    EXPECT_EQ(LogText().find("Завершение потока"), std::string::npos);
}
