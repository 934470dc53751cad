/*
 * Checks that a file is replaced whole through a temporary file next to it. On a failed write,
 * fill or read the old contents stay, a leftover temporary file is reused and then removed, and
 * the mode of an existing file carries over.
 */
#include "platform/fd_io.h"
#include "platform/file_replace.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(FileReplace, WritesNewAndReplacesOldKeepingMode) {
    TempFolder dir;
    const std::string path = dir.File("a.ini");
    ASSERT_TRUE(ReplaceFile(path, "one", 0600));
    EXPECT_EQ(dir.Read("a.ini"), "one");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No mode is given this time, yet 0600 stays; the embedded NUL shows the content is written by
    // its length.
    ASSERT_TRUE(ReplaceFile(path, std::string("two\0three", 9)));
    EXPECT_EQ(dir.Read("a.ini"), std::string("two\0three", 9));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileReplace, FailedWriteLeavesTheOldFile) {
    TempFolder dir;
    dir.Write("a.ini", "old contents");
    // A file-size limit makes the write fail even for root.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Past the limit the kernel sends SIGXFSZ, which would end the test process; with it ignored,
    // the write fails with EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = ReplaceFile(dir.File("a.ini"), "much longer new contents");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Read("a.ini"), "old contents");
    EXPECT_FALSE(ReplaceFile(dir.File("missing/a.ini"), "x"));
}

TEST(FileReplace, ForceDirectoriesMakesParents) {
    TempFolder dir;
    EXPECT_TRUE(ForceDirectories(dir.File("Debug/a/b")));
    // A second call on folders that already exist still succeeds.
    EXPECT_TRUE(ForceDirectories(dir.File("Debug/a/b")));
    EXPECT_TRUE(FileExists(dir.File("Debug/a")));
}

TEST(FileReplace, TemporaryFileNames) {
    const struct {
        const char* path;
        const char* temp;
    } cases[] = {
        {"/p/Cmv.ini", "/p/Cmv.tmp"},     {"/p/Lift.jur.arc", "/p/Lift.jur.tmp"},
        {"/p/noext", "/p/noext.tmp"},     {"/p.d/noext", "/p.d/noext.tmp"},
        {"/p/.hidden", "/p/.hidden.tmp"}, {"/p/Cmv.tmp", "/p/Cmv.tmp.tmp"},
    };
    // Only the last extension gives way to .tmp, and a dot in a folder name or at the start of the
    // name does not count; a .tmp file gets a second one, so the temporary file differs from the
    // target.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceTempPath(c.path), c.temp) << c.path;
}

TEST(FileReplace, AFailedFillKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    dir.Write("a.ini", "old");
    // This callback writes part of the content and then reports failure; the next one throws, and
    // the call must turn that into false.
    const auto halfThenFail = [](int fd) { return WriteAll(fd, "new", 3) && false; };
    EXPECT_FALSE(ReplaceFileStreamed(dir.File("a.ini"), halfThenFail));
    EXPECT_FALSE(ReplaceFileStreamed(dir.File("a.ini"), [](int) -> bool { throw 1; }));
    EXPECT_EQ(dir.Read("a.ini"), "old");
    EXPECT_FALSE(dir.Exists("a.tmp"));
}

TEST(FileReplace, ATemporaryFileLeftByACrashIsReused) {
    TempFolder dir;
    dir.Write("a.ini", "old");
    // The leftover is longer than the new content, so reusing it without truncation would leave
    // its tail in the file.
    dir.Write("a.tmp", "half-written by a run that was killed, longer than the new content");
    ASSERT_TRUE(ReplaceFile(dir.File("a.ini"), "new"));
    EXPECT_EQ(dir.Read("a.ini"), "new");
    EXPECT_FALSE(dir.Exists("a.tmp"));

    // A named temporary file of the caller's choice, also left behind before.
    ReplaceOptions options;
    options.TempPath = dir.File("x###.tmp");
    dir.Write("x###.tmp", "stale");
    ASSERT_TRUE(ReplaceFileStreamed(
        dir.File("a.ini"), [](int fd) { return WriteAll(fd, "third", 5); }, options));
    EXPECT_EQ(dir.Read("a.ini"), "third");
    EXPECT_FALSE(dir.Exists("x###.tmp"));

    dir.Write("x###.tmp", "stale");
    RemoveStaleTemp(options.TempPath);
    EXPECT_FALSE(dir.Exists("x###.tmp"));

    // A folder in the way of the temporary file: the old file stays.
    ASSERT_TRUE(ForceDirectories(dir.File("a.tmp/inside")));
    // A non-empty folder now stands at a.tmp, and the replace fails rather than touching the old
    // file.
    EXPECT_FALSE(ReplaceFile(dir.File("a.ini"), "fourth"));
    EXPECT_EQ(dir.Read("a.ini"), "third");
}

TEST(FileReplace, AReadErrorHalfWayIsNoWholeFile) {
    TempFolder dir;
    dir.Write("a.bin", std::string(100000, 'a'));
    // The fault lets the first 70000 bytes read and then fails, so a partial file must not count
    // as read.
    InjectReadFault(dir.File("a.bin"), 70000);
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(dir.File("a.bin"), bytes));
    ClearReadFault();
    EXPECT_TRUE(ReadWholeFile(dir.File("a.bin"), bytes));
    EXPECT_EQ(bytes.size(), 100000u);
}
