/*
 * Tests TFile, a file wrapper with access, share and creation options, and TAppendFile, which is
 * built on it. Every operation answers success or failure and sets Failed, and the next successful
 * operation clears it. With throw-on-error set, a failure also throws the int 0, after Failed is
 * set. Operations on a file that is not open fail without touching Failed and without throwing.
 * WriteLine ends lines with CR LF, and ReadLine splits only on CR LF and reads ahead. Opens
 * respect each other's share modes and other descriptors' flock locks. InjectReadFault makes reads
 * of a chosen file fail.
 */
#include "core/files/file.h"

#include "platform/fd_io.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

TEST(TFile, WritesReadsSeeksAndSizes) {
    TempFolder dir;
    const std::string path = dir.File("data.bin");
    TFile file(path, FileAccess::ReadWrite, FileShare::None, FileCreation::CreateAlways);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.Failed);
    EXPECT_TRUE(file.Write("0123456789abcd", 14));
    // operator<< writes numbers as decimal text with no separator, and WriteLine adds CR LF. The
    // file is 14 bytes plus "42", "-7" and "end\r\n", 23 bytes in all.
    file << 42 << -7;
    EXPECT_TRUE(file.WriteLine("end"));
    EXPECT_EQ(file.GetSize(), 23u);
    EXPECT_EQ(file.GetPosition(), 23u);

    char buf[16] = {};
    ASSERT_TRUE(file.SeekTo(2));
    ASSERT_TRUE(file.Read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "234");
    // Seek is relative to FileBegin, FileCurrent or FileEnd. -5 from the end of 23 bytes lands on
    // "end\r\n", and after that read -9 from 23 gives 14.
    ASSERT_TRUE(file.Seek(-5, FileEnd));
    ASSERT_TRUE(file.Read(buf, 5));
    EXPECT_EQ(std::string(buf, 5), "end\r\n");
    ASSERT_TRUE(file.Seek(-9, FileCurrent));
    EXPECT_EQ(file.GetPosition(), 14u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(dir.Read("data.bin"), "0123456789abcd42-7end\r\n");
}

