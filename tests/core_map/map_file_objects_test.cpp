// OBJECT sections of every kind but the lift block: what is written, what reading makes of outside files.
#include "core/map/map_file.h"
#include "core/program/map_file_program.h"
#include "tests/core_map/map_file_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks each object kind other than the lift block: which keys the writer emits, how reading
// narrows, defaults or refuses outside values, and how SAVELOADFILE numbers sections and replaces,
// keeps or removes the page file. Sections come from the fixture's NewRecord, WrittenSection,
// ReadSection and RoundTrip. HasLine and HasKey put a newline before the section, so the first
// line matches like any other. HasLine needs the closing newline, so a multi-line text matches
// only as whole lines and "SubName=" matches only an empty value.
bool HasLine(const std::string& section, std::string_view line) {
    return ("\n" + section).find("\n" + std::string(line) + "\n") != std::string::npos;
}

// Matches the key with any value, by searching for the key and "=" at a line start.
bool HasKey(const std::string& section, std::string_view key) {
    return ("\n" + section).find("\n" + std::string(key) + "=") != std::string::npos;
}

} // namespace

TEST_F(MapFileTest, TemplateBlanksAreStoredAsUnderscores) {
    // Kinds 3 and 10 both carry a template, and both are checked the same way.
    for (const std::uint8_t kind : {3, 10}) {
        auto record = NewRecord(kind);
        record->SetTemplate("T = %d гр");
        const std::string section = WrittenSection(*record);
        // Blanks are stored as underscores and turned back into blanks on reading.
        EXPECT_TRUE(HasLine(section, "Template=T_=_%d_гр")) << section;
        EXPECT_EQ(ReadSection(section)->GetTemplate(), "T = %d гр");

        // An underscore of the template itself comes back as a blank.
        record->SetTemplate("a_b");
        // A real underscore cannot be told from a stored blank, so it comes back as one.
        EXPECT_EQ(RoundTrip(*record)->GetTemplate(), "a b");
    }
    // 63 characters are kept, then the underscores turn into blanks.
    const std::string longTemplate = std::string(62, 'x') + "__";
    // 62 x plus two underscores is 64 characters; 63 are kept, 62 x and one underscore, which then
    // reads as a blank.
    EXPECT_EQ(ReadSection("Type=3\nTemplate=" + longTemplate)->GetTemplate(), std::string(62, 'x') + " ");
}

TEST_F(MapFileTest, NetworkDevicePeriodAndTimeOutDefault) {
    for (const std::string kind : {"17", "18"}) {
        // Missing keys take 5000 and 2000.
        auto missing = ReadSection("Type=" + kind + "\nIP=10.1.1.1");
        EXPECT_EQ(missing->KindArea.Period, 5000);
        EXPECT_EQ(missing->KindArea.TimeOut, 2000);
        EXPECT_EQ(missing->KindArea.GetIP(), "10.1.1.1");

        // Zero counts as missing and takes the same defaults.
        auto zero = ReadSection("Type=" + kind + "\nPeriod=0\nTimeOut=0");
        EXPECT_EQ(zero->KindArea.Period, 5000);
        EXPECT_EQ(zero->KindArea.TimeOut, 2000);

        // Any other value, negative included, is kept as given.
        auto given = ReadSection("Type=" + kind + "\nPeriod=-1\nTimeOut=1");
        EXPECT_EQ(given->KindArea.Period, -1);
        EXPECT_EQ(given->KindArea.TimeOut, 1);
    }
    // The address keeps 31 characters.
    EXPECT_EQ(ReadSection("Type=17\nIP=" + std::string(40, '1'))->KindArea.GetIP(), std::string(31, '1'));
}

TEST_F(MapFileTest, TypeAboveByteRangeRefusesTheSection) {
    struct Row {
        std::string Type;
        bool Made;
        std::uint8_t Kind;
    };
    // 300, 256 and -1 refuse the section; 65541 is 65536 + 5 and is accepted as 5, so the range
    // check sees the value after it wraps to 16 bits; empty or non-numeric text gives 0, and a
    // leading blank is skipped.
    const Row rows[] = {
        {"300", false, 0},  {"256", false, 0}, {"-1", false, 0}, {"255", true, 255},
        {"65541", true, 5}, {"", true, 0},     {"abc", true, 0}, {" 7", true, 7},
    };
    for (const Row& row : rows) {
        auto record = ReadSection("Name=x\nType=" + row.Type);
        // A null record means the section was refused.
        EXPECT_EQ(record != nullptr, row.Made) << row.Type;
        if (record) {
            EXPECT_EQ(record->Type, row.Kind) << row.Type;
        }
    }
    // A section without Type is a lift block.
    EXPECT_EQ(ReadSection("Name=x")->Type, 0);
}

