/*
 * Checks how signal names, alarm masks and time delays are read from and written to SigNames.ini
 * in a temporary folder, falling back to built-in values per type and key. SigTypeCount is a
 * global that CountSigTypes changes from the file, so the fixture resets it to 7 before and after
 * each test. WriteFile and FileText convert between the UTF-8 test text and the Windows-1251 bytes
 * on disk.
 */
#include "core/record/signal_names.h"

#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SignalNames : public ::testing::Test {
protected:
    void SetUp() override { SigTypeCount = 7; }
    void TearDown() override { SigTypeCount = 7; }

    // Writes "SigNames.ini" from UTF-8 text, encoded as the program stores it.
    void WriteFile(const std::string& text) { dir.Write("SigNames.ini", Utf8ToCp1251(text)); }
    std::string FileText() const { return Cp1251ToUtf8(dir.Read("SigNames.ini")); }

    TempFolder dir;
};

std::string Sections(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "[Type" + std::to_string(i) + "]\r\nLiftName=T" + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

TEST_F(SignalNames, WithoutTheFileBuiltInValuesAnswerAndNoFileIsMade) {
    EXPECT_EQ(GetSigName(3, 5), "Контроль Реле диспетчеризации(131-132)");
    EXPECT_EQ(GetSigName(9, 5), "Наличие пассажира (179)");
    EXPECT_EQ(GetSigName(6, 8), "ZOV-200 ФРЖ");
    EXPECT_EQ(GetSigName(0, 9), "???");
    EXPECT_EQ(GetDefaultSigName(0, 9), "?");
    EXPECT_EQ(GetSigName(0, -1), "???");
    EXPECT_EQ(GetAlarmNormMask(3), 108);
    EXPECT_EQ(GetAlarmTimeMask(4), 211);
    EXPECT_EQ(GetTimeDelay(6), 60);
    // Type 12 has no built-ins of its own and gets type 0's values, a delay of 300 and a norm mask
    // of 204, as the defaults test below shows.
    EXPECT_EQ(GetTimeDelay(12), 300);
    EXPECT_EQ(GetAlarmNormMask(12), 204);
    CountSigTypes();
    EXPECT_EQ(SigTypeCount, 7);
    EXPECT_FALSE(dir.Exists("SigNames.ini"));
}

TEST_F(SignalNames, FileOverridesKeyByKey) {
    // The Type8 section ends its lines with LF only and is still read. TO gets 150 characters, of
    // which the reader returns 127.
    WriteFile("[Type1]\r\nSIG0=Своё имя\r\nAlarmNormMask=17\r\n"
              "[Type8]\nFS=Восьмой\nTimeDelay=45\n"
              "[Type2]\r\nTO=" +
              std::string(150, 'x') + "\r\n");
    // SIG0 is read for index 2, TO for index 0 and FS for index 7. A key the section lacks keeps
    // its built-in value, as type 1's AlarmTimeMask stays 240.
    EXPECT_EQ(GetSigName(1, 2), "Своё имя");
    EXPECT_EQ(GetSigName(1, 3), "Контроль состояния ДШ (38,389А)"); // missing key: built-in of the type
    EXPECT_EQ(GetAlarmNormMask(1), 17);
    EXPECT_EQ(GetAlarmTimeMask(1), 240);
    EXPECT_EQ(GetSigName(8, 7), "Восьмой");
    EXPECT_EQ(GetSigName(8, 0), "Вне зоны точной остановки (303)"); // type above 6: type 0's name
    EXPECT_EQ(GetTimeDelay(8), 45);
    EXPECT_EQ(GetSigName(2, 0), std::string(127, 'x'));
    EXPECT_EQ(GetSigName(4, 8), "Тип ШУЛК"); // no section at all
}

TEST_F(SignalNames, CountsConsecutiveTypeSections) {
    // Counting starts at Type0 and stops at the first missing number: 0 to 11 gives 12, a gap
    // after Type1 gives 2, and a file without Type0 leaves the value at 7.
    WriteFile(Sections(0, 11));
    CountSigTypes();
    EXPECT_EQ(SigTypeCount, 12);

    SigTypeCount = 7;
    WriteFile(Sections(0, 1) + Sections(3, 9));
    CountSigTypes();
    EXPECT_EQ(SigTypeCount, 2);

    SigTypeCount = 7;
    WriteFile(Sections(1, 11));
    CountSigTypes();
    EXPECT_EQ(SigTypeCount, 7);
}

TEST_F(SignalNames, DefaultsWrittenForEveryTypeWithType0BeyondTheBuiltIns) {
    // The file holds an unrelated section and an unknown key, Extra. Writing the defaults keeps
    // both but replaces the old TO value.
    WriteFile("[Other]\r\nKeep=1\r\n[Type2]\r\nTO=Старое\r\nExtra=5\r\n");
    SigTypeCount = 12;
    ASSERT_TRUE(WriteDefaultSigNames());
    for (int type = 0; type < 12; ++type) {
        for (int index = 0; index < SigNameKeyCount; ++index)
            EXPECT_EQ(GetSigName(type, index), GetDefaultSigName(type, index)) << type << "/" << index;
        EXPECT_EQ(GetAlarmNormMask(type), GetDefaultAlarmNormMask(type));
        EXPECT_EQ(GetAlarmTimeMask(type), GetDefaultAlarmTimeMask(type));
        EXPECT_EQ(GetTimeDelay(type), GetDefaultTimeDelay(type));
    }
    const std::string text = FileText();
    // Type 11 has no built-ins, so its section repeats type 0's values.
    EXPECT_NE(text.find("[Type11]\r\nTO=Вне зоны точной остановки (303)\r\n"), std::string::npos);
    EXPECT_NE(
        text.find("LiftName=Тип 0.65 и 0.71 м/c\r\nAlarmNormMask=204\r\nAlarmTimeMask=240\r\nTimeDelay=300"),
        std::string::npos);
    EXPECT_NE(text.find("[Other]\r\nKeep=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("Extra=5"), std::string::npos);
    EXPECT_EQ(text.find("Старое"), std::string::npos);
    CountSigTypes();
    EXPECT_EQ(SigTypeCount, 12);
}

TEST_F(SignalNames, WritingOneKeyKeepsTheRestAndCreatesAMissingFile) {
    // Setting one key creates a missing file. SIG1 is index 3 and LiftName is index 8, while index
    // 9 has no key, so setting it fails.
    ASSERT_TRUE(SetSigName(5, 3, "Реле"));
    EXPECT_TRUE(dir.Exists("SigNames.ini"));
    EXPECT_EQ(GetSigName(5, 3), "Реле");

    ASSERT_TRUE(SetAlarmNormMask(0, 12));
    ASSERT_TRUE(SetAlarmTimeMask(0, 34));
    ASSERT_TRUE(SetTimeDelay(1, 56));
    ASSERT_TRUE(SetSigName(0, 8, "Мой тип"));
    EXPECT_FALSE(SetSigName(0, 9, "нет такого ключа"));
    EXPECT_EQ(GetSigName(5, 3), "Реле");
    EXPECT_EQ(GetAlarmNormMask(0), 12);
    EXPECT_EQ(GetAlarmTimeMask(0), 34);
    EXPECT_EQ(GetTimeDelay(1), 56);
    EXPECT_EQ(GetSigName(0, 8), "Мой тип");
    // Sections appear in the order of their first write and keys within a section in call order,
    // each line ending in CR LF.
    EXPECT_EQ(FileText(),
              "[Type5]\r\nSIG1=Реле\r\n[Type0]\r\nAlarmNormMask=12\r\nAlarmTimeMask=34\r\nLiftName=Мой "
              "тип\r\n[Type1]\r\nTimeDelay=56\r\n");
    // The file holds Windows-1251 bytes.
    EXPECT_NE(dir.Read("SigNames.ini").find(Utf8ToCp1251("Реле")), std::string::npos);
}
