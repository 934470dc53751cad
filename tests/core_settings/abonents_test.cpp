/*
 * Checks the global Abonents array against its own "Abonents.ini". Saving writes a "[ABONENTn]"
 * section only for slots with a phone number, in Windows-1251 with CR LF endings and owner-only
 * permissions, and removes the file when no slot has one. Loading first empties every slot, so
 * anything not in the file comes back empty, and everything does when the file is missing.
 */
#include "platform/codec.h"
#include "remote/abonents.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class AbonentsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadAbonents(); } // no file: every slot empty
    // The array is global, so each slot is cleared to keep one test's subscribers out of the next.
    void TearDown() override {
        for (ABONENT& a : Abonents)
            a.Clear();
    }
    TempFolder dir;
};

} // namespace

TEST_F(AbonentsTest, OnlySubscribersWithANumberAreWrittenAndReadBack) {
    Abonents[0].SetName("Иванов И.И.");
    Abonents[0].SetPhone("+79001234567");
    Abonents[0].Send = AbonentSendEnabled | AbonentSendLiftFault;
    Abonents[3].SetName("Без номера");
    // A name and flags without a phone are not saved, so slot 3 loads back empty with Send 0.
    Abonents[3].Send = 31;
    Abonents[5].SetPhone("89007654321");
    Abonents[31].SetName("Last");
    Abonents[31].SetPhone("112");
    Abonents[31].Send = -1;

    ASSERT_TRUE(SaveAbonents());
    const std::string bytes = dir.Read("Abonents.ini");
    EXPECT_EQ(bytes, Utf8ToCp1251("[ABONENT0]\r\nName=Иванов И.И.\r\nTelNum=+79001234567\r\nSend=17\r\n"
                                  "[ABONENT5]\r\nName=\r\nTelNum=89007654321\r\nSend=0\r\n"
                                  "[ABONENT31]\r\nName=Last\r\nTelNum=112\r\nSend=-1\r\n"));
    EXPECT_NE(bytes.find("Name=\xC8\xE2\xE0\xED\xEE\xE2"), std::string::npos); // Windows-1251
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("Abonents.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Set after saving; loading must wipe it, since the file has no section 7.
    Abonents[7].SetPhone("stale");
    LoadAbonents();
    EXPECT_EQ(Abonents[0].GetName(), "Иванов И.И.");
    EXPECT_EQ(Abonents[0].GetPhone(), "+79001234567");
    EXPECT_EQ(Abonents[0].Send, 17);
    EXPECT_EQ(Abonents[3].GetName(), "");
    EXPECT_EQ(Abonents[3].Send, 0);
    EXPECT_EQ(Abonents[5].GetPhone(), "89007654321");
    EXPECT_EQ(Abonents[7].GetPhone(), "");
    EXPECT_EQ(Abonents[31].Send, -1);
}

TEST_F(AbonentsTest, LoadingGapsMissingKeysAndMissingFile) {
    // Line endings mix CR LF and bare LF, and section 1 has no keys. The "ABONENT32" and "Other"
    // sections must change no slot.
    dir.Write("Abonents.ini", "[ABONENT1]\r\n[ABONENT4]\nName=A\nTelNum=1\n[ABONENT32]\r\nTelNum=9\r\n"
                              "[Other]\r\nTelNum=8\r\n");
    Abonents[0].SetPhone("old");
    LoadAbonents();
    EXPECT_EQ(Abonents[0].GetPhone(), "");
    EXPECT_EQ(Abonents[1].GetName(), "");
    EXPECT_EQ(Abonents[1].GetPhone(), "");
    EXPECT_EQ(Abonents[1].Send, 0);
    EXPECT_EQ(Abonents[4].GetName(), "A");
    EXPECT_EQ(Abonents[4].GetPhone(), "1");
    for (std::size_t i = 5; i < AbonentCount; ++i)
        EXPECT_EQ(Abonents[i].GetPhone(), "") << i;

    // A missing file is an empty list, and no file is made by reading.
    TempFolder empty;
    Abonents[4].SetPhone("x");
    LoadAbonents();
    EXPECT_EQ(Abonents[4].GetPhone(), "");
    EXPECT_FALSE(empty.Exists("Abonents.ini"));
}

TEST_F(AbonentsTest, NoNumberLeavesNoFile) {
    // An old file holding a number is removed when only a name-only slot is left; a second save
    // then still succeeds.
    dir.Write("Abonents.ini", "[ABONENT0]\r\nTelNum=1\r\n");
    Abonents[2].SetName("Name only");
    ASSERT_TRUE(SaveAbonents());
    EXPECT_FALSE(dir.Exists("Abonents.ini"));
    EXPECT_TRUE(SaveAbonents()); // nothing to remove
}

TEST_F(AbonentsTest, TextsAreCutAndAssignKeepsForeignFlagBits) {
    ABONENT a;
    // 80 characters in all. 63 remain, which is more than 63 UTF-8 bytes, so the cut counts
    // characters.
    std::string name(40, 'x');
    for (int i = 0; i < 40; ++i)
        name += "Ж";
    a.SetName(name);
    EXPECT_EQ(Utf8Length(a.GetName()), 63u);
    a.SetPhone(std::string(40, '7'));
    EXPECT_EQ(a.GetPhone(), std::string(31, '7'));

    ABONENT src;
    src.SetName("Src");
    src.SetPhone("123");
    src.Send = 0x7FFF0000 | AbonentSendIntrusion;
    ABONENT dst;
    // Assign replaces the destination's AbonentSendAll bits with the source's and keeps its other
    // bits: 0x100 stays, and the source's 0x7FFF0000 is not taken.
    dst.Send = 0x100 | AbonentSendAll;
    ABONENT::Assign(dst, src);
    EXPECT_EQ(dst.GetName(), "Src");
    EXPECT_EQ(dst.GetPhone(), "123");
    EXPECT_EQ(dst.Send, 0x100 | AbonentSendIntrusion);
}
