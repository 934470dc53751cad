/*
 * Checks TFastIniFile and TIniSection editing on files in a temporary folder. Section and key
 * lookups ignore case, the first of any duplicates answers, and any write marks the file modified
 * even when the value is unchanged. Save writes CR LF lines, and a failed save leaves the old
 * file, no temporary file and the modified flag. Owner-only files are created and saved readable
 * and writable by the owner alone.
 */
#include "core/ini/fast_ini_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

TEST(IniEdit, WriteSetsModifiedEvenWhenTheValueIsTheSame) {
    TempFolder dir;
    dir.Write("t.ini", "[S]\r\nk=1\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    EXPECT_FALSE(ini.Modified());
    ini.WriteInteger("S", "k", 1);
    EXPECT_TRUE(ini.Modified());
}

TEST(IniEdit, DuplicateSectionsAndKeys) {
    TempFolder dir;
    dir.Write("t.ini", "[S]\r\nk=1\r\nk=2\r\n[T]\r\nx=0\r\n[s]\r\nk=3\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    // "s" and "K" match "[S]" and "k" ignoring case, and of the two k lines the first answers.
    EXPECT_EQ(ini.ReadInteger("s", "K", 0), 1);
    ini.WriteInteger("S", "k", 9);
    // The written 9 went into the first [S], which is deleted with it, so the saved file keeps [s]
    // with k=3.
    ini.DeleteSection("S"); // the first one goes, the second now answers
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 3);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[T]\r\nx=0\r\n[s]\r\nk=3\r\n");
}

TEST(IniEdit, DeleteKey) {
    TempFolder dir;
    dir.Write("t.ini", "[Only]\r\nk=1\r\n[Two]\r\na=1\r\nA=2\r\nb=3\r\n");
    TFastIniFile ini(dir.File("t.ini"));

    ini.DeleteKey("Nope", "k"); // no section: nothing happens
    EXPECT_FALSE(ini.Modified());

    ini.DeleteKey("Two", "missing"); // section stays, but counts as a change
    EXPECT_TRUE(ini.Modified());
    EXPECT_TRUE(ini.SectionExists("Two"));

    ini.DeleteKey("two", "A"); // first match only
    // "A" matched the lowercase a=1, so the remaining A=2 now answers for "a".
    EXPECT_EQ(ini.ReadInteger("Two", "a", 0), 2);

    ini.DeleteKey("Only", "K"); // emptied section goes
    EXPECT_FALSE(ini.SectionExists("Only"));

    ini.AddSection("Empty");
    ini.DeleteKey("Empty", "missing"); // an empty section goes even when the key is missing
    EXPECT_FALSE(ini.SectionExists("Empty"));

    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[Two]\r\nA=2\r\nb=3\r\n");
}

TEST(IniEdit, DeleteSectionOfAMissingNameDoesNothing) {
    TempFolder dir;
    dir.Write("t.ini", "[S]\r\nk=1\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    ini.EraseSection("Missing");
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.SectionCount(), 1u);
    // EraseSection matches the name ignoring case.
    ini.EraseSection("s");
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.SectionCount(), 0u);
}

TEST(IniEdit, SectionLevelOperations) {
    TIniSection s("S");
    s.WriteString("a", "1");
    // Floats are written with six decimals, as the value 0.250000 shows.
    s.WriteFloat("f", 0.25);
    // AddParam appends without merging, so two "a" entries exist and lookups find the first.
    s.AddParam(std::make_unique<TIniParam>("a", "dup"));
    EXPECT_EQ(s.ParamCount(), 3u);
    EXPECT_EQ(s.ReadString("A", ""), "1");
    EXPECT_EQ(s.GetParam(2)->AsString(), "dup");
    // Indices run from 0 to ParamCount() - 1, and past the end gives null.
    EXPECT_EQ(s.GetParam(3), nullptr);
    // Null and a parameter that is not in the list are both ignored.
    s.DeleteParam(nullptr);
    TIniParam stranger("a", "x");
    s.DeleteParam(&stranger); // not in the list
    EXPECT_EQ(s.ParamCount(), 3u);
    s.DeleteParam(s.FindParam("a"));
    EXPECT_EQ(s.ReadString("a", ""), "dup");
    EXPECT_EQ(s.ReadString("f", ""), "0.250000");
}

namespace {

// Limits the size of files this process may write, so that writing a new file fails with EFBIG
// (also for root, who ignores folder permissions).
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so going over the limit makes the write fail with EFBIG instead of
    // ending the process. Only the soft limit is lowered, and Active records whether that worked.
    explicit FileSizeLimit(rlim_t bytes) {
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old_);
        rlimit lim = Old_;
        lim.rlim_cur = bytes;
        Active_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    // Restores the previous limit and signal handler on leaving scope, so later writes in the
    // process are not capped.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old_);
        std::signal(SIGXFSZ, OldHandler_);
    }
    bool Active() const { return Active_; }

private:
    rlimit Old_{};
    void (*OldHandler_)(int) = nullptr;
    bool Active_ = false;
};

} // namespace

TEST(IniEdit, FailedSaveLeavesTheOldFile) {
    TempFolder dir;
    const std::string old = "[Setup]\r\nOprosPeriod=5\r\n";
    dir.Write("Lift.ini", old);
    TFastIniFile ini(dir.File("Lift.ini"));
    ini.WriteString("Setup", "Big", std::string(4096, 'x'));
    bool saved = true;
    {
        // 64 bytes is far below the 4096-character value, so the new file cannot be written.
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        saved = ini.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(ini.Error());
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(dir.Read("Lift.ini"), old);
    // No temporary file is left beside it.
    int files = 0;
    // Only the original file may remain among the folder's regular files.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);

    // Error is never cleared, but a later save works.
    EXPECT_TRUE(ini.Save());
    EXPECT_TRUE(ini.Error());
    EXPECT_FALSE(ini.Modified());
    // The new key follows the existing one within its section.
    EXPECT_EQ(dir.Read("Lift.ini"), "[Setup]\r\nOprosPeriod=5\r\nBig=" + std::string(4096, 'x') + "\r\n");
}

TEST(IniEdit, OwnerOnlyFilesAreCreatedAndKeptPrivate) {
    TempFolder dir;
    auto modeOf = [&](const char* name) {
        return std::filesystem::status(dir.File(name)).permissions() & std::filesystem::perms::all;
    };
    {
        // With the third argument true, the file already has mode 0600 right after construction.
        TFastIniFile ini(dir.File("secret.ini"), false, true);
        EXPECT_EQ(modeOf("secret.ini"),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ini.WriteString("Z8SRV", "Password", "x");
    }
    EXPECT_EQ(modeOf("secret.ini"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A file brought in readable by everyone is made private on its next save.
    dir.Write("old.ini", "[A]\r\nk=1\r\n");
    // Mode 0744 makes the file readable by group and others before it is loaded.
    std::filesystem::permissions(dir.File("old.ini"), std::filesystem::perms::owner_all |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    TFastIniFile ini(dir.File("old.ini"), false, true);
    ini.WriteInteger("A", "k", 2);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(modeOf("old.ini"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
