// The map set file: its keys in file order, reading a run of [Map<n>] sections, and replacing writes.
#include "mainwindow/pages/map_set_file.h"
#include "platform/codec.h"
#include "platform/program_path.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The written bytes are converted with Cp1251ToUtf8 and compared whole. This fixes the section
// order: [Program], then one [Map<n>] per page numbered from 1, then [Setup]. It also fixes CRLF
// line ends and ProgEnable written as 1. One page name is absolute inside the temp folder and one
// is relative, and both are stored exactly as given.
TEST(MapSetFileTest, WritesItsKeysInOrderAndReadsThemBack) {
    TempFolder folder;
    TMapSet set;
    set.ProgramFileName = folder.File("Программы/Упр.prg");
    set.ProgEnable = true;
    set.Pages = {{folder.File("Этаж 1.lmp"), "Подвал"}, {"Этаж 2.lmp", "Крыша"}};
    set.MapCurrent = 1;
    ASSERT_TRUE(WriteMapSet(folder.File("Дом.lms"), set));
    EXPECT_EQ(Cp1251ToUtf8(folder.Read("Дом.lms")),
              "[Program]\r\nFileName=Программы/Упр.prg\r\nProgEnable=1\r\n"
              "[Map1]\r\nFileName=" +
                  folder.File("Этаж 1.lmp") +
                  "\r\nUserName=Подвал\r\n"
                  "[Map2]\r\nFileName=Этаж 2.lmp\r\nUserName=Крыша\r\n"
                  "[Setup]\r\nMapCurrent=1\r\n");

    // Reading back completes the round trip. Names and user names come back as UTF-8, so the
    // reader converts from Windows-1251.
    const auto back = ReadMapSet(folder.File("Дом.lms"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ProgramFileName, "Программы/Упр.prg");
    EXPECT_TRUE(back->ProgEnable);
    ASSERT_EQ(back->Pages.size(), 2u);
    EXPECT_EQ(back->Pages[0].FileName, folder.File("Этаж 1.lmp"));
    EXPECT_EQ(back->Pages[1].UserName, "Крыша");
    EXPECT_EQ(back->MapCurrent, 1);
}

// This file uses bare LF line ends, unlike what WriteMapSet produces, so the reader must accept
// both. Pages are gathered from [Map1] upward while the numbers run on: [Map1] and [Map2] give two
// pages, and [Map4] is dropped because [Map3] is absent.
TEST(MapSetFileTest, ReadsTheRunOfPagesAndDefaultsWhatIsMissing) {
    TempFolder folder;
    folder.Write("a.lms", Utf8ToCp1251("[Map1]\nFileName=1.lmp\nUserName=Один\n[Map2]\nFileName=2.lmp\n"
                                       "[Map4]\nFileName=4.lmp\n"));
    const auto set = ReadMapSet(folder.File("a.lms"));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->Pages.size(), 2u); // [Map4] follows a gap
    EXPECT_EQ(set->Pages[0].UserName, "Один");
    // A page without a UserName key reads back as an empty optional, not as an empty string.
    EXPECT_FALSE(set->Pages[1].UserName);
    // With no [Program] or [Setup] section, the program name is empty, ProgEnable is false and
    // MapCurrent is 0.
    EXPECT_EQ(set->ProgramFileName, "");
    EXPECT_FALSE(set->ProgEnable);
    EXPECT_EQ(set->MapCurrent, 0);

    // A file with a program section but no map sections still reads successfully, with an empty
    // page list.
    folder.Write("empty.lms", "[Program]\r\nFileName=x.prg\r\nProgEnable=0\r\n");
    EXPECT_TRUE(ReadMapSet(folder.File("empty.lms"))->Pages.empty());

    // A missing file and an empty path both give an empty result rather than a default set.
    EXPECT_FALSE(ReadMapSet(folder.File("нет.lms")));
    EXPECT_FALSE(folder.Exists("нет.lms")); // reading does not make the file
    EXPECT_FALSE(ReadMapSet(""));
}

