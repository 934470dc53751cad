/*
 * Exercises TFastIniFile's load and save cycle on real files in a temporary folder: each case
 * writes bytes, opens the file, checks what the in-memory image holds, then compares the bytes
 * Save puts back on disk. The expectations pin the written form: CR LF line ends, key lines
 * outside a section and lines without '=' dropped, a header's trailing text dropped, and texts
 * held as UTF-8 in memory but Windows-1251 on disk. Sections and keys that repeat are kept, but
 * lookups and writes reach only the first match. A load that fails for any reason other than a
 * missing file sets Error and blocks every later save, including the one the destructor makes
 * after a write.
 */
#include "core/files/serial_log.h"
#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace std::string_literals;

namespace {

// A hand-edited file with every kind of line the loader meets.
const std::string kHandEdited = "; comment\r\n"
                                "stray=before any section\r\n"
                                "\r\n"
                                "  [Setup] trailing text\r\n"
                                "OPROSPERIOD=5\r\n"
                                "key = value\r\n"
                                "k2=value   \r\n"
                                "k3=   \r\n"
                                "Count=\r\n"
                                "   \r\n"
                                "=novalue\r\n"
                                "no equals sign\r\n"
                                ";a=b\r\n"
                                "\tTab=1\r\n"
                                "[ Setup ]\r\n"
                                "x=1\r\n"
                                "[]\r\n"
                                "[broken\r\n"
                                "[y=2\r\n"
                                "y=2\r\n"
                                "[Setup]\r\n"
                                "OPROSPERIOD=9\r\n"
                                "OPROSPERIOD=7\r\n"
                                "  Indented  = v \r\n"
                                "Flag=2\r\n"
                                "Num=12abc\r\n"
                                "Word=abc";

// The bytes Save writes for kHandEdited. ';a=b' stays a key, so a semicolon makes no comment, and
// '; comment' goes only because it has no '='. '\tTab' keeps its tab, so only spaces are trimmed.
// 'key = value' turns into 'key= value', showing the blank before '=' leaves the key while the one
// after it stays in the value. 'k2=value   ' loses its trailing blanks, but 'k3=   ' keeps one.
// '[]', '[broken' and '[y=2' vanish, and both repeated OPROSPERIOD lines of the third section
// survive.
const std::string kHandEditedSaved = "[Setup]\r\n"
                                     "OPROSPERIOD=5\r\n"
                                     "key= value\r\n"
                                     "k2=value\r\n"
                                     "k3= \r\n"
                                     "Count=\r\n"
                                     ";a=b\r\n"
                                     "\tTab=1\r\n"
                                     "[ Setup ]\r\n"
                                     "x=1\r\n"
                                     "y=2\r\n"
                                     "[Setup]\r\n"
                                     "OPROSPERIOD=9\r\n"
                                     "OPROSPERIOD=7\r\n"
                                     "Indented= v\r\n"
                                     "Flag=2\r\n"
                                     "Num=12abc\r\n"
                                     "Word=abc\r\n";

// Writes input as t.ini, loads it, saves it with no write made and returns the bytes on disk, so a
// case sees only what a load followed by a save does to the text; Save rewrites the file even when
// Modified is false.
std::string SavedBytes(TempFolder& dir, const std::string& input) {
    dir.Write("t.ini", input);
    TFastIniFile ini(dir.File("t.ini"));
    EXPECT_FALSE(ini.Error());
    EXPECT_TRUE(ini.Save());
    return dir.Read("t.ini");
}

} // namespace

