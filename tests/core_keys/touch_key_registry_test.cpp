#include "core/keys/touch_keys_registry.h"

#include "core/ini/fast_ini_file.h"
#include "platform/fd_io.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// A key code with a good CRC made from a serial number.
KeyCode GoodCode(std::uint8_t serial, std::uint8_t family = 0x01) {
    KeyCode code = {family, serial, 0x11, 0x22, 0x33, 0x44, 0x55, 0};
    code[7] = OneWireCrc8(code.data(), 7);
    return code;
}

TMCODE Holder(const std::string& name, std::uint8_t serial, std::uint8_t group = 0) {
    TMCODE record;
    record.Name = name;
    record.Code = GoodCode(serial);
    record.Group = group;
    return record;
}

class RegistryTest : public ::testing::Test {
protected:
    std::string File() const { return Dir.Read("TouchMem.bin"); }
    // The registry's records in file order.
    std::vector<TMCODE> Records() {
        std::vector<TMCODE> all;
        TMCODE record;
        for (int i = 0; Keys.ReadAt(record, i); ++i)
            all.push_back(record);
        return all;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const TMCODE& r : Records())
            names.push_back(r.Name + "/" + std::to_string(r.Group));
        return names;
    }

    TempFolder Dir;
    TMCODES Keys;
};

using NameList = std::vector<std::string>;

} // namespace

TEST_F(RegistryTest, WithoutAFile) {
    TMCODE record = Holder("Иванов", 1);
    const TMCODE before = record;
    EXPECT_FALSE(Keys.Find(record, false));
    EXPECT_FALSE(Keys.ReadAt(record, 0));
    EXPECT_EQ(Keys.IndexOf(record), -1);
    EXPECT_EQ(record.ToBytes(), before.ToBytes());
    EXPECT_FALSE(Keys.Replace(record, 0));
    EXPECT_FALSE(Keys.Delete(record));
    EXPECT_FALSE(Keys.DeleteAt(0));
    EXPECT_FALSE(Keys.ExportIni(Dir.File("keys.ini")));
    EXPECT_FALSE(Dir.Exists("TouchMem.bin"));
    EXPECT_FALSE(Dir.Exists("keys.ini"));

    // Add makes the file.
    EXPECT_TRUE(Keys.Add(record));
    EXPECT_EQ(File(), record.ToBytes());
}

TEST_F(RegistryTest, OneKeyInSeveralGroups) {
    ASSERT_TRUE(Keys.Add(Holder("Иванов", 1, 0)));
    ASSERT_TRUE(Keys.Add(Holder("Петров", 2, 0)));
    ASSERT_TRUE(Keys.Add(Holder("Иванов", 1, 3)));
    EXPECT_EQ(Names(), (NameList{"Иванов/0", "Петров/0", "Иванов/3"}));
    EXPECT_EQ(File().size(), 3 * 456u);

    TMCODE wanted;
    wanted.Code = GoodCode(1);
    wanted.Group = 3;
    ASSERT_TRUE(Keys.Find(wanted, false));
    EXPECT_EQ(wanted.Group, 0); // the first in file order
    wanted.Group = 3;
    ASSERT_TRUE(Keys.Find(wanted, true));
    EXPECT_EQ(wanted.Group, 3);
    wanted.Group = 5;
    EXPECT_FALSE(Keys.Find(wanted, true));

    TMCODE second;
    second.Code = GoodCode(2);
    EXPECT_EQ(Keys.IndexOf(second), 1);
    EXPECT_EQ(second.Name, "Петров");
    second.Code = GoodCode(9);
    EXPECT_EQ(Keys.IndexOf(second), -1);
}

TEST_F(RegistryTest, AddingAKnownHolder) {
    ASSERT_TRUE(Keys.Add(Holder("Иванов", 1, 0)));
    ASSERT_TRUE(Keys.Add(Holder("Петров", 2, 0)));
    const std::string before = File();

    // Same code, group and name: nothing is written, whatever else differs.
    TMCODE same = Holder("Иванов", 1, 0);
    same.Org = "Другая организация";
    same.Foto = "x.jpg";
    EXPECT_TRUE(Keys.Add(same));
    EXPECT_EQ(File(), before);

    // Another name (letter case counts) replaces the record, now at the end.
    EXPECT_TRUE(Keys.Add(Holder("иванов", 1, 0)));
    EXPECT_EQ(Names(), (NameList{"Петров/0", "иванов/0"}));

    // A name longer than its field is compared as the file keeps it.
    const std::string longName(70, 'L');
    ASSERT_TRUE(Keys.Add(Holder(longName, 3, 0)));
    const std::string withLong = File();
    EXPECT_TRUE(Keys.Add(Holder(longName, 3, 0)));
    EXPECT_EQ(File(), withLong);
}