// Three failures are tested: a target in a folder that does not exist, an empty path, and a
// blocked temporary file. In the last case a folder stands where "b.tmp" would go, so the write
// fails before "b.lms" is replaced and its text "old" survives.
TEST(MapSetFileTest, AFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    TMapSet set;
    set.Pages = {{"1.lmp", "Один"}};
    EXPECT_FALSE(WriteMapSet(folder.File("нет/a.lms"), set));
    EXPECT_FALSE(WriteMapSet("", set));
    folder.Write("b.lms", "old");
    folder.Write("b.tmp/x", ""); // the temporary file's place is taken by a folder
    EXPECT_FALSE(WriteMapSet(folder.File("b.lms"), set));
    EXPECT_EQ(folder.Read("b.lms"), "old");
}

// Each row holds one name that could not be read back unchanged: a line break that would split its
// key line, a character with no Windows-1251 form, or a trailing blank. Each such name must fail
// the whole save and leave the old file untouched, even though the first page is valid.
TEST(MapSetFileTest, ANameThatWouldNotReadBackAsItIsFailsTheSaveAndKeepsTheOldFile) {
    TempFolder folder;
    folder.Write("c.lms", "old");
    struct Row {
        const char* Case;
        std::string Page, Program;
    };
    const Row rows[] = {
        {"line feed", "Этаж\n2.lmp", ""},
        {"carriage return", "Этаж\r2.lmp", ""},
        {"CR LF", "Этаж 2.lmp\r\n", ""},
        {"no Windows-1251 form", "Этаж ☃.lmp", ""},
        {"Latin letter with accent outside the code page", "Étage 2.lmp", ""},
        {"trailing blank", "Этаж 2.lmp ", ""},
        {"program with no Windows-1251 form", "Этаж 2.lmp", "Упр ☃.prg"},
    };
    // Each case builds a fresh set, and the row's Case text is streamed into the failure message
    // to show which row broke.
    for (const Row& row : rows) {
        TMapSet set;
        set.ProgramFileName = row.Program;
        set.Pages = {{"Этаж 1.lmp", "Один"}, {row.Page, "Два"}};
        EXPECT_FALSE(WriteMapSet(folder.File("c.lms"), set)) << row.Case;
        EXPECT_EQ(folder.Read("c.lms"), "old") << row.Case;
    }

    // Names the file holds as they are: Cyrillic, the 1251 punctuation, an inner and a leading blank.
    TMapSet set;
    // These names use characters Windows-1251 does have (guillemets, the numero sign, the em dash)
    // and a leading blank, which the reader keeps. A page whose user name is std::nullopt still
    // saves.
    set.ProgramFileName = "Упр «1».prg";
    set.Pages = {{" Этаж №1 — левый.lmp", "Один"}, {"Этаж 2.lmp", std::nullopt}};
    ASSERT_TRUE(WriteMapSet(folder.File("c.lms"), set));
    const auto back = ReadMapSet(folder.File("c.lms"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ProgramFileName, set.ProgramFileName);
    ASSERT_EQ(back->Pages.size(), 2u);
    EXPECT_EQ(back->Pages[0].FileName, set.Pages[0].FileName);
    EXPECT_EQ(back->Pages[1].FileName, set.Pages[1].FileName);
}

// The expected result "prog/a.prg" from root + "prog/a.prg" shows that ProgramFolder() ends with a
// separator. Only a path strictly longer than the folder loses the prefix; the folder itself, an
// outside path, a bare name and an empty string come back unchanged.
TEST(MapSetFileTest, RelativePathDropsTheProgramFolder) {
    TempFolder folder;
    const std::string& root = ProgramFolder();
    EXPECT_EQ(MakeRelativePath(root + "prog/a.prg"), "prog/a.prg");
    EXPECT_EQ(MakeRelativePath(root), root); // not longer than the folder
    EXPECT_EQ(MakeRelativePath("/elsewhere/a.prg"), "/elsewhere/a.prg");
    EXPECT_EQ(MakeRelativePath("a.prg"), "a.prg");
    EXPECT_EQ(MakeRelativePath(""), "");
}

} // namespace