TEST(IniLoadSave, HandEditedFileIsRewrittenInCanonicalForm) {
    TempFolder dir;
    dir.Write("Lift.ini", kHandEdited);
    TFastIniFile ini(dir.File("Lift.ini"));
    EXPECT_FALSE(ini.Error());
    EXPECT_FALSE(ini.Modified());
    // Three sections: ' Setup ' differs from 'Setup' by its blanks and so stays apart, and a
    // repeated '[Setup]' opens a new section instead of joining the first.
    ASSERT_EQ(ini.SectionCount(), 3u);
    EXPECT_EQ(ini.GetSection(0)->Name(), "Setup");
    EXPECT_EQ(ini.GetSection(1)->Name(), " Setup ");
    EXPECT_EQ(ini.GetSection(2)->Name(), "Setup");

    // The blank after '=' belongs to the value, while the blanks before '=' were cut from the key.
    EXPECT_EQ(ini.ReadString("Setup", "key", "-"), " value");
    EXPECT_EQ(ini.ReadString("Setup", "k2", "-"), "value");
    EXPECT_EQ(ini.ReadString("Setup", "k3", "-"), " ");
    EXPECT_EQ(ini.ReadString("Setup", ";a", "-"), "b");
    EXPECT_EQ(ini.ReadString("Setup", "\tTab", "-"), "1");
    // A key line before the first header belongs to no section and is dropped, not kept under some
    // default section.
    EXPECT_FALSE(ini.ValueExists("Setup", "stray"));
    EXPECT_EQ(ini.ReadInteger(" Setup ", "y", 0), 2); // "[broken" kept the current section
    // First of the duplicate sections and keys wins.
    EXPECT_EQ(ini.ReadInteger("Setup", "OprosPeriod", 0), 5);
    // Lookups see only the first 'Setup', so 'Indented', which lives in the third one, reads as
    // the default.
    EXPECT_EQ(ini.ReadString("Setup", "Indented", "-"), "-");

    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("Lift.ini"), kHandEditedSaved);
}

TEST(IniLoadSave, WritesGoToTheFirstOccurrenceAndKeepTheStoredKey) {
    TempFolder dir;
    dir.Write("Lift.ini", kHandEdited);
    TFastIniFile ini(dir.File("Lift.ini"));
    // Section and key names match without letter case, so these writes land on the first 'Setup'
    // and its first OPROSPERIOD and keep the stored spelling; the new key is appended to the end
    // of that section, just before '[ Setup ]'.
    ini.WriteInteger("setup", "OprosPeriod", 6);
    ini.WriteString("SETUP", "New", "n");
    EXPECT_TRUE(ini.Modified());
    ASSERT_TRUE(ini.Save());
    // A successful Save clears Modified.
    EXPECT_FALSE(ini.Modified());

    std::string expected = kHandEditedSaved;
    // 13 is the length of "OPROSPERIOD=5", so exactly that key line is replaced.
    expected.replace(expected.find("OPROSPERIOD=5"), 13, "OPROSPERIOD=6");
    expected.insert(expected.find("[ Setup ]"), "New=n\r\n");
    EXPECT_EQ(dir.Read("Lift.ini"), expected);
}

TEST(IniLoadSave, LineEnds) {
    struct Case {
        const char* what;
        std::string input;
        std::string saved;
    };
    // LF and CR LF both end a line. A lone CR inside a line stays in it and is written as a blank,
    // and any run of CRs before a line end goes. In the CR-only case the whole file is one line
    // that starts with '[S]', so everything after the header is dropped as trailing text. Empty
    // and blank-only files save as zero bytes.
    const Case cases[] = {
        {"LF only, last line unterminated", "[S]\na=1\nb=2", "[S]\r\na=1\r\nb=2\r\n"},
        {"mixed LF and CR LF", "[S]\r\na=1\nb=2\r\n", "[S]\r\na=1\r\nb=2\r\n"},
        {"lone CR is read inside the line and written as a blank", "[S]\r\na=x\ry\r\nb=2\r\n",
         "[S]\r\na=x y\r\nb=2\r\n"},
        {"every trailing CR goes", "[S]\r\na=1\r\r\r\nb=2\r", "[S]\r\na=1\r\nb=2\r\n"},
        {"CR-only file is one line", "[S]\ra=1\rb=2\r", "[S]\r\n"},
        {"empty file", "", ""},
        {"blank lines only", "\r\n  \r\n\n", ""},
    };
    for (const Case& c : cases) {
        // A fresh folder for every case, so no case sees another's file.
        TempFolder dir;
        EXPECT_EQ(SavedBytes(dir, c.input), c.saved) << c.what;
    }
}