TEST_F(RegistryTest, ABadCrcIsKeptShownAndNeverFound) {
    TMCODE bad = Holder("Сломанный", 1);
    bad.Code[7] ^= 0xFF;
    ASSERT_TRUE(Keys.Add(bad));
    EXPECT_EQ(Records().size(), 1u);

    TMCODE probe;
    probe.Code = bad.Code;
    EXPECT_FALSE(Keys.Find(probe, false));
    EXPECT_EQ(Keys.IndexOf(probe), 0);
    EXPECT_EQ(probe.Name, "Сломанный");
    EXPECT_EQ(probe.CodeText().substr(16), " ERR");
}

TEST_F(RegistryTest, Rewrites) {
    for (std::uint8_t i = 1; i <= 4; ++i)
        ASSERT_TRUE(Keys.Add(Holder("K" + std::to_string(i), i, 0)));
    ASSERT_TRUE(Keys.Add(Holder("K2", 2, 1)));
    const std::string five = File();

    // An index past the end rewrites the file unchanged.
    EXPECT_TRUE(Keys.DeleteAt(5));
    EXPECT_EQ(File(), five);
    EXPECT_TRUE(Keys.Replace(Holder("X", 9), 5));
    EXPECT_EQ(File(), five);
    EXPECT_TRUE(Keys.DeleteAt(-1));
    EXPECT_EQ(File(), five);

    EXPECT_TRUE(Keys.Replace(Holder("Новый", 7, 2), 2));
    EXPECT_EQ(Names(), (NameList{"K1/0", "K2/0", "Новый/2", "K4/0", "K2/1"}));
    EXPECT_TRUE(Keys.DeleteAt(0));
    EXPECT_EQ(Names(), (NameList{"K2/0", "Новый/2", "K4/0", "K2/1"}));
    // Delete takes every record of the code and group, not those of another group.
    EXPECT_TRUE(Keys.Add(Holder("K2", 2, 0)) && Keys.Replace(Holder("K2", 2, 0), 2));
    EXPECT_EQ(Names(), (NameList{"K2/0", "Новый/2", "K2/0", "K2/1"}));
    EXPECT_TRUE(Keys.Delete(Holder("whatever", 2, 0)));
    EXPECT_EQ(Names(), (NameList{"Новый/2", "K2/1"}));

    EXPECT_FALSE(Dir.Exists("TMem###.bin"));
}

TEST_F(RegistryTest, ABrokenTailIsNotPartOfTheRegistry) {
    const TMCODE a = Holder("A", 1), b = Holder("B", 2);
    Dir.Write("TouchMem.bin", a.ToBytes() + b.ToBytes() + std::string(100, 'z'));
    TMCODE record;
    EXPECT_TRUE(Keys.ReadAt(record, 1));
    EXPECT_EQ(record.Name, "B");
    EXPECT_FALSE(Keys.ReadAt(record, 2));

    // A new key goes where the next whole record starts, so it can be read back.
    EXPECT_TRUE(Keys.Add(Holder("C", 3)));
    EXPECT_EQ(File().size(), 3 * 456u);
    EXPECT_EQ(Names(), (NameList{"A/0", "B/0", "C/0"}));

    Dir.Write("TouchMem.bin", a.ToBytes() + std::string(455, 'z'));
    EXPECT_TRUE(Keys.DeleteAt(7));
    EXPECT_EQ(File(), a.ToBytes());

    // A file shorter than one record holds none.
    Dir.Write("TouchMem.bin", std::string(200, 'q'));
    EXPECT_FALSE(Keys.ReadAt(record, 0));
    record.Code = GoodCode(1);
    EXPECT_FALSE(Keys.Find(record, false));
}

