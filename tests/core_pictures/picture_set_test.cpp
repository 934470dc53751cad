/*
 * Tests the picture-set code. It covers the table of picture kinds with their state names and
 * export names, and the mapping of picture names to files under the program folder. It covers
 * reading and writing set files, which are ini files with Image keys in a PictureList section and
 * a Type key in an Info section. It also covers scanning folders for the sets of a kind and the
 * helpers that move a picture within a set. File tests run in a TempFolder, which relative names
 * resolve against as the program folder. Writes must either fully replace the file or leave it
 * untouched.
 */
#include "core/ini/fast_ini_file.h"
#include "core/pictures/picture_kinds.h"
#include "core/pictures/picture_set_edit.h"
#include "core/pictures/picture_set_file.h"
#include "core/pictures/picture_set_scan.h"
#include "platform/program_path.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Builds n names from the prefix and a counter: Names(2) gives "Bmp\\p0.bmp" and "Bmp\\p1.bmp".
std::vector<std::string> Names(int n, const std::string& prefix = "Bmp\\p") {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(prefix + std::to_string(i) + ".bmp");
    return names;
}

} // namespace

TEST(PictureKinds, TableRowsAndLookups) {
    const auto& table = PictureKindTable();
    ASSERT_FALSE(table.empty());
    // The last row has kind 255 and is left out of the loop by i + 1 < size; the cases below show
    // lookups never return it.
    EXPECT_EQ(table.back().Kind, 255);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        SCOPED_TRACE(table[i].Kind);
        EXPECT_EQ(table[i].Count, static_cast<int>(table[i].Names.size()));
        // FindPictureKind returns the row's index in the table, so the table and the lookup must
        // keep the same order.
        EXPECT_EQ(FindPictureKind(table[i].Kind), static_cast<int>(i));
    }
    struct Case {
        int Kind;
        int Count; // 0: no row
        const char* Title;
        const char* Last;
    };
    // Kinds 15 and 24 have no row although their neighbours do. The last row's kind 255 and kind
    // -1 are not found either; for these PictureKindRow gives nullptr and FindPictureKind gives
    // -1.
    const Case cases[] = {
        {0, 28, " (ЖРН-Л или ЖРН)", "Блок ЖРН"},
        {2, 4, " (охранный шлейф)", "Состояние неизвестно"},
        {13, 4, " (Блок ЗУЛ)", "Состояние неизвестно"},
        {14, 10, " (ЩЛН-РЦ)", "Есть вызов, сдернут рычаг"},
        {18, 4, " (Блок ФЩТ-Еthernet)", "Состояние неизвестно"},
        {20, 6, " (Управление ЧЭМ)", "Ошибка в подключении"},
        {23, 4, " (Блок Пульта Управления)", "Состояние неизвестно"},
        {15, 0, "", ""},
        {24, 0, "", ""},
        {255, 0, "", ""},
        {-1, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        const TPictureKindRow* row = PictureKindRow(c.Kind);
        if (c.Count == 0) {
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(FindPictureKind(c.Kind), -1);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Count, c.Count);
        EXPECT_STREQ(row->Title, c.Title);
        // Each row's last state name is checked, so adding or removing a name at the end of a row
        // changes both Count and this check.
        EXPECT_STREQ(row->Names.back(), c.Last);
    }
    // The comparison is byte for byte, so the expected text must match the table's characters
    // exactly.
    EXPECT_STREQ(PictureKindRow(14)->Names[6], "Cдернут рычаг");
}

TEST(PictureKinds, ExportNames) {
    // Export names are indexed by kind 0 to 23; kind 24 and -1 give an empty string.
    const char* expected[] = {"Lift", "Temp",   "Ohr",        "Param",   "QEM",    "CLY",
                              "Wlv",  "QemZul", "Fqt",        "Ind",     "AParam", "Tumbler",
                              "Zxrl", "Jq1",    "Qln",        "Pict",    "Smoke",  "Network",
                              "Fqte", "Fqts",   "TumblerQem", "Tmzorva", "Ynt",    "Lcz"};
    for (int kind = 0; kind < 24; ++kind)
        EXPECT_EQ(PictureExportName(kind), expected[kind]);
    EXPECT_EQ(PictureExportName(24), "");
    EXPECT_EQ(PictureExportName(-1), "");

    // PictureExportBase prefixes "Bmp\\". It returns an empty string for an empty name, for dot
    // names, for a separator of either kind and for an absolute path.
    EXPECT_EQ(PictureExportBase("Ohr"), "Bmp\\Ohr");
    EXPECT_EQ(PictureExportBase("Лифт 2"), "Bmp\\Лифт 2");
    for (const char* refused : {"", "..", "../Ohr", "a/b", "a\\b", "/tmp/x", "."})
        EXPECT_EQ(PictureExportBase(refused), "") << refused;
    // The file name is the base, an underscore, the index and ".bmp": index 3 gives
    // "Bmp\\Ohr_3.bmp".
    EXPECT_EQ(PictureExportFile("Bmp\\Ohr", 3), "Bmp\\Ohr_3.bmp");
}