TEST_F(MapFileTest, NumbersAreNarrowedToTheirField) {
    // Each value wraps to its field: Luch -1 is 255, Adr 300 - 256 = 44, PulseWidth keeps leading
    // digits, Displacement 200 - 256 = -56, Top without digits is 0, A3 -1 is 65535, A4 65537 -
    // 65536 = 1, Sound 2 is 1.
    auto record = ReadSection("Type=6\nLuch=-1\nAdr=300\nPulseWidth=12abc\nDisplacement=200\nTop=abc\n"
                              "Left=-2147483648\nAttrib=4294967295\nA3=-1\nA4=65537\nSound=2");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Luch, 255);
    EXPECT_EQ(record->Adr, 44);
    EXPECT_EQ(record->PulseWidth, 12);
    EXPECT_EQ(record->Displacement, -56);
    EXPECT_EQ(record->Top, 0);
    EXPECT_EQ(record->Left, -2147483648);
    EXPECT_EQ(record->Attrib, 0xFFFFFFFFu);
    EXPECT_EQ(record->A3, 65535);
    EXPECT_EQ(record->A4, 1);
    EXPECT_EQ(record->Sound, 1);
}

TEST_F(MapFileTest, FloatKeyReadsLikeTheEngine) {
    // A non-number gives 0, and a value beyond float range gives infinity of the same sign.
    EXPECT_FLOAT_EQ(ReadSection("Type=10\nK=-2.25")->KindArea.K, -2.25f);
    EXPECT_EQ(ReadSection("Type=10\nK=abc")->KindArea.K, 0.0f);
    EXPECT_TRUE(std::isinf(ReadSection("Type=10\nK=1e300")->KindArea.K.load()));
    EXPECT_TRUE(std::isinf(ReadSection("Type=10\nK=-1e999")->KindArea.K.load()));

    auto record = NewRecord(10);
    record->KindArea.K = 0.1f;
    // The writer uses six decimals.
    EXPECT_TRUE(HasLine(WrittenSection(*record), "K=0.100000"));
}

TEST_F(MapFileTest, AutoOffIsWrittenOnlyWhenSet) {
    auto record = NewRecord(11);
    const std::string section = WrittenSection(*record);
    // A zero AutoOff is left out and reads back as 0.
    EXPECT_FALSE(HasKey(section, "AutoOff"));
    EXPECT_EQ(ReadSection(section)->KindArea.AutoOff, 0);

    record->KindArea.AutoOff = 7;
    EXPECT_TRUE(HasLine(WrittenSection(*record), "AutoOff=7"));
    EXPECT_EQ(RoundTrip(*record)->KindArea.AutoOff, 7);
}

TEST_F(MapFileTest, SubNameIsWrittenForItsKindsAndReadForAll) {
    // Only these kinds write SubName; all 24 kinds are checked.
    const std::uint8_t withSubName[] = {0, 1, 2, 5, 9, 10, 11, 12, 14, 16, 17, 18, 21};
    for (std::uint8_t kind = 0; kind < 24; ++kind) {
        const bool expected =
            std::find(std::begin(withSubName), std::end(withSubName), kind) != std::end(withSubName);
        // A new record has an empty name, so the written line is exactly "SubName=".
        EXPECT_EQ(HasLine(WrittenSection(*NewRecord(kind)), "SubName="), expected) << int(kind);
    }
    // An empty name reads back empty; a kind that never writes the key still reads it.
    EXPECT_EQ(RoundTrip(*NewRecord(2))->GetSubName(), "");
    EXPECT_EQ(ReadSection("Type=6\nSubName=Подвал")->GetSubName(), "Подвал");
    // Reading keeps 63 of 70 characters.
    EXPECT_EQ(ReadSection("Type=6\nSubName=" + std::string(70, 'z'))->GetSubName(), std::string(63, 'z'));
}

TEST_F(MapFileTest, OwnPictureListAsksTheHostAgain) {
    // The host records each request as the name, "|" and the list file.
    RecordingHost host;
    auto record = NewRecord(15, "Картинка");
    const std::string section = WrittenSection(*record);
    // An empty list file is not written.
    EXPECT_FALSE(HasKey(section, "ImageListFile"));
    ReadSection(section, &host);
    // Reading asks the host once, with the name and no file.
    EXPECT_EQ(host.Calls, std::vector<std::string>{"Картинка|"});

    host.Calls.clear();
    ReadSection(section + "ImageListFile=\n", &host);
    // An empty value behaves like the missing key.
    EXPECT_EQ(host.Calls, std::vector<std::string>{"Картинка|"});

    host.Calls.clear();
    record->SetImageListFile("Images\\Свои.iml");
    auto read = ReadSection(WrittenSection(*record), &host);
    EXPECT_EQ(read->GetImageListFile(), "Images\\Свои.iml");
    // With a file set, the host is asked twice: first without the file, then with it.
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"Картинка|", "Картинка|Images\\Свои.iml"}));

    // Without a host the record is made all the same.
    EXPECT_TRUE(ReadSection(section));
}

