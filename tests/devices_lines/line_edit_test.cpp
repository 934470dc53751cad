/*
 * Checks edits to the list of line records in "Cmv.ini": appending new gateway lines, deleting one
 * line with the later sections moved down, and deleting the whole file. It also checks what edits
 * do when the file cannot be rewritten or read. Deletes go through a temporary "Cmv.tmp": a stale
 * one is gone afterwards, and a folder in its place makes the delete fail with the old file kept.
 * A watcher thread checks that Cmv.ini never disappears while records are deleted.
 */
#include "devices/polling/line_config.h"
#include "platform/fd_io.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

// Record n gets the name host<n> and LuchNumbers n + 1, so later checks can tell which old record
// now sits at each number.
void WriteLines(int count) {
    for (int n = 0; n < count; ++n) {
        CMVINFO record = CmvInfoNew(n + 1);
        record.Name = "host" + std::to_string(n);
        ASSERT_TRUE(CmvInfoSave(record, n));
    }
}

std::string NameOf(int n) {
    CMVINFO record;
    return CmvInfoLoad(record, n) ? record.Name : "<none>";
}

} // namespace

TEST(LineEdit, AddAppendsANewGatewayLine) {
    TempFolder dir;
    const CMVINFO fresh = CmvInfoNew(12);
    EXPECT_EQ(fresh.Remote, 2);
    EXPECT_EQ(fresh.Name, "127.0.0.1");
    EXPECT_EQ(fresh.Port, 0);
    EXPECT_EQ(fresh.ComPort, 0);
    EXPECT_EQ(fresh.LuchNumbers, "12");
    EXPECT_EQ(fresh.Sdp.Threshold, 0);

    EXPECT_EQ(CmvInfoAdd(fresh), 0);
    CMVINFO second = CmvInfoNew(13);
    second.Name = "gw";
    EXPECT_EQ(CmvInfoAdd(second), 1);
    EXPECT_EQ(dir.Read("Cmv.ini"),
              "[CMV0]\r\nRemote=2\r\nComPort=0\r\nPort=0\r\nName=127.0.0.1\r\nLuchNumbers=12\r\n"
              "Threshold=0\r\nSignal=0\r\nSilence=0\r\nUse=0\r\nLog=0\r\nDisabled=0\r\n"
              "[CMV1]\r\nRemote=2\r\nComPort=0\r\nPort=0\r\nName=gw\r\nLuchNumbers=13\r\n"
              "Threshold=0\r\nSignal=0\r\nSilence=0\r\nUse=0\r\nLog=0\r\nDisabled=0\r\n");
}

TEST(LineEdit, DeleteRenumbersTheLinesAfterIt) {
    TempFolder dir;
    WriteLines(4);
    dir.Write("Cmv.tmp", "stale");

    // Deleting 1 moves the old CMV2 and CMV3 down to 1 and 2; LuchNumbers "3" shows the new CMV1
    // was the old CMV2.
    ASSERT_TRUE(CmvInfoDelete(1));
    EXPECT_EQ(CmvInfoCount(), 3);
    EXPECT_EQ(NameOf(0), "host0");
    EXPECT_EQ(NameOf(1), "host2");
    EXPECT_EQ(NameOf(2), "host3");
    EXPECT_FALSE(dir.Exists("Cmv.tmp"));
    CMVINFO moved;
    ASSERT_TRUE(CmvInfoLoad(moved, 1));
    EXPECT_EQ(moved.LuchNumbers, "3");

    ASSERT_TRUE(CmvInfoDelete(2)); // the last one
    EXPECT_EQ(CmvInfoCount(), 2);
    EXPECT_FALSE(CmvInfoDelete(2)); // no such line: nothing changes
    EXPECT_FALSE(CmvInfoDelete(-1));
    EXPECT_EQ(CmvInfoCount(), 2);

    ASSERT_TRUE(CmvInfoDelete(0));
    ASSERT_TRUE(CmvInfoDelete(0));
    // Removing the lines one by one leaves an empty file behind rather than no file.
    EXPECT_TRUE(dir.Exists("Cmv.ini"));
    EXPECT_EQ(dir.Read("Cmv.ini"), "");

    WriteLines(1);
    // CmvInfoDeleteAll removes the file itself, and it succeeds again when there is no file.
    EXPECT_TRUE(CmvInfoDeleteAll());
    EXPECT_FALSE(dir.Exists("Cmv.ini"));
    EXPECT_TRUE(CmvInfoDeleteAll());
}

TEST(LineEdit, FailedDeleteKeepsTheOldFile) {
    TempFolder dir;
    WriteLines(3);
    const std::string before = dir.Read("Cmv.ini");
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(dir.File("Cmv.tmp"));
    std::filesystem::create_directory(dir.File("Cmv.tmp/inside"));
    EXPECT_FALSE(CmvInfoDelete(0));
    EXPECT_EQ(dir.Read("Cmv.ini"), before);
}

TEST(LineEdit, LineFileIsNeverMissingWhileLinesAreDeleted) {
    TempFolder dir;
    WriteLines(1);
    const std::string path = LineConfigPath();
    std::atomic<bool> done{false};
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        while (!done.load()) {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0)
                missing.fetch_add(1);
        }
    });
    // Each round writes four records and deletes at left / 2, which gives 2, 1, 1, 0, so every
    // delete rewrites the file while the watcher keeps checking for it.
    for (int round = 0; round < 20; ++round) {
        WriteLines(4);
        for (int left = 4; left > 0; --left)
            ASSERT_TRUE(CmvInfoDelete(left / 2));
    }
    done = true;
    watcher.join();
    EXPECT_EQ(missing.load(), 0);
}

// A "Cmv.ini" that could not be read is left as it is: adding, saving and deleting lines report failure.
TEST(LineEdit, AnUnreadableFileIsNeitherCutNorRewritten) {
    TempFolder dir;
    WriteLines(3);
    const std::string before = dir.Read("Cmv.ini");
    // Reading Cmv.ini fails after half its bytes; the checks below show that no edit writes back
    // what it read.
    InjectReadFault(dir.File("Cmv.ini"), static_cast<std::int64_t>(before.size() / 2));
    EXPECT_EQ(CmvInfoAdd(CmvInfoNew(9)), -1);
    EXPECT_FALSE(CmvInfoSave(CmvInfoNew(9), 1));
    EXPECT_FALSE(CmvInfoDelete(0));
    ClearReadFault();
    EXPECT_EQ(dir.Read("Cmv.ini"), before);
    EXPECT_EQ(CmvInfoCount(), 3);
}