TEST(IniLoadSave, LoneCrValueReadsBack) {
    TempFolder dir;
    dir.Write("t.ini", "[S]\r\na=x\ry\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    // The image keeps the lone CR; only the written form turns it into a blank.
    EXPECT_EQ(ini.ReadString("S", "a", ""), "x\ry");
}

TEST(IniLoadSave, VeryLongLineIsKeptWithEverythingAfterIt) {
    TempFolder dir;
    const std::string longValue(5000, 'v');
    // The 5000-byte value comes before keys in the same section and in a later one, so the loader
    // must carry on past a long line.
    const std::string input = "[A]\r\nfirst=1\r\nlong=" + longValue + "\r\nafter=2\r\n[B]\r\nlast=3\r\n";
    dir.Write("t.ini", input);
    {
        TFastIniFile ini(dir.File("t.ini"));
        EXPECT_EQ(ini.ReadString("A", "long", ""), longValue);
        EXPECT_EQ(ini.ReadInteger("A", "after", 0), 2);
        EXPECT_EQ(ini.ReadInteger("B", "last", 0), 3);
        ini.WriteInteger("B", "last", 4);
    }
    // Apart from the one changed key, the file, long line included, must come out byte for byte.
    std::string expected = input;
    expected.replace(expected.find("last=3"), 6, "last=4");
    EXPECT_EQ(dir.Read("t.ini"), expected);
}

TEST(IniLoadSave, NulByteDoesNotStopTheReader) {
    TempFolder dir;
    // The s suffix builds a std::string from the literal's full length, so the embedded NUL bytes
    // stay; a plain char pointer literal would end at the first one.
    const std::string input = "[S]\r\na=1\0b\r\n\0\r\nc=2\r\n[T]\r\nd=3\r\n"s;
    dir.Write("t.ini", input);
    TFastIniFile ini(dir.File("t.ini"));
    EXPECT_EQ(ini.ReadInteger("S", "a", 0), 1);
    EXPECT_EQ(ini.ReadInteger("S", "c", 0), 2);
    EXPECT_EQ(ini.ReadInteger("T", "d", 0), 3);
    ASSERT_TRUE(ini.Save());
    // The NUL inside the value stays; the line holding only a NUL is no key line and goes.
    EXPECT_EQ(dir.Read("t.ini"), "[S]\r\na=1\0b\r\nc=2\r\n[T]\r\nd=3\r\n"s);
}

TEST(IniLoadSave, Windows1251OnDiskUtf8InMemory) {
    TempFolder dir;
    // [Настройки] / Имя=Лифт №5 in Windows-1251.
    const std::string input = "[\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8]\r\n"
                              "\xC8\xEC\xFF=\xCB\xE8\xF4\xF2 \xB9"
                              "5\r\n";
    dir.Write("t.ini", input);
    {
        TFastIniFile ini(dir.File("t.ini"));
        EXPECT_EQ(ini.ReadString("Настройки", "Имя", ""), "Лифт №5");
        // Cyrillic matches only in the same case.
        EXPECT_FALSE(ini.SectionExists("НАСТРОЙКИ"));
        EXPECT_FALSE(ini.SectionExists("настройки"));
        EXPECT_FALSE(ini.ValueExists("Настройки", "имя"));
        ini.WriteString("Настройки", "Этаж", "Первый");
        ini.WriteString("Настройки", "Знак", "a中b"); // no 1251 form
    }
    const std::string expected = input + "\xDD\xF2\xE0\xE6=\xCF\xE5\xF0\xE2\xFB\xE9\r\n"
                                         "\xC7\xED\xE0\xEA=a?b\r\n";
    EXPECT_EQ(dir.Read("t.ini"), expected);

    // A fresh load shows that the written bytes convert back to the same UTF-8.
    TFastIniFile again(dir.File("t.ini"));
    EXPECT_EQ(again.ReadString("Настройки", "Этаж", ""), "Первый");
    EXPECT_EQ(again.ReadString("Настройки", "Знак", ""), "a?b");
}

TEST(IniLoadSave, MissingFileIsCreatedEmptyAndWrittenOnlyAfterAWrite) {
    TempFolder dir;
    {
        // Opening a missing file creates it empty at once, with no error, and reads return their
        // defaults.
        TFastIniFile ini(dir.File("New.ini"));
        EXPECT_FALSE(ini.Error());
        EXPECT_EQ(ini.SectionCount(), 0u);
        EXPECT_EQ(ini.ReadString("Setup", "Key", "def"), "def");
        EXPECT_EQ(ini.ReadInteger("Setup", "Key", 7), 7);
        EXPECT_TRUE(dir.Exists("New.ini"));
        EXPECT_EQ(dir.Read("New.ini"), "");
    }
    EXPECT_EQ(dir.Read("New.ini"), ""); // no write, no save
    {
        TFastIniFile ini(dir.File("New.ini"));
        ini.WriteBool("Setup", "On", true);
    } // the destructor saves
    // A section created by the first write to it comes out as a header followed by its key.
    EXPECT_EQ(dir.Read("New.ini"), "[Setup]\r\nOn=1\r\n");
}

TEST(IniLoadSave, LoadFailureLeavesAnEmptyImageAndSetsError) {
    TempFolder dir;
    // The folders on this path do not exist, so the file can neither be read nor created. Error is
    // set, the image stays empty and every read returns its default.
    TFastIniFile ini(dir.File("no/such/folder/x.ini"));
    EXPECT_TRUE(ini.Error());
    EXPECT_EQ(ini.SectionCount(), 0u);
    EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5);
}