TEST_F(MapFileTest, ControlPanelEntries) {
    auto record = NewRecord(23);
    LCZENTRY entry;
    entry.Name = "Охрана";
    entry.Mode = 1;
    entry.Num = 2;
    entry.Sound = 3;
    entry.SoundLen = 4;
    record->KindArea.Lcz.SetEntry(5, entry);
    const std::string section = WrittenSection(*record);
    // All seven entries are written, set or not, each with five keys.
    for (int i = 0; i < 7; ++i)
        for (const char* key : {"Name", "Mode", "Num", "Sound", "SoundLen"})
            EXPECT_TRUE(HasKey(section, key + std::to_string(i))) << key << i;
    EXPECT_TRUE(HasLine(section, "Name5=Охрана\nMode5=1\nNum5=2\nSound5=3\nSoundLen5=4"));
    auto read = ReadSection(section);
    ASSERT_TRUE(read->KindArea.Lcz.GetEntry(5, entry));
    EXPECT_EQ(entry.Name, "Охрана");
    EXPECT_EQ(entry.SoundLen, 4);

    // Without its keys: seven unnamed entries, all values 0, and the entries wait to be bound.
    auto bare = ReadSection("Type=23");
    // A section without entry keys leaves BindPending at 1.
    EXPECT_EQ(bare->KindArea.Lcz.BindPending, 1);
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(bare->KindArea.Lcz.GetEntry(i, entry));
        EXPECT_EQ(entry.Name, "");
        EXPECT_EQ(entry.Mode + entry.Num + entry.Sound + entry.SoundLen, 0);
    }
}

TEST_F(MapFileTest, ShownBitForKindsAlwaysShown) {
    // Kinds 1 and 200 get 0x40000000 added to their bits, with 5 kept alongside; kind 6 gets
    // nothing.
    EXPECT_EQ(ReadSection("Type=1\nAttrib=0")->Attrib, 0x40000000u);
    EXPECT_EQ(ReadSection("Type=6\nAttrib=0")->Attrib, 0u);
    EXPECT_EQ(ReadSection("Type=200\nAttrib=5")->Attrib, 0x40000005u);
}

TEST_F(MapFileTest, OwnedTextsFollowTheirKeys) {
    // An empty Tag gives no text, and VideoTag keeps all 300 characters.
    auto record = ReadSection("Type=6\nClickProgName=a.bas\nTag=\nVideoTag=" + std::string(300, 'v'));
    EXPECT_EQ(record->GetClickProgName(), "a.bas");
    EXPECT_FALSE(record->GetTag());
    EXPECT_EQ(record->GetVideoTag(), std::string(300, 'v'));

    const std::string section = WrittenSection(*record);
    EXPECT_TRUE(HasLine(section, "ClickProgName=a.bas"));
    // A text that is absent is not written.
    EXPECT_FALSE(HasKey(section, "Tag"));
    EXPECT_FALSE(ReadSection("Type=6")->GetClickProgName());
}

TEST_F(MapFileTest, StateTextsOnlyForTheirKinds) {
    for (std::uint8_t kind = 1; kind < 24; ++kind) {
        auto record = NewRecord(kind);
        record->SetTextNorma("Норма");
        // Only these seven kinds write TextNorma.
        const bool expected =
            kind == 2 || kind == 9 || kind == 11 || kind == 16 || kind == 17 || kind == 18 || kind == 21;
        EXPECT_EQ(HasLine(WrittenSection(*record), "TextNorma=Норма"), expected) << int(kind);
        // The other kinds drop the text on writing, so it reads back empty.
        EXPECT_EQ(RoundTrip(*record)->GetTextNorma(), expected ? "Норма" : "") << int(kind);
    }
}

TEST_F(MapFileTest, UnknownKindKeepsItsGeneralKeys) {
    auto record = ReadSection("Name=Нечто\nType=200\nLeft=5\nTop=6\nProgName=P\nA3=3");
    ASSERT_TRUE(record);
    const std::string section = WrittenSection(*record);
    // An unknown kind writes only the general keys, with its own TextType, and 1073741824 is the
    // 0x40000000 that reading added.
    EXPECT_EQ(section, "TextType=Неизвестное оборудование\nName=Нечто\nType=200\nTop=6\nLeft=5\n"
                       "Attrib=1073741824\nSound=0\nVoiceFile=\nDisplacement=0\nProgName=P\nDisplacementY=0\n"
                       "A3=3\nA4=0\n");
}

