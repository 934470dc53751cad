/*
 * Checks TMPFILE, which builds a name in the temporary folder from a source name plus the number
 * given as the test clock's second argument. It also checks that files under that name are
 * removed.
 */
#include "core/files/tmp_file.h"

#include "platform/clock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class TmpFileTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(EncodeDateTime(2024, 3, 1), 123456); }
    void TearDown() override { ResetTestClock(); }
    TempFolder Dir;
};

} // namespace

TEST_F(TmpFileTest, MakeNameBuildsFromTheSourceName) {
    struct Case {
        std::string Source, Expected;
    };
    // The stem stops at the first dot and only the last extension is kept. A long stem is cut to
    // 63 characters, counting characters and not bytes, so 60 letters plus four Cyrillic ones keep
    // three.
    const std::vector<Case> cases = {
        {"audioOut.wav", "audioOut123456.wav"},
        {"rec.part.raw", "rec123456.raw"},
        {"noext", "noext123456"},
        {std::string(70, 'a') + ".wav", std::string(63, 'a') + "123456.wav"},
        {std::string(60, 'a') + "бвгд.wav", std::string(60, 'a') + "бвг123456.wav"},
    };
    for (const Case& c : cases) {
        TMPFILE tmp;
        EXPECT_TRUE(tmp.Name.empty());
        tmp.MakeName(c.Source);
        EXPECT_EQ(tmp.Name, Dir.Path() + c.Expected) << c.Source;
    }
}

TEST_F(TmpFileTest, MakeNameDeletesAnOldFileAndTheHolderDeletesItsFile) {
    Dir.Write("audioOut123456.wav", "stale");
    {
        TMPFILE tmp;
        tmp.MakeName("audioOut.wav");
        // MakeName removes any file already at the new name.
        EXPECT_FALSE(Dir.Exists("audioOut123456.wav"));
        Dir.Write("audioOut123456.wav", "fresh");
    }
    // Leaving scope deletes the file under Name.
    EXPECT_FALSE(Dir.Exists("audioOut123456.wav"));
}

TEST_F(TmpFileTest, RenameFromMovesTheFile) {
    TMPFILE tmp;
    EXPECT_FALSE(tmp.RenameFrom("missing.wav"));

    Dir.Write("audioIn.wav", "samples");
    // Raising the clock by one changes the number to 123457.
    AdvanceTestClock(1);
    EXPECT_TRUE(tmp.RenameFrom("audioIn.wav"));
    EXPECT_EQ(tmp.Name, Dir.Path() + "audioIn123457.wav");
    EXPECT_FALSE(Dir.Exists("audioIn.wav"));
    EXPECT_EQ(Dir.Read("audioIn123457.wav"), "samples");
    tmp.Delete();
    EXPECT_FALSE(Dir.Exists("audioIn123457.wav"));
    // A second Delete, with the file already gone, is harmless.
    tmp.Delete();
}