TEST(PictureSetFile, NamesStayInsideTheProgramFolder) {
    TempFolder folder;
    folder.Write("Bmp/a.bmp", "x");
    struct Case {
        std::string Name;
        std::string Path; // empty: refused
    };
    // Either separator works. Letter case of the folder and file is matched against what exists.
    // An absolute path inside the folder is accepted, and a file not yet present still maps under
    // the folder. Dot-dot escapes, outside absolute paths, drive paths and the folder itself give
    // an empty path.
    const Case cases[] = {
        {"Bmp\\a.bmp", folder.File("Bmp/a.bmp")},
        {"bmp/A.BMP", folder.File("Bmp/a.bmp")}, // letter case of files brought from elsewhere
        {folder.File("Bmp/a.bmp"), folder.File("Bmp/a.bmp")},
        {"Bmp\\new.bmp", folder.File("Bmp/new.bmp")},
        {"", ""},
        {"..\\a.bmp", ""},
        {"Bmp\\..\\..\\a.bmp", ""},
        {"/etc/passwd", ""},
        {"C:\\Kavlo\\Bmp\\a.bmp", ""},
        {folder.File("../x/a.bmp"), ""},
        {folder.Path(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PictureFilePath(c.Name), c.Path);
    }
    // Only files count as existing: the folder Bmp and the missing new.bmp give false.
    EXPECT_TRUE(PictureFileExists("Bmp\\a.bmp"));
    EXPECT_FALSE(PictureFileExists("Bmp"));
    EXPECT_FALSE(PictureFileExists("Bmp\\new.bmp"));

    // A path inside the folder comes back as a relative name with backslashes; a path outside is
    // returned unchanged.
    EXPECT_EQ(PictureFileName(folder.File("Bmp/a.bmp")), "Bmp\\a.bmp");
    EXPECT_EQ(PictureFileName("Bmp/a.bmp"), "Bmp\\a.bmp");
    EXPECT_EQ(PictureFileName("/opt/sets/a.bmp"), "/opt/sets/a.bmp");
}

TEST(PictureSetFile, ReadKeysWithoutChangingTheFile) {
    TempFolder folder;
    const TPictureSetKeys missing = ReadPictureSet("none.iml");
    EXPECT_FALSE(missing.Read);
    EXPECT_FALSE(folder.Exists("none.iml")); // reading never makes the file
    EXPECT_FALSE(ReadPictureSet("").Read);

    // Image1 is present but empty, Image2 is missing and Image3 comes after that gap. With no Info
    // section the type defaults to 239, and Transparent is left unset.
    const std::string text = "[PictureList]\nImage0=Bmp\\a.bmp\nImage1=\nImage3=Bmp\\d.bmp\n";
    folder.Write("set.iml", text);
    const TPictureSetKeys keys = ReadPictureSet("set.iml");
    ASSERT_TRUE(keys.Read);
    EXPECT_FALSE(keys.Transparent.has_value());
    EXPECT_TRUE(keys.TransparentOr(true));
    EXPECT_FALSE(keys.TransparentOr(false));
    EXPECT_EQ(keys.Type, 239);
    // LeadingImages stops at the first missing key, so Image3 is left out and the empty Image1 is
    // kept as "".
    EXPECT_EQ(keys.LeadingImages(), (std::vector<std::string>{"Bmp\\a.bmp", ""}));
    EXPECT_FALSE(keys.Images[2].has_value());
    EXPECT_EQ(keys.Images[3], "Bmp\\d.bmp");
    // The file's text must be byte for byte the same after reading.
    EXPECT_EQ(folder.Read("set.iml"), text);

    folder.Write("typed.iml", "[PictureList]\r\nTransparent=0\r\n[Info]\r\nType=14\r\n");
    const TPictureSetKeys typed = ReadPictureSet(folder.File("typed.iml"));
    // The file uses CRLF line ends and is given by an absolute path; Transparent=0 reads as false.
    // The list is empty because Image0 is missing.
    EXPECT_EQ(typed.Transparent, false);
    EXPECT_EQ(typed.Type, 14);
    EXPECT_TRUE(typed.LeadingImages().empty());
}

TEST(PictureSetFile, SavingFewerPicturesLeavesExactlyThatManyKeys) {
    TempFolder folder;
    std::vector<std::string> names = Names(10);
    // The first save writes ten names with type 2. The second saves nine, with no type, after p3
    // is removed, so Image3 now holds p4.
    ASSERT_TRUE(WritePictureSet("set.iml", true, names, 2));
    names.erase(names.begin() + 3);
    ASSERT_TRUE(WritePictureSet("set.iml", false, names));

    TFastIniFile ini(folder.File("set.iml"));
    const TIniSection* section = ini.FindSection("PictureList");
    ASSERT_NE(section, nullptr);
    int imageKeys = 0;
    for (std::size_t i = 0; i < section->ParamCount(); ++i)
        if (const_cast<TIniSection*>(section)->GetParam(i)->GetName()->rfind("Image", 0) == 0)
            ++imageKeys;
    EXPECT_EQ(imageKeys, 9);
    EXPECT_EQ(ini.ReadString("PictureList", "Image3", ""), "Bmp\\p4.bmp");
    EXPECT_EQ(ini.ReadString("PictureList", "Image8", ""), "Bmp\\p9.bmp");
    // Image9 from the longer first save must be removed, not left over, or a reader would see a
    // tenth picture.
    EXPECT_FALSE(ini.ValueExists("PictureList", "Image9"));
    EXPECT_FALSE(ini.ReadBool("PictureList", "Transparent", true));
    EXPECT_EQ(ini.ReadInteger("Info", "Type", 239), 2); // kept: the editor writes no type
}

TEST(PictureSetFile, FailedWriteKeepsTheOldFile) {
    TempFolder folder;
    ASSERT_TRUE(WritePictureSet("set.iml", true, Names(3), 5));
    const std::string before = folder.Read("set.iml");
    // The temporary file's place is taken by a folder that cannot be removed.
    folder.Write("set.tmp/blocker", "x");
    // The save fails and set.iml keeps its earlier text, so the old file is only replaced once the
    // new one is fully written.
    EXPECT_FALSE(WritePictureSet("set.iml", false, Names(1)));
    EXPECT_EQ(folder.Read("set.iml"), before);

    // A new file in a missing folder: nothing is made.
    EXPECT_FALSE(WritePictureSet("nowhere/set.iml", true, Names(1)));
    EXPECT_FALSE(folder.Exists("nowhere"));
    // An empty file name is refused.
    EXPECT_FALSE(WritePictureSet("", true, Names(1)));
    // A new file whose save fails leaves no empty file behind.
    folder.Write("new.tmp/blocker", "x");
    EXPECT_FALSE(WritePictureSet("new.iml", true, Names(1)));
    // The failed save of a file that did not exist leaves no file of that name behind.
    EXPECT_FALSE(folder.Exists("new.iml"));

    // A name the file's Windows-1251 text cannot hold would come back as another file's name ("?").
    std::vector<std::string> names = Names(3);
    names[1] = "Bmp\Қазақ.bmp";
    // The unencodable name is refused for an existing file, which keeps its text. For a new file,
    // nothing is created.
    EXPECT_FALSE(WritePictureSet("set.iml", true, names, 5));
    EXPECT_EQ(folder.Read("set.iml"), before);
    EXPECT_FALSE(WritePictureSet("other.iml", true, names, 5));
    EXPECT_FALSE(folder.Exists("other.iml"));
    // Cyrillic, Latin and the signs of that code page are kept as they are.
    names[1] = "Bmp\Лифт «№1» – ёж.bmp";
    ASSERT_TRUE(WritePictureSet("other.iml", true, names, 5));
    // Reading the saved file back gives the same UTF-8 names, so the code page round-trips these
    // characters.
    EXPECT_EQ(ReadPictureSet("other.iml").LeadingImages(), names);
}

TEST(PictureSetScan, ListsTheSetsMadeForTheKind) {
    TempFolder folder;
    folder.Write("Bmp/a.bmp", "x");
    const std::string extra = folder.File("extra/");
    folder.Write("extra/far.iml", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n");
    folder.Write("b.iml", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n");
    folder.Write("a.IML", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=14\r\n");
    folder.Write("Bmp/Ohr.iml", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n");
    folder.Write("Bmp/untyped.iml", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n");
    folder.Write("Bmp/nopicture.iml", "[PictureList]\r\nImage0=Bmp\\gone.bmp\r\n[Info]\r\nType=2\r\n");
    folder.Write("Bmp/outside.iml", "[PictureList]\r\nImage0=..\\h27p\\Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n");
    folder.Write("Bmp/notaset.txt", "[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n");
    ::mkdir(folder.File("Bmp/folder.iml").c_str(), 0755);

    // Found are only sets whose Type matches, whose pictures exist inside the folder and whose
    // name ends in .iml in any letter case. So nopicture, outside, the .txt file and the folder
    // named folder.iml are left out. The extra folder is searched only when it is given.
    EXPECT_EQ(FindPictureSets(2, false, ""),
              (std::vector<std::string>{folder.File("b.iml"), folder.File("Bmp/Ohr.iml")}));
    EXPECT_EQ(FindPictureSets(2, false, extra),
              (std::vector<std::string>{folder.File("b.iml"), folder.File("Bmp/Ohr.iml"),
                                        folder.File("extra/far.iml")}));
    // A missing extra folder is not an error; the program folder's two sets are still listed.
    EXPECT_EQ(FindPictureSets(2, false, folder.File("missing/")).size(), 2u);
    EXPECT_EQ(FindPictureSets(14, false, ""), (std::vector<std::string>{folder.File("a.IML")}));
    // The set without a type only with every set shown.
    EXPECT_EQ(FindPictureSets(239, false, "").size(), 1u);
    // With the second argument true, kind 5 still lists every valid set in the program folder and
    // Bmp, including untyped.iml, whatever its Type. Sets without an existing picture inside the
    // folder are still left out.
    EXPECT_EQ(FindPictureSets(5, true, ""),
              (std::vector<std::string>{folder.File("a.IML"), folder.File("b.iml"),
                                        folder.File("Bmp/Ohr.iml"), folder.File("Bmp/untyped.iml")}));

    // FolderOfFile keeps a trailing slash and turns backslashes into slashes, and gives an empty
    // string for a bare file name.
    EXPECT_EQ(FolderOfFile(folder.File("extra/far.iml")), extra);
    EXPECT_EQ(FolderOfFile("Bmp\\x.iml"), "Bmp/");
    EXPECT_EQ(FolderOfFile("x.iml"), "");
}

TEST(PictureSetEdit, MoveTargets) {
    struct Case {
        const char* Text;
        int Current;
        int Count;
        int Target; // -1: nothing
    };
    // The text must be a whole integer, surrounding spaces allowed. The target must lie in 0 to
    // Count-1 and differ from Current, so "3" with Current 3 and "10" with Count 10 give nothing,
    // as does text too large for an int.
    const Case cases[] = {
        {"0", 3, 10, 0}, {" 9 ", 3, 10, 9},  {"3", 3, 10, -1},  {"10", 3, 10, -1}, {"-1", 3, 10, -1},
        {"", 3, 10, -1}, {"abc", 3, 10, -1}, {"2x", 3, 10, -1}, {"1", 0, 1, -1},   {"99999999999", 0, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<int> target = PictureMoveTarget(c.Text, c.Current, c.Count);
        EXPECT_EQ(target.value_or(-1), c.Target);
    }

    std::vector<std::string> names = {"a", "b", "c", "d"};
    // The name is taken out at the first index and put in at the second: moving 3 to 1 in a, b, c,
    // d gives a, d, b, c.
    ASSERT_TRUE(MovePictureName(names, 3, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "d", "b", "c"}));
    ASSERT_TRUE(MovePictureName(names, 0, 3));
    EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "c", "a"}));
    // An index outside 0 to size-1 on either side returns false.
    EXPECT_FALSE(MovePictureName(names, 4, 0));
    EXPECT_FALSE(MovePictureName(names, 0, -1));
}
