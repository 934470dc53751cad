// The link's settings file and its log.
#include "platform/codec.h"
#include "remote/monitoring/norvek_log.h"
#include "remote/monitoring/nz_setup.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// Load on a missing Norvek.ini creates it empty with mode 0600, and every setting keeps the
// built-in default these expectations pin.
TEST(NzSetup, MissingFileIsCreatedEmptyForTheOwnerAndDefaultsStay) {
    TempFolder folder;
    NZSETUP setup;
    setup.Load();
    ASSERT_TRUE(folder.Exists("Norvek.ini"));
    EXPECT_EQ(folder.Read("Norvek.ini"), "");
    struct stat st {};
    ASSERT_EQ(::stat(folder.File("Norvek.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(setup.Host(), "localhost");
    EXPECT_EQ(setup.Port, 3000);
    EXPECT_EQ(setup.Login(), "LIFT");
    EXPECT_EQ(setup.Password(), "123");
    EXPECT_EQ(setup.TimeOut, 5000);
    EXPECT_EQ(setup.TestConnect, 60);
    EXPECT_FALSE(setup.UseServerTime);
    EXPECT_EQ(setup.StatPeriod, 300);
    // ClientAddress defaults to the zero address and is not among the keys Save writes.
    EXPECT_EQ(setup.ClientAddress, SVarAddr());
}

// The file is written in Windows-1251 with CRLF lines; a 60-character host is cut to 49
// characters.
TEST(NzSetup, LoadReadsEveryKeyAndCutsTexts) {
    TempFolder folder;
    const std::string longText(60, 'h');
    folder.Write("Norvek.ini",
                 Utf8ToCp1251("[Setup]\r\nHost=" + longText +
                              "\r\nPort=4100\r\nLogin=Диспетчер\r\nPassword=секрет\r\n"
                              "TimeOut=700\r\nTestConnect=5\r\nUseServerTime=1\r\nStatPeriod=45\r\n"));
    NZSETUP setup;
    setup.Load();
    EXPECT_EQ(setup.Host(), std::string(49, 'h'));
    EXPECT_EQ(setup.Port, 4100);
    EXPECT_EQ(setup.Login(), "Диспетчер");
    EXPECT_EQ(setup.Password(), "секрет");
    EXPECT_EQ(setup.TimeOut, 700);
    EXPECT_EQ(setup.TestConnect, 5);
    EXPECT_TRUE(setup.UseServerTime);
    EXPECT_EQ(setup.StatPeriod, 45);

    // Keys missing from the file keep the values already set.
    folder.Write("Norvek.ini", "[Setup]\r\nPort=1\r\n");
    setup.Load();
    EXPECT_EQ(setup.Port, 1);
    EXPECT_EQ(setup.TimeOut, 700);
}

// Save writes exactly eight keys in a fixed order with CRLF line ends, in Windows-1251, readable
// by the owner only; a fresh NZSETUP that loads the file gets the saved values back.
TEST(NzSetup, SaveWritesTheEightKeysForTheOwnerOnly) {
    TempFolder folder;
    NZSETUP setup;
    setup.SetHost("10.0.0.5");
    setup.SetPassword("пароль");
    setup.UseServerTime = true;
    ASSERT_TRUE(setup.Save());
    const std::string text = Cp1251ToUtf8(folder.Read("Norvek.ini"));
    EXPECT_EQ(text,
              "[Setup]\r\nHost=10.0.0.5\r\nPort=3000\r\nLogin=LIFT\r\nPassword=пароль\r\nTimeOut=5000\r\n"
              "TestConnect=60\r\nUseServerTime=1\r\nStatPeriod=300\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder.File("Norvek.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    NZSETUP again;
    again.Load();
    EXPECT_EQ(again.Password(), "пароль");
    EXPECT_TRUE(again.UseServerTime);
}

// With the test clock fixed, each line starts with day.month and hh:mm:ss, then two blanks and the
// printf-formatted text in Windows-1251, and ends in CRLF; neither the year nor the milliseconds
// are written.
TEST(NorvekLog, LinesCarryDayMonthAndTimeAndEndInCrLf) {
    TempFolder folder;
    SetTestClock(EncodeDateTime(2024, 3, 7, 9, 5, 4, 321));
    WriteNorvekLog("INFO\tConnect to Norvek OK\tHOST=%s", "сервер");
    WriteNorvekLog("ERROR\tUnknown command\tstructID=%u SYZE=%ld bytes", 6u, 7L);
    ResetTestClock();
    EXPECT_EQ(Cp1251ToUtf8(folder.Read("Norvek.log")),
              "07.03 09:05:04  INFO\tConnect to Norvek OK\tHOST=сервер\r\n"
              "07.03 09:05:04  ERROR\tUnknown command\tstructID=6 SYZE=7 bytes\r\n");

    // SetNorvekLogPath sends the following writes to another file; the empty path is set again
    // afterwards.
    SetNorvekLogPath(folder.File("elsewhere.log"));
    WriteNorvekLog("x");
    SetNorvekLogPath("");
    EXPECT_TRUE(folder.Exists("elsewhere.log"));
}
