/*
 * Checks how program-relative names resolve: under the TempFolder's path, with backslashes turned
 * into slashes and matched against existing files without regard to letter case. Also checks which
 * names from outside are judged safe.
 */
#include "platform/program_path.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

TEST(ProgramPath, RelativeNamesGoUnderTheProgramFolder) {
    TempFolder dir;
    EXPECT_EQ(MakeProgramPath("Lift.ini"), dir.Path() + "Lift.ini");
    EXPECT_EQ(MakeProgramPath("Wave\\x.wav"), dir.Path() + "Wave/x.wav");
    // A path already under the folder, or any absolute path, comes back unchanged.
    EXPECT_EQ(MakeProgramPath(dir.Path() + "Lift.ini"), dir.Path() + "Lift.ini");
    EXPECT_EQ(MakeProgramPath("/etc/hostname"), "/etc/hostname");
}

TEST(ProgramPath, FilesFromAnOldInstallationAreFoundWhateverTheLetterCase) {
    TempFolder dir;
    dir.Write("WAVE/Лифт.WAV", "x");
    dir.Write("Lift.INI", "y");
    // Each part of the path is matched without regard to letter case, Cyrillic included, and the
    // spelling on disk is returned.
    EXPECT_EQ(MakeProgramPath("Wave\\лифт.wav"), dir.Path() + "WAVE/Лифт.WAV");
    EXPECT_EQ(MakeProgramPath("lift.ini"), dir.Path() + "Lift.INI");
    // A name that matches nothing stays as asked, so it can be created.
    EXPECT_EQ(MakeProgramPath("Wave\\new.wav"), dir.Path() + "Wave/new.wav");
}

TEST(ProgramPath, NamesFromOutsideStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool relative;
        bool file;
    };
    // Only a whole .. part counts, so a..b passes; a file name must also contain no separator.
    const Case cases[] = {
        {"a.txt", true, true},      {"Wave/a.wav", true, false}, {"Wave\\a.wav", true, false},
        {"../a.txt", false, false}, {"a/../../b", false, false}, {"/etc/passwd", false, false},
        {"C:\\x", false, false},    {"", false, false},          {"..", false, false},
        {"a..b", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeRelativePath(c.name), c.relative) << c.name;
        EXPECT_EQ(IsSafeFileName(c.name), c.file) << c.name;
    }
}
