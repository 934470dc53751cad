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
    EXPECT_TRUE(ForceDirectories(dir.File("Debug/a/b")));
    EXPECT_TRUE(FileExists(dir.File("Debug/a")));
}