TEST_F(RegistryTest, ATemporaryFileThatCannotBeMadeLeavesTheRegistry) {
    ASSERT_TRUE(Keys.Add(Holder("A", 1)));
    ASSERT_TRUE(Keys.Add(Holder("B", 2)));
    const std::string before = File();
    // A folder in the way of the temporary file.
    std::filesystem::create_directories(Dir.File("TMem###.bin") + "/inside");
    EXPECT_FALSE(Keys.DeleteAt(0));
    EXPECT_FALSE(Keys.Delete(Holder("A", 1)));
    EXPECT_FALSE(Keys.Replace(Holder("C", 3), 0));
    // Add cannot put the new holder in place of the old one: it reports failure and adds nothing.
    EXPECT_FALSE(Keys.Add(Holder("A2", 1)));
    EXPECT_EQ(File(), before);
}

TEST_F(RegistryTest, ImportTakesTheKeysWithAGoodCrc) {
    TMIMPORT good, bad, full;
    good.Name = "Импорт";
    good.Group = 4;
    good.Code = GoodCode(1);
    bad.Name = "Плохой";
    bad.Code = GoodCode(2);
    bad.Code[7] ^= 1;
    full.Name = std::string(47, 'W');
    full.Group = 1;
    full.Code = GoodCode(3);
    Dir.Write("Codes.bin", good.ToBytes() + bad.ToBytes() + full.ToBytes() + "tail");

    ASSERT_TRUE(Keys.Add(Holder("Уже есть", 9)));
    Keys.ImportCodes();
    EXPECT_EQ(Names(), (NameList{"Уже есть/0", "Импорт/4", std::string(47, 'W') + "/1"}));
    const std::vector<TMCODE> all = Records();
    EXPECT_EQ(all[1].Code, GoodCode(1));
    EXPECT_EQ(all[1].Org, "");
    EXPECT_EQ(all[2].Org, "");
    EXPECT_EQ(all[2].Foto, "");

    // Importing again changes nothing: the same keys, groups and names are known.
    const std::string once = File();
    Keys.ImportCodes();
    EXPECT_EQ(File(), once);
}

TEST_F(RegistryTest, ImportWithoutAFileDoesNothing) {
    Keys.ImportCodes();
    EXPECT_FALSE(Dir.Exists("TouchMem.bin"));
}

TEST_F(RegistryTest, ExportWritesSectionsAndCopiesPhotos) {
    Dir.Write("Photos/p1.jpg", "JPEG-1");
    TMCODE first = Holder("Иванов", 1, 2);
    first.Org = "ООО Лифт";
    first.Foto = "Photos\\p1.jpg";
    TMCODE second = Holder("Петров", 2, 0);
    second.Foto = "Photos\\missing.jpg";
    second.Code[7] ^= 1;
    ASSERT_TRUE(Keys.Add(first));
    ASSERT_TRUE(Keys.Add(second));

    Dir.Write("out/keys.ini", "[Other]\r\nKeep=1\r\n");
    Dir.Write("KeyGroups.ini", "[Name]\r\n2=\xCE\xF5\xF0\xE0\xED\xE0\r\n"); // group 2 "Охрана"
    const std::string ini = Dir.File("out/keys.ini");
    ASSERT_TRUE(Keys.ExportIni(ini));

    TFastIniFile read(ini);
    EXPECT_EQ(read.ReadString("Other", "Keep", ""), "1");
    EXPECT_EQ(read.ReadString("User1", "Key", ""), first.CodeText());
    EXPECT_EQ(read.ReadString("User1", "Name", ""), "Иванов");
    EXPECT_EQ(read.ReadString("User1", "Org", ""), "ООО Лифт");
    EXPECT_EQ(read.ReadString("User1", "Foto", ""), "Photos\\p1.jpg");
    EXPECT_EQ(read.ReadInteger("User1", "Group", -1), 2);
    EXPECT_EQ(read.ReadString("User1", "GroupName", ""), "Охрана");
    EXPECT_EQ(read.ReadString("User2", "Key", "").substr(16), " ERR");
    EXPECT_EQ(read.ReadString("User2", "Name", ""), "Петров");
    EXPECT_TRUE(read.ValueExists("User2", "Foto"));
    EXPECT_EQ(read.ReadString("User2", "Foto", "x"), "");
    EXPECT_EQ(read.ReadString("User2", "GroupName", ""), "Группа 1");
    EXPECT_FALSE(read.SectionExists("User3"));

    EXPECT_EQ(Dir.Read("out/Foto/p1.jpg"), "JPEG-1");
    // The file is Windows-1251.
    EXPECT_NE(Dir.Read("out/keys.ini").find("Name=\xC8\xE2\xE0\xED\xEE\xE2\r\n"), std::string::npos);
}