TEST(IniLoadSave, NoLoadIgnoresTheOldContent) {
    TempFolder dir;
    dir.Write("t.ini", "[Old]\r\nk=1\r\n");
    {
        // The second argument true skips loading, so the old content is never read and the
        // destructor's save replaces it with only what was written after opening.
        TFastIniFile ini(dir.File("t.ini"), true);
        EXPECT_FALSE(ini.SectionExists("Old"));
        ini.WriteInteger("New", "k", 2);
    }
    EXPECT_EQ(dir.Read("t.ini"), "[New]\r\nk=2\r\n");
}

TEST(IniLoadSave, BlankLinesBetweenSectionsOnly) {
    TempFolder dir;
    TFastIniFile ini(dir.File("t.ini"), true);
    ini.WriteString("A", "a", "1");
    ini.AddSection("Empty");
    ini.WriteString("C", "c", "3");
    // BlankLines puts one empty line between sections only, never after the last one, and a
    // section with no keys is still written as its header.
    ini.BlankLines = true;
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[A]\r\na=1\r\n\r\n[Empty]\r\n\r\n[C]\r\nc=3\r\n");
    ini.BlankLines = false;
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[A]\r\na=1\r\n[Empty]\r\n[C]\r\nc=3\r\n");
}

TEST(IniLoadSave, LineBreaksInTextsAreWrittenAsBlanks) {
    TempFolder dir;
    {
        TFastIniFile ini(dir.File("t.ini"));
        // Line breaks inside a value, a key or a section name are each written as one blank, and a
        // CR LF pair becomes a single blank. Written text therefore cannot start a new line or a
        // new section.
        ini.WriteString("Map", "Name", "План\r\n[Injected]\nKey=1\rx");
        ini.WriteString("Map", "Two\r\nKeys", "v");
        ini.WriteString("Sec\ntion", "k", "\n");
        ASSERT_TRUE(ini.Save());
        // Only what is written changes; the image keeps the texts as given.
        EXPECT_EQ(ini.ReadString("Map", "Name", ""), "План\r\n[Injected]\nKey=1\rx");
    }
    // The file is read through Cp1251ToUtf8 because the Cyrillic value is stored in Windows-1251
    // on disk.
    EXPECT_EQ(Cp1251ToUtf8(dir.Read("t.ini")),
              "[Map]\r\nName=План [Injected] Key=1 x\r\nTwo Keys=v\r\n[Sec tion]\r\nk= \r\n");
    // On reload there are still two sections, and Map still holds two keys, so no '[Injected]'
    // section or 'Key' line came out of the texts.
    TFastIniFile again(dir.File("t.ini"));
    EXPECT_EQ(again.SectionCount(), 2u);
    EXPECT_FALSE(again.SectionExists("Injected"));
    EXPECT_EQ(again.GetSection(0)->ParamCount(), 2u);
}

