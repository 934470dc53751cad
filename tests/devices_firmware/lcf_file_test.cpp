// Controller settings files: the full and the short form, defaults of missing keys, the speed check byte.
#include "devices/firmware/lcf_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Register6 is left at its default, so this record also equals itself after a save and load. The
// file form has no Register6 key.
LCFDATA FullRecord() {
    LCFDATA r;
    r.Name = "Лифт на Ленина, 5";
    r.OhrMask = 249;
    r.ULine = 12;
    r.UseOPEN = 90;
    r.UseUKL = 18;
    r.EnableFaza = LCFDATA::On;
    r.EnableUKSL = LCFDATA::Off;
    r.EnableUB = LCFDATA::On;
    r.UBStop = LCFDATA::Off;
    r.PorogR0 = 240;
    r.PorogR4L = 71;
    r.PorogR4H = 54;
    r.PorogUB = 5;
    r.ANormMask = 3;
    r.ATimeMask = 4;
    r.ATime = 30;
    r.RazgonBS = 20;
    r.MinMS = 8;
    r.MaxMS = 62;
    r.MinBS = 18;
    r.MaxBS = 124;
    r.UkslKS = 212;
    r.PorogLK = {1, 2, 3, 4, 5, 6, 7};
    r.FullForm = 1;
    r.VersionKS = 120;
    r.VersionLK = 60;
    r.Floors = 9;
    return r;
}

class LcfFile : public ::testing::Test {
protected:
    // The line folder is made by the windows that save.
    void SetUp() override { ASSERT_TRUE(ForceDirectories(folder.File("LCF/Луч3"))); }

    std::string Path(const char* name = "LCF/Луч3/Адрес17.LCF") const { return folder.File(name); }
    // The file is in Windows-1251. Tests write and read it through UTF-8 so that their literals
    // stay UTF-8.
    void WriteText(const std::string& text) const {
        folder.Write("LCF/Луч3/Адрес17.LCF", Utf8ToCp1251(text));
    }
    std::string ReadText() const { return Cp1251ToUtf8(folder.Read("LCF/Луч3/Адрес17.LCF")); }

    TempFolder folder;
};

} // namespace

TEST_F(LcfFile, FullFormIsWrittenInItsKeyOrderAndReadBack) {
    // The old [Old] section must be gone after the save, so a save rewrites the whole file rather
    // than merging keys.
    WriteText("[Point]\r\nName=old\r\n[Old]\r\nKey=1\r\n");
    LCFDATA saved = FullRecord();
    saved.Register6 = 77; // kept in the record only
    ASSERT_TRUE(LcfSave(saved, Path()));
    // The keys come out in a fixed order, not in the order of the record's fields. Switches are
    // written as 1 or 0.
    EXPECT_EQ(ReadText(),
              "[Point]\r\nName=Лифт на Ленина, 5\r\n[Params]\r\nUBStop=0\r\nPorogR0=240\r\n"
              "PorogR4L=71\r\nPorogR4H=54\r\nPorogUB=5\r\nEnableFaza=1\r\nEnableUKSL=0\r\n"
              "EnableUB=1\r\nANormMask=3\r\nATimeMask=4\r\nATime=30\r\nULine=12\r\nOhrMask=249\r\n"
              "RazgonBS=20\r\nMinMS=8\r\nMaxMS=62\r\nMinBS=18\r\nMaxBS=124\r\nUkslKS=212\r\n"
              "UseOPEN=90\r\nUseUKL=18\r\nPorogLK0=1\r\nPorogLK1=2\r\nPorogLK2=3\r\nPorogLK3=4\r\n"
              "PorogLK4=5\r\nPorogLK5=6\r\nPorogLK6=7\r\nVersionKS=120\r\nVersionLK=60\r\n"
              "Floors=9\r\n");
    LCFDATA loaded;
    ASSERT_TRUE(LcfLoad(loaded, Path()));
    EXPECT_EQ(loaded, FullRecord()); // switches off come back as 255, register 6 as 0
}

TEST_F(LcfFile, ShortFormHoldsTheLinkControllerOnly) {
    ASSERT_TRUE(LcfSaveShort(FullRecord(), Path()));
    EXPECT_EQ(ReadText(), "[Point]\r\nName=Лифт на Ленина, 5\r\n[Params]\r\nULine=12\r\nOhrMask=249\r\n"
                          "UseOPEN=90\r\nUseUKL=18\r\n");
    LCFDATA loaded = FullRecord();
    // Loading into a filled record gives a default LCFDATA with the five short-form values.
    // Nothing from FullRecord survives the load.
    ASSERT_TRUE(LcfLoad(loaded, Path()));
    LCFDATA expected;
    expected.Name = "Лифт на Ленина, 5";
    expected.ULine = 12;
    expected.OhrMask = 249;
    expected.UseOPEN = 90;
    expected.UseUKL = 18;
    EXPECT_EQ(loaded, expected);
}