TEST_F(RegistryTest, LookUpsDuringRewritesAlwaysSeeTheRegistry) {
    ASSERT_TRUE(Keys.Add(Holder("Постоянный", 1)));
    std::atomic<bool> stop{false};
    std::atomic<int> missed{0}, looked{0};
    std::thread poll([&] {
        while (!stop) {
            TMCODE probe;
            probe.Code = GoodCode(1);
            if (!Keys.Find(probe, false))
                ++missed;
            ++looked;
        }
    });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Keys.Add(Holder("Временный", 2)));
        ASSERT_TRUE(Keys.Delete(Holder("", 2)));
    }
    stop = true;
    poll.join();
    EXPECT_EQ(missed.load(), 0) << "of " << looked.load();
    EXPECT_EQ(Names(), (NameList{"Постоянный/0"}));
}

TEST_F(RegistryTest, AnExportWhosePhotoCannotBeCopiedReportsIt) {
    Dir.Write("p1.jpg", "JPEG-1");
    TMCODE holder = Holder("Иванов", 1);
    holder.Foto = "p1.jpg";
    ASSERT_TRUE(Keys.Add(holder));
    Dir.Write("out/Foto", "a file where the folder should be");
    EXPECT_FALSE(Keys.ExportIni(Dir.File("out/keys.ini")));
    // The sections are written all the same.
    TFastIniFile read(Dir.File("out/keys.ini"));
    EXPECT_EQ(read.ReadString("User1", "Foto", ""), "p1.jpg");
}

// A read that fails half-way through the registry is no end of it: nothing is rewritten, added or exported.
TEST_F(RegistryTest, AReadErrorHalfWayKeepsTheRegistry) {
    for (std::uint8_t i = 1; i <= 10; ++i)
        ASSERT_TRUE(Keys.Add(Holder("K" + std::to_string(i), i)));
    const std::string ten = File();
    Dir.Write("out/keys.ini", "[Other]\r\nKeep=1\r\n");
    InjectReadFault(Dir.File("TouchMem.bin"), 3 * 456 + 100);

    EXPECT_FALSE(Keys.DeleteAt(9));
    EXPECT_FALSE(Keys.Replace(Holder("X", 20), 0));
    EXPECT_FALSE(Keys.Delete(Holder("", 1)));
    // K9 stands behind the failed read: adding it anew must not make a second record.
    EXPECT_FALSE(Keys.Add(Holder("K9", 9)));
    EXPECT_FALSE(Keys.ExportIni(Dir.File("out/keys.ini")));
    ClearReadFault();

    EXPECT_EQ(File(), ten);
    EXPECT_FALSE(Dir.Exists("TMem###.bin"));
    EXPECT_EQ(Dir.Read("out/keys.ini"), "[Other]\r\nKeep=1\r\n");
    EXPECT_TRUE(Keys.DeleteAt(9));
    EXPECT_EQ(Records().size(), 9u);
}

// A holder name with line breaks (as an imported or typed name may hold) adds no section to the export.
TEST_F(RegistryTest, ANameWithLineBreaksStaysInItsSection) {
    ASSERT_TRUE(Keys.Add(Holder("Иванов\r\n[User9]\r\nKey=0000000000000000", 1)));
    ASSERT_TRUE(Keys.ExportIni(Dir.File("keys.ini")));
    TFastIniFile read(Dir.File("keys.ini"));
    EXPECT_EQ(read.SectionCount(), 1u);
    EXPECT_EQ(read.ReadString("User1", "Name", ""), "Иванов [User9] Key=0000000000000000");
    EXPECT_EQ(read.ReadString("User1", "Key", ""), Holder("", 1).CodeText());
}

TEST_F(RegistryTest, AHolderThatCannotBeWrittenAgainIsNotLost) {
    ASSERT_TRUE(Keys.Add(Holder("A", 1, 0)));
    ASSERT_TRUE(Keys.Add(Holder("B", 2, 0)));
    const std::string before = File();
    {
        // Room for the records left after taking the holder out, not for the holder written back.
        FileSizeLimit limit(before.size() - 1);
        EXPECT_FALSE(Keys.Add(Holder("A2", 1, 0)));
    }
    EXPECT_EQ(File(), before);
}
