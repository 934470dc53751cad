// Whole reads and writes on descriptors, and the read-fault seam the file tests use.
#include "platform/fd_io.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A descriptor closed at the end of the scope.
struct OpenFd {
    explicit OpenFd(const std::string& path, int flags = O_RDONLY) : Owner(OpenFile(path, flags, 0644)) {}
    UniqueFd Owner;
    const int Fd = Owner.Get();
};

class FdIo : public ::testing::Test {
protected:
    void TearDown() override { ClearReadFault(); }
    TempFolder Dir;
};

} // namespace

TEST_F(FdIo, ShortCountOnlyAtTheEndAndAFailedReadIsNoEnd) {
    Dir.Write("a.bin", "0123456789");
    {
        OpenFd f(Dir.File("a.bin"));
        char buf[16];
        EXPECT_EQ(ReadAll(f.Fd, buf, 4), 4);
        EXPECT_EQ(ReadAll(f.Fd, buf, 16), 6); // the rest, then the end
        EXPECT_EQ(std::string(buf, 6), "456789");
        EXPECT_EQ(ReadAll(f.Fd, buf, 16), 0);
        EXPECT_EQ(ReadAllAt(f.Fd, buf, 3, 7), 3);
        EXPECT_EQ(std::string(buf, 3), "789");
    }

    // Injected fault at byte 6: the bytes before it read, then the read fails with EIO.
    InjectReadFault(Dir.File("a.bin"), 6);
    OpenFd f(Dir.File("a.bin"));
    char buf[16];
    EXPECT_EQ(ReadAll(f.Fd, buf, 4), 4);
    errno = 0;
    EXPECT_EQ(ReadAll(f.Fd, buf, 4), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(ReadAllAt(f.Fd, buf, 6, 0), 6);
    EXPECT_EQ(ReadAllAt(f.Fd, buf, 7, 0), -1);
    std::string bytes;
    ::lseek(f.Fd, 0, SEEK_SET);
    EXPECT_FALSE(ReadToEnd(f.Fd, bytes));

    // Another file is not touched by the fault.
    Dir.Write("b.bin", "0123456789");
    OpenFd other(Dir.File("b.bin"));
    EXPECT_TRUE(ReadToEnd(other.Fd, bytes));
    EXPECT_EQ(bytes, "0123456789");

    ClearReadFault();
    ::lseek(f.Fd, 0, SEEK_SET);
    EXPECT_TRUE(ReadToEnd(f.Fd, bytes));
    EXPECT_EQ(bytes, "0123456789");
}

TEST_F(FdIo, WritesEverythingOrFails) {
    {
        OpenFd f(Dir.File("w.bin"), O_WRONLY | O_CREAT);
        const std::string big(300000, 'x');
        EXPECT_TRUE(WriteAll(f.Fd, big.data(), big.size()));
        EXPECT_TRUE(WriteAllAt(f.Fd, "ab", 2, 1));
    }
    const std::string written = Dir.Read("w.bin");
    ASSERT_EQ(written.size(), 300000u);
    EXPECT_EQ(written.substr(0, 4), "xabx");

    OpenFd readOnly(Dir.File("w.bin"));
    EXPECT_FALSE(WriteAll(readOnly.Fd, "a", 1));
    EXPECT_FALSE(WriteAll(-1, "a", 1));
}