TEST(TFile, ShortReadFailsAndKeepsTheBytesRead) {
    TempFolder dir;
    dir.Write("d.bin", "0123456789ABCD");
    TFile file(dir.File("d.bin"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    char buf[10];
    ASSERT_TRUE(file.Read(buf, 10));
    std::memset(buf, '.', sizeof buf);
    // Only 4 of the 14 bytes are left, so this read fails, still stores those 4 bytes and leaves
    // the rest of buf untouched.
    EXPECT_FALSE(file.Read(buf, 10));
    EXPECT_TRUE(file.Failed);
    EXPECT_EQ(std::string(buf, 10), "ABCD......");
    // The next good operation clears the flag.
    EXPECT_TRUE(file.SeekTo(0));
    EXPECT_FALSE(file.Failed);
}

TEST(TFile, BadSeekAndMissingFileFail) {
    TempFolder dir;
    TFile missing(dir.File("none.bin"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(missing.Failed);

    dir.Write("d.bin", "abc");
    TFile file(dir.File("d.bin"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    // A position before the start fails, and so does an origin value of 3. Seeking to the end of
    // the 3-byte file answers position 3.
    EXPECT_FALSE(file.Seek(-1, FileBegin));
    EXPECT_TRUE(file.Failed);
    EXPECT_FALSE(file.Seek(0, 3));
    EXPECT_TRUE(file.Failed);
    EXPECT_TRUE(file.Seek(0, FileEnd));
    EXPECT_EQ(file.GetPosition(), 3u);

    // A folder is not a file.
    TFile folder(dir.Path(), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    // Opening a folder is refused and sets Failed, just as a missing file does.
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_TRUE(folder.Failed);
}

TEST(TFile, CreationDispositions) {
    TempFolder dir;
    const std::string path = dir.File("c.bin");
    {
        // TruncateExisting needs an existing file and CreateNew needs a missing one. OpenAlways
        // keeps the contents and starts at position 0, so "J" overwrites the "h" of "hello".
        // CreateAlways and TruncateExisting both empty an existing file.
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::TruncateExisting);
        EXPECT_FALSE(f.IsOpen()) << "truncate-existing on a missing file";
    }
    {
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::CreateNew);
        ASSERT_TRUE(f.IsOpen());
        f.Write("hello", 5);
    }
    {
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::CreateNew);
        EXPECT_FALSE(f.IsOpen()) << "create-new on an existing file";
    }
    {
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::OpenAlways);
        ASSERT_TRUE(f.IsOpen());
        EXPECT_EQ(f.GetSize(), 5u);
        f.Write("J", 1);
    }
    EXPECT_EQ(dir.Read("c.bin"), "Jello");
    {
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::CreateAlways);
        ASSERT_TRUE(f.IsOpen());
        EXPECT_EQ(f.GetSize(), 0u);
    }
    dir.Write("c.bin", "xyz");
    {
        TFile f(path, FileAccess::Write, FileShare::None, FileCreation::TruncateExisting);
        ASSERT_TRUE(f.IsOpen());
        EXPECT_EQ(f.GetSize(), 0u);
    }
}

TEST(TFile, OpenIsRefusedWhileOpen) {
    TempFolder dir;
    dir.Write("a.bin", "aaa");
    dir.Write("b.bin", "bbbbbb");
    TFile file(dir.File("a.bin"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    ASSERT_TRUE(file.IsOpen());
    file.Failed = true;
    // Open on an already open file is refused, and the first file stays open. Failed was set by
    // hand beforehand, so this only shows the refusal does not clear it.
    EXPECT_FALSE(file.Open(dir.File("b.bin"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting));
    EXPECT_TRUE(file.Failed);
    EXPECT_EQ(file.GetSize(), 3u) << "still the first file";
}

// Every operation on a file that is not open returns false (or 0) and leaves Failed as it was, even
// with ThrowOnError set.
TEST(TFile, ClosedFileOperationsLeaveFailedAlone) {
    for (bool throwOnError : {false, true}) {
        for (bool failedBefore : {false, true}) {
            // TFile(bool) makes a file that is not open. The bool is the throw-on-error setting.
            TFile file(throwOnError);
            file.Failed = failedBefore;
            char buf[8] = {};
            EXPECT_FALSE(file.IsOpen());
            EXPECT_FALSE(file.Close());
            EXPECT_FALSE(file.Write("x", 1));
            EXPECT_FALSE(file.Read(buf, 1));
            EXPECT_FALSE(file.Seek(0, FileBegin));
            EXPECT_FALSE(file.SeekTo(0));
            EXPECT_EQ(file.GetPosition(), 0u);
            EXPECT_EQ(file.GetSize(), 0u);
            EXPECT_FALSE(file.WriteLine("x"));
            EXPECT_FALSE(file.ReadLine(buf, sizeof buf));
            file << 5;
            EXPECT_EQ(file.Failed, failedBefore) << "throwOnError " << throwOnError;
        }
    }
}

TEST(TFile, ThrowOnErrorRaisesZeroAfterSettingFailed) {
    TempFolder dir;
    // Each operation must throw the int 0, and Failed must already be set when the catch runs.
    auto expectThrowsZero = [](TFile& file, auto&& operation, const char* what) {
        file.Failed = false;
        try {
            operation();
            ADD_FAILURE() << what << " did not throw";
        } catch (int value) {
            EXPECT_EQ(value, 0) << what;
            EXPECT_TRUE(file.Failed) << what;
        }
    };

    TFile missing(true);
    expectThrowsZero(
        missing,
        [&] {
            missing.Open(dir.File("none"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
        },
        "open");
    try {
        // The opening constructor throws as well when its last argument asks for it, so the object
        // is never finished.
        TFile opened(dir.File("none"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting,
                     FileAttributeNormal, true);
        ADD_FAILURE() << "opening constructor did not throw";
    } catch (int value) {
        EXPECT_EQ(value, 0);
    }

    dir.Write("d.txt", "abcd\r\n" + std::string(20, 'x') + "\r\n");
    TFile file(dir.File("d.txt"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting,
               FileAttributeNormal, true);
    ASSERT_TRUE(file.IsOpen());
    char buf[64];
    // An 8-byte buffer takes "abcd". The next line has 20 characters, so it is too long and
    // throws.
    EXPECT_TRUE(file.ReadLine(buf, 8));
    EXPECT_STREQ(buf, "abcd");
    expectThrowsZero(
        file, [&] { file.ReadLine(buf, 8); }, "too-long line");
    expectThrowsZero(
        file, [&] { file.Seek(-100, FileBegin); }, "seek");
    expectThrowsZero(
        file, [&] { file.Write("x", 1); }, "write to a file opened for reading");
    // Back at the start, a 64-byte read of the 28-byte file is short and leaves the position at
    // the end, so the ReadLine after it has nothing to read.
    file.SeekTo(0);
    expectThrowsZero(
        file, [&] { file.Read(buf, 64); }, "short read");
    expectThrowsZero(
        file, [&] { file.ReadLine(buf, 64); }, "line read at the end");
}

// Size is the buffer size passed to ReadLine.
struct ReadLineCase {
    const char* Name;
    std::string Content;
    std::uint32_t Size;
    std::vector<std::string> Lines; // what each successful call gives, in order; then one failing call
};

TEST(TFile, ReadLineFollowsCrLfOnly) {
    // The rows fix the size rule. 509 characters fit a 512-byte buffer but 510 do not, and a
    // 2-byte buffer holds no line at all. A lone LF or CR inside a line is kept, but a final lone
    // LF at the end of the file is dropped.
    const std::vector<ReadLineCase> cases = {
        {"two lines", "abc\r\ndef\r\n", 64, {"abc", "def"}},
        {"empty line", "\r\nx\r\n", 64, {"", "x"}},
        {"lone LF and CR stay in the line", "a\nb\rc\r\nd\r\n", 64, {"a\nb\rc", "d"}},
        {"last line without CR LF", "abc\r\nlast", 64, {"abc", "last"}},
        {"last line ending in LF alone", "abc\n", 64, {"abc"}},
        {"509 characters fit a 512 buffer",
         std::string(509, 'q') + "\r\nz\r\n",
         512,
         {std::string(509, 'q'), "z"}},
        {"510 characters are too long", std::string(510, 'q') + "\r\n", 512, {}},
        {"a size-2 buffer holds no line", "ab", 2, {}},
        {"empty file", "", 64, {}},
    };
    for (const ReadLineCase& c : cases) {
        TempFolder dir;
        dir.Write("l.txt", c.Content);
        TFile file(dir.File("l.txt"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
        std::vector<char> buf(c.Size);
        for (const std::string& line : c.Lines) {
            ASSERT_TRUE(file.ReadLine(buf.data(), c.Size)) << c.Name;
            EXPECT_EQ(std::string(buf.data()), line) << c.Name;
            EXPECT_FALSE(file.Failed) << c.Name;
        }
        // After the expected lines, one more call must fail and set Failed. An empty file fails on
        // its first call.
        EXPECT_FALSE(file.ReadLine(buf.data(), c.Size)) << c.Name;
        EXPECT_TRUE(file.Failed) << c.Name;
    }
}

TEST(TFile, ReadLineTooLongLeavesThePositionAfterTheBytesRead) {
    TempFolder dir;
    dir.Write("l.txt", "abcdefgh\r\nok\r\n");
    TFile file(dir.File("l.txt"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    char buf[6];
    // A 6-byte buffer is too small for "abcdefgh". The call fails after reading 5 bytes and leaves
    // the position there rather than at the line start.
    EXPECT_FALSE(file.ReadLine(buf, sizeof buf));
    EXPECT_EQ(file.GetPosition(), 5u);
}

// A zero byte inside a line must not stop the reader from moving on.
TEST(TFile, ReadLineMovesPastAZeroByte) {
    TempFolder dir;
    dir.Write("l.txt", std::string("ab\0cd\r\nnext\r\n", 13));
    TFile file(dir.File("l.txt"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    char buf[64];
    ASSERT_TRUE(file.ReadLine(buf, sizeof buf));
    // Read as a C string the line stops at the zero byte, but the reader still moves on to the CR
    // LF, so the next call gives "next".
    EXPECT_STREQ(buf, "ab");
    ASSERT_TRUE(file.ReadLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "next");
    EXPECT_FALSE(file.ReadLine(buf, sizeof buf));
}

TEST(TFile, ShareModesAmongOwnOpens) {
    TempFolder dir;
    const std::string path = dir.File("s.bin");
    dir.Write("s.bin", "keep");
    {
        // Two readers that share reading keep out a writer that shares nothing. A holder that
        // shares nothing keeps out a reader and a CreateAlways open.
        TFile reader1(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
        TFile reader2(path, FileAccess::Read, FileShare::Read | FileShare::Write, FileCreation::OpenExisting);
        EXPECT_TRUE(reader1.IsOpen());
        EXPECT_TRUE(reader2.IsOpen());
        TFile own(path, FileAccess::Write, FileShare::None, FileCreation::OpenExisting);
        EXPECT_FALSE(own.IsOpen()) << "not shared while readers hold it";
        EXPECT_TRUE(own.Failed);
    }
    {
        TFile own(path, FileAccess::ReadWrite, FileShare::None, FileCreation::OpenExisting);
        ASSERT_TRUE(own.IsOpen());
        TFile reader(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
        EXPECT_FALSE(reader.IsOpen());
        // Creating anew must not empty a file another holder keeps for itself.
        TFile replace(path, FileAccess::Write, FileShare::None, FileCreation::CreateAlways);
        EXPECT_FALSE(replace.IsOpen());
        // The refused CreateAlways left all 4 bytes in place.
        EXPECT_EQ(own.GetSize(), 4u);
    }
    TFile reader(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    EXPECT_TRUE(reader.IsOpen()) << "lock released on close";
}

TEST(TAppendFile, AppendsAtTheEndAndCreatesWhenMissing) {
    TempFolder dir;
    {
        // TAppendFile creates the file when it is missing. Reopened, it starts at the end, 5 bytes
        // after "one\r\n".
        TAppendFile log(dir.File("new.txt"));
        ASSERT_TRUE(log.IsOpen());
        EXPECT_TRUE(log.WriteLine("one"));
    }
    {
        TAppendFile log(dir.File("new.txt"));
        ASSERT_TRUE(log.IsOpen());
        EXPECT_EQ(log.GetPosition(), 5u);
        EXPECT_TRUE(log.WriteLine("two"));
    }
    EXPECT_EQ(dir.Read("new.txt"), "one\r\ntwo\r\n");
}

TEST(TAppendFile, FileHeldByAnotherCannotBeOpened) {
    TempFolder dir;
    const std::string path = dir.File("held.txt");
    dir.Write("held.txt", "old\r\n");
    {
        TFile holder(path, FileAccess::ReadWrite, FileShare::None, FileCreation::OpenExisting);
        ASSERT_TRUE(holder.IsOpen());
        // While a TFile holds the file with no sharing, TAppendFile does not open, and its writes
        // fail instead of being queued.
        TAppendFile log(path);
        EXPECT_FALSE(log.IsOpen());
        EXPECT_TRUE(log.Failed);
        EXPECT_FALSE(log.WriteLine("lost"));
        EXPECT_FALSE(log.Write("x", 1));
    }
    {
        // Another program holding a lock of its own.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // While this shared flock from another descriptor is held, TAppendFile is refused too.
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        TAppendFile log(path);
        EXPECT_FALSE(log.IsOpen());
        EXPECT_FALSE(log.WriteLine("lost"));
        ::close(fd);
    }
    // Once every holder has let go, the append lands after the old contents.
    TAppendFile log(path);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(log.WriteLine("new"));
    log.Close();
    EXPECT_EQ(dir.Read("held.txt"), "old\r\nnew\r\n");
}

// A read that fails half-way is a failure, not the end of the file.
TEST(FileReadErrors, AFailedReadIsNoEndOfFile) {
    TempFolder dir;
    dir.Write("a.txt", "first line\r\nsecond line\r\n");
    // With 15 given for a.txt, reading bytes 0..9 succeeds and reading bytes 10..19 fails.
    InjectReadFault(dir.File("a.txt"), 15);
    TFile file(dir.File("a.txt"), FileAccess::Read, FileShare::Read, FileCreation::OpenExisting);
    char bytes[20];
    EXPECT_TRUE(file.Read(bytes, 10));
    EXPECT_FALSE(file.Read(bytes, 10));
    EXPECT_TRUE(file.Failed);
    // The line reader reads ahead: an error inside its buffer fails the line.
    EXPECT_TRUE(file.SeekTo(0));
    char line[512];
    // "first line\r\n" ends at byte 12, before the fault. ReadLine still fails because its
    // read-ahead covers the fault.
    EXPECT_FALSE(file.ReadLine(line, sizeof line));
    EXPECT_TRUE(file.Failed);
    // With the fault cleared, the same open file reads normally from the start.
    ClearReadFault();
    EXPECT_TRUE(file.SeekTo(0));
    ASSERT_TRUE(file.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "first line");
}