namespace {

// SetUp opens Kavlo.log and points the global SerialLog at it, so load failures are logged there.
// TearDown clears any injected read fault and resets SerialLog, so later tests neither fail their
// reads nor reach this fixture's Log after it is destroyed.
class UnreadableIni : public ::testing::Test {
protected:
    void SetUp() override {
        Log.Open();
        SerialLog = &Log;
    }
    void TearDown() override {
        ClearReadFault();
        SerialLog = nullptr;
    }
    TempFolder Dir;
    SERIAL_LOG Log{"Kavlo.log"};
};

} // namespace

TEST_F(UnreadableIni, AFileThatCouldNotBeReadIsNeverSavedOver) {
    const std::string content = "[Setup]\r\n" + std::string(2000, 'k') + "=1\r\nLast=2\r\n";
    const struct {
        const char* what;
        std::int64_t faultAt; // -1: no fault, a folder stands in place of the file
    } cases[] = {{"no read at all", 0}, {"read error half-way", 1000}, {"a folder", -1}};
    // The three cases fail the load in different ways: an injected fault at byte 0, a fault after
    // 1000 of the file's more than 2000 bytes, and a folder where the file should be. Each must
    // set Error, refuse Save, leave Modified true and keep the file on disk as it was. Each must
    // also log the file's path.
    for (const auto& c : cases) {
        const std::string name = c.faultAt < 0 ? "dir.ini" : "t.ini";
        if (c.faultAt < 0) {
            // create_directories turns the path dir.ini itself into a folder, with a child folder
            // inside it.
            std::filesystem::create_directories(Dir.File(name) + "/inside");
        } else {
            Dir.Write(name, content);
            InjectReadFault(Dir.File(name), c.faultAt);
        }
        {
            TFastIniFile ini(Dir.File(name));
            EXPECT_TRUE(ini.Error()) << c.what;
            ini.WriteInteger("Setup", "Last", 3);
            EXPECT_FALSE(ini.Save()) << c.what;
            EXPECT_TRUE(ini.Modified()) << c.what;
        } // nor by the destructor
        // The fault is cleared before the file is read back, or that read would fail too.
        ClearReadFault();
        if (c.faultAt >= 0)
            EXPECT_EQ(Dir.Read(name), content) << c.what;
        // The log is read through Cp1251ToUtf8, because the path is logged in Windows-1251.
        EXPECT_NE(Cp1251ToUtf8(Dir.Read("Kavlo.log")).find(Dir.File(name)), std::string::npos) << c.what;
    }

    // A file that does not exist is no failed load: it is made and written.
    {
        TFastIniFile ini(Dir.File("new.ini"));
        ini.WriteInteger("S", "k", 1);
        EXPECT_TRUE(ini.Save());
    }
    EXPECT_EQ(Dir.Read("new.ini"), "[S]\r\nk=1\r\n");
}