TEST_F(LcfFile, MissingKeysTakeTheirDefaults) {
    // Only two keys are present. Each check below shows the value a missing key takes, for example
    // 255 for UseOPEN and off for the switches.
    WriteText("[Point]\r\nName=x\r\n[Params]\r\nUBStop=1\r\nPorogR0=496\r\n");
    LCFDATA r;
    ASSERT_TRUE(LcfLoad(r, Path()));
    EXPECT_EQ(r.FullForm, 1);
    EXPECT_EQ(r.OhrMask, 248);
    EXPECT_EQ(r.ULine, 0);
    EXPECT_EQ(r.UseOPEN, 255);
    EXPECT_EQ(r.UseUKL, 255);
    EXPECT_EQ(r.UBStop, LCFDATA::On);
    EXPECT_EQ(r.PorogR0, 240); // 496 modulo 256
    EXPECT_EQ(r.PorogR4L, 71);
    EXPECT_EQ(r.PorogR4H, 54);
    EXPECT_EQ(r.PorogUB, 5);
    EXPECT_EQ(r.EnableFaza, LCFDATA::Off);
    EXPECT_EQ(r.EnableUKSL, LCFDATA::Off);
    EXPECT_EQ(r.EnableUB, LCFDATA::Off);
    EXPECT_EQ(r.RazgonBS, 20);
    EXPECT_EQ(r.MinMS, 8);
    EXPECT_EQ(r.MaxMS, 62);
    EXPECT_EQ(r.MinBS, 18);
    EXPECT_EQ(r.MaxBS, 124);
    EXPECT_EQ(r.UkslKS, 0);
    EXPECT_EQ(r.PorogLK, (std::array<std::uint8_t, 7>{}));
    EXPECT_EQ(r.Floors, 0);
}

TEST_F(LcfFile, SwitchesAreBoolsInTheFile) {
    LCFDATA r = FullRecord();
    // Only On ('Z', 90) is written as 1; every other byte is written as 0. On loading, 1 becomes
    // 90 and 0 becomes 255.
    r.EnableUB = LCFDATA::On;
    r.EnableFaza = 255;
    r.EnableUKSL = 1; // anything but 'Z' is off
    ASSERT_TRUE(LcfSave(r, Path()));
    const std::string text = ReadText();
    EXPECT_NE(text.find("EnableUB=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("EnableFaza=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("EnableUKSL=0\r\n"), std::string::npos);
    ASSERT_TRUE(LcfLoad(r, Path()));
    EXPECT_EQ(r.EnableUB, 90);
    EXPECT_EQ(r.EnableFaza, 255);
    EXPECT_EQ(r.EnableUKSL, 255);
}

TEST_F(LcfFile, NamesAreCutTo127Characters) {
    LCFDATA r;
    // The name has 140 characters, but in UTF-8 the 40 'Ж' take two bytes each. The cut counts
    // characters, so 100 'a' and 27 'Ж' remain.
    r.Name = std::string(100, 'a');
    for (int i = 0; i < 40; ++i)
        r.Name += "Ж";
    ASSERT_TRUE(LcfSaveShort(r, Path()));
    LCFDATA loaded;
    ASSERT_TRUE(LcfLoad(loaded, Path()));
    EXPECT_EQ(Utf8Length(loaded.Name), 127u);
    EXPECT_EQ(loaded.Name.substr(0, 100), std::string(100, 'a'));
}

TEST_F(LcfFile, MissingFileOrFolder) {
    LCFDATA r = FullRecord();
    EXPECT_FALSE(LcfLoad(r, Path()));
    // A failed load still clears the record to a default LCFDATA.
    EXPECT_EQ(r, LCFDATA{});
    EXPECT_FALSE(folder.Exists("LCF/Луч3/Адрес17.LCF")); // reading makes no file
    // Without its line folder the save says so.
    EXPECT_FALSE(LcfSave(FullRecord(), Path("LCF/Луч4/Адрес1.LCF")));
    EXPECT_FALSE(LcfSaveShort(FullRecord(), Path("LCF/Луч4/Адрес1.LCF")));
}

TEST(LcfFileNames, FilesFromAnotherInstallationAreFoundWhateverTheirCase) {
    TempFolder folder;
    folder.Write("lcf/луч3/адрес17.lcf", "[Point]\r\nName=a\r\n[Params]\r\nULine=7\r\n");
    LCFDATA r;
    // The path uses backslashes and a case that differs from the file on disk, yet the lowercase
    // file is still found.
    ASSERT_TRUE(LcfLoad(r, "LCF\\Луч3\\Адрес17.LCF"));
    EXPECT_EQ(r.ULine, 7);
}

TEST(LcfSpeedChecksum, FourBoundsAddUpToTheCheckByte) {
    struct Case {
        std::uint8_t minMS, maxMS, minBS, maxBS, ks;
        bool ok;
    } cases[] = {
        {8, 62, 18, 124, 0, false},      {8, 62, 18, 124, 212, true},
        {100, 100, 100, 100, 144, true}, // 400 modulo 256
        {0, 0, 0, 0, 0, false},          // MaxMS 0
        {8, 62, 18, 0, 88, false},       // MaxBS 0
    };
    for (const Case& c : cases) {
        LCFDATA r;
        r.MinMS = c.minMS;
        r.MaxMS = c.maxMS;
        r.MinBS = c.minBS;
        r.MaxBS = c.maxBS;
        r.UkslKS = c.ks;
        EXPECT_EQ(LcfSpeedChecksumOk(r), c.ok) << int(c.ks);
    }
}