TEST_F(MapFileTest, OriginIsTakenOffThePosition) {
    auto record = NewRecord(6);
    record->SetPosition(130, 70);
    // The origin is taken off the position: 130 - 100 gives Left=30 and 70 - 50 gives Top=20.
    const std::string section = WrittenSection(*record, 100, 50);
    EXPECT_TRUE(HasLine(section, "Top=20\nLeft=30"));
    // Far apart values wrap instead of overflowing.
    record->SetPosition(-2147483647 - 1, 0);
    // INT_MIN - 1 wraps to 2147483647.
    EXPECT_TRUE(HasLine(WrittenSection(*record, 1, 0), "Left=2147483647"));
}

TEST_F(MapFileTest, SectionsAreNumberedOnFromTheRunningNumber) {
    {
        // The file is written when the object leaves this scope, so the text is read after the
        // block.
        SAVELOADFILE file(Folder.File("page.lmp"), SAVELOADFILE::ModeWrite);
        file.WriteMapPicture("");
        file.WriteProgram("", false);
        file.WriteObject(*NewRecord(6, "a"), 0, 0);
        file.WriteObject(*NewRecord(7, "b"), 0, 0);
        // Each written object adds one to SectionNumber, so two objects leave it at 2.
        EXPECT_EQ(file.SectionNumber, 2);
        file.SectionNumber = 5; // sections of other element kinds took 2 to 4
        file.WriteObject(*NewRecord(8, "c"), 0, 0);
        EXPECT_EQ(file.SectionNumber, 6);
    }
    const std::string text = ReadText("page.lmp");
    // 52 characters cover the Setup block, the blank line and "[OBJECT0]".
    EXPECT_EQ(text.substr(0, 52), "[Setup]\nMapPicture=\nProgram=\nProgEnable=0\n\n[OBJECT0]");
    EXPECT_NE(text.find("\n\n[OBJECT1]\nTextType=Блок информационно-управляющий\nName=b\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n\n[OBJECT5]\n"), std::string::npos);
    // The file ends with one newline, not a blank line.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.substr(text.size() - 2), "\n\n");
}

TEST_F(MapFileTest, MissingFileReadsEmptyAndClearsProgEnable) {
    // Setting ProgEnable first makes the clearing visible.
    ProgEnable = true;
    SAVELOADFILE file(Folder.File("none.lmp"), SAVELOADFILE::ModeRead);
    EXPECT_EQ(file.ReadMapPicture(), "");
    EXPECT_EQ(file.ReadProgram(), "");
    EXPECT_FALSE(ProgEnable);
    // A missing file holds no sections, and closing it reports success.
    EXPECT_FALSE(file.Ini().SectionExists("OBJECT0"));
    EXPECT_TRUE(file.Close());
}

TEST_F(MapFileTest, WritingKeepsTheOldFileUntilTheNewOneIsWhole) {
    Folder.Write("page.lmp", "[Setup]\r\nMapPicture=old.bmp\r\n");
    {
        SAVELOADFILE file(Folder.File("page.lmp"), SAVELOADFILE::ModeWrite);
        file.WriteMapPicture("new.bmp");
        // While the object is open, the old bytes are still on disk.
        EXPECT_EQ(Folder.Read("page.lmp"), "[Setup]\r\nMapPicture=old.bmp\r\n");
    }
    EXPECT_EQ(Folder.Read("page.lmp"), "[Setup]\r\nMapPicture=new.bmp\r\n");

    // A page written with nothing in it leaves no file, as when the old one was deleted first.
    SAVELOADFILE empty(Folder.File("page.lmp"), SAVELOADFILE::ModeWrite);
    // Closing a page with nothing written removes the existing file.
    EXPECT_TRUE(empty.Close());
    EXPECT_FALSE(Folder.Exists("page.lmp"));

    // A file that cannot be written is reported.
    SAVELOADFILE nowhere(Folder.File("no/such/folder/page.lmp"), SAVELOADFILE::ModeWrite);
    nowhere.WriteMapPicture("x.bmp");
    // The first Close reports the failed write; a second Close returns true.
    EXPECT_FALSE(nowhere.Close());
    EXPECT_TRUE(nowhere.Close());
}

TEST_F(MapFileTest, ReadingDoesNotRewriteTheFile) {
    const std::string bytes = "[OBJECT0]\nType=6\nName=x\n";
    Folder.Write("page.lmp", bytes);
    {
        SAVELOADFILE file(Folder.File("page.lmp"), SAVELOADFILE::ModeRead);
        // ReadObject reads the section named in CurrentSection, so it is set first.
        file.Ini().CurrentSection = "OBJECT0";
        EXPECT_TRUE(file.ReadObject());
    }
    // Reading leaves the bytes untouched.
    EXPECT_EQ(Folder.Read("page.lmp"), bytes);
}
