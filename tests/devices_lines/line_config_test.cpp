/*
 * Checks how line records are read from and written to the numbered [CMVn] sections of "Cmv.ini",
 * how a record is described as text, and how the SDP triple is written as text and parsed back.
 * Each test makes a TempFolder and then names only files, so the config calls are checked against
 * files in that folder. The tests pin down the saved form, which is Windows-1251 with CR LF and a
 * fixed key order. They also pin down the defaults and wrapping for missing or bad values, the
 * length cuts on texts, and counting that stops at the first missing section number.
 */
#include "devices/polling/line_config.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Three lines with every key, one with Cyrillic text, and keys in an unusual order.
const std::string kThreeLines =
    "[CMV0]\r\nRemote=0\r\nComPort=2\r\nPort=2000\r\nName=\r\nLuchNumbers=1,2,3\r\n"
    "Threshold=100\r\nSignal=20\r\nSilence=300\r\nUse=0\r\nLog=1\r\nDisabled=0\r\n"
    "[CMV1]\r\nRemote=2\r\nComPort=5\r\nPort=5001\r\nName=шлюз-1\r\nLuchNumbers=7\r\n"
    "Threshold=120\r\nSignal=30\r\nSilence=500\r\nUse=1\r\nLog=0\r\nDisabled=1\r\n"
    "[CMV2]\r\nDisabled=0\r\nName=10.0.0.5\r\nRemote=4\r\nPort=-1\r\nComPort=-1\r\n"
    "LuchNumbers=20,21\r\nThreshold=0\r\nSignal=-5\r\nSilence=0\r\nUse=0\r\nLog=0\r\n";

// The canonical form of a record as CmvInfoSave writes it.
std::string Section(int n, int remote, int com, int port, const std::string& name, const std::string& luch,
                    int threshold, int signal, int silence, int use, int log, int disabled) {
    // Every save writes the keys in this order, whatever order the loaded file had, so comparing
    // whole files checks both the values and the order.
    return "[CMV" + std::to_string(n) + "]\r\nRemote=" + std::to_string(remote) +
           "\r\nComPort=" + std::to_string(com) + "\r\nPort=" + std::to_string(port) + "\r\nName=" + name +
           "\r\nLuchNumbers=" + luch + "\r\nThreshold=" + std::to_string(threshold) +
           "\r\nSignal=" + std::to_string(signal) + "\r\nSilence=" + std::to_string(silence) +
           "\r\nUse=" + std::to_string(use) + "\r\nLog=" + std::to_string(log) +
           "\r\nDisabled=" + std::to_string(disabled) + "\r\n";
}

} // namespace

TEST(LineConfig, HandMadeFileSurvivesLoadAndSave) {
    TempFolder dir;
    // The file on disk is Windows-1251, so the text is converted before writing; CMV1's Cyrillic
    // name coming back as UTF-8 shows the load converts it back.
    dir.Write("Cmv.ini", Utf8ToCp1251(kThreeLines));
    ASSERT_EQ(CmvInfoCount(), 3);

    CMVINFO lines[3];
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CmvInfoLoad(lines[n], n));
    EXPECT_EQ(lines[1].Remote, 2);
    EXPECT_EQ(lines[1].ComPort, 5);
    EXPECT_EQ(lines[1].Port, 5001);
    EXPECT_EQ(lines[1].Name, "шлюз-1");
    EXPECT_EQ(lines[1].LuchNumbers, "7");
    EXPECT_EQ(lines[1].Sdp.Threshold, 120);
    EXPECT_EQ(lines[1].Sdp.Signal, 30);
    EXPECT_EQ(lines[1].Sdp.Silence, 500);
    EXPECT_TRUE(lines[1].Sdp.Use);
    EXPECT_FALSE(lines[1].Log);
    EXPECT_TRUE(lines[1].Disabled);
    EXPECT_TRUE(lines[0].Log);
    // CMV2 lists Disabled first and its other keys out of order, yet it loads by key name, and
    // negative values such as Port=-1 and Signal=-5 are kept.
    EXPECT_EQ(lines[2].Port, -1);
    EXPECT_EQ(lines[2].Sdp.Signal, -5);

    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CmvInfoSave(lines[n], n, "Copy.ini"));
    const std::string expected = Section(0, 0, 2, 2000, "", "1,2,3", 100, 20, 300, 0, 1, 0) +
                                 Section(1, 2, 5, 5001, "шлюз-1", "7", 120, 30, 500, 1, 0, 1) +
                                 Section(2, 4, -1, -1, "10.0.0.5", "20,21", 0, -5, 0, 0, 0, 0);
    EXPECT_EQ(dir.Read("Copy.ini"), Utf8ToCp1251(expected)); // Windows-1251, CR LF

    // Saving back into "Cmv.ini" changes nothing but the key order of CMV2.
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(CmvInfoSave(lines[n], n));
    CMVINFO again;
    ASSERT_TRUE(CmvInfoLoad(again, 2));
    EXPECT_EQ(again.Name, "10.0.0.5");
    EXPECT_EQ(again.LuchNumbers, "20,21");
    EXPECT_EQ(again.Remote, 4);
}

TEST(LineConfig, BadValuesAndDefaults) {
    TempFolder dir;
    const std::string longName(40, 'n');
    std::string longLuch;
    for (int i = 1; i <= 30; ++i)
        longLuch += std::to_string(i) + ",";
    dir.Write("Cmv.ini",
              "[CMV0]\r\n"
              "[CMV1]\r\nRemote=abc\r\nPort=12x\r\nThreshold=300\r\nUse=2\r\nLog=yes\r\nSignal=\r\n"
              "Name=" +
                  longName + "\r\nLuchNumbers=" + longLuch +
                  "\r\n"
                  "[CMV2]\r\nRemote=7\r\nThreshold=-1\r\n");

    // A section without keys.
    CMVINFO empty;
    // An empty [CMV0] still loads, and each missing key takes its default: Port 2000, Threshold
    // 100, Signal 20, Silence 300, Use false.
    ASSERT_TRUE(CmvInfoLoad(empty, 0));
    EXPECT_EQ(empty.Remote, 0);
    EXPECT_EQ(empty.ComPort, 0);
    EXPECT_EQ(empty.Port, 2000);
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.Sdp.Threshold, 100);
    EXPECT_EQ(empty.Sdp.Signal, 20);
    EXPECT_EQ(empty.Sdp.Silence, 300);
    EXPECT_FALSE(empty.Sdp.Use);
    // ComPort counts from zero in the record, so ComPort 0 is shown as COM1.
    EXPECT_EQ(CmvInfoDescribe(empty), "ЦМВ-Л-4 (COM1)");

    CMVINFO bad;
    ASSERT_TRUE(CmvInfoLoad(bad, 1));
    // A value that is not a number reads as 0 (Remote=abc, and Log=yes below), while a number
    // followed by other text keeps its leading digits, so Port=12x gives 12.
    EXPECT_EQ(bad.Remote, 0);
    EXPECT_EQ(bad.Port, 12);
    EXPECT_EQ(bad.Sdp.Threshold, 44); // 300 modulo 256
    EXPECT_TRUE(bad.Sdp.Use);
    EXPECT_FALSE(bad.Log);
    EXPECT_EQ(bad.Sdp.Signal, 0); // present but empty
    // Name keeps its first 31 characters and LuchNumbers its first 63.
    EXPECT_EQ(bad.Name, longName.substr(0, 31));
    EXPECT_EQ(bad.LuchNumbers, longLuch.substr(0, 63));
    // The save writes the values as they were loaded, not the original text: Threshold=44, an
    // explicit Signal=0, and Use=2 saved as Use=1.
    ASSERT_TRUE(CmvInfoSave(bad, 1));
    const std::string text = dir.Read("Cmv.ini");
    EXPECT_NE(text.find("\r\nThreshold=44\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSignal=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nUse=1\r\nLog=0\r\n"), std::string::npos);

    CMVINFO unknown;
    ASSERT_TRUE(CmvInfoLoad(unknown, 2));
    EXPECT_EQ(unknown.Remote, 7); // still loaded
    // Threshold=-1 wraps the same way as 300 does: -1 + 256 gives 255.
    EXPECT_EQ(unknown.Sdp.Threshold, 255);
    EXPECT_EQ(CmvInfoDescribe(unknown), "Тип неизвестен");

    // Texts longer than the record's fields are cut on save too.
    CMVINFO wide;
    // In Windows-1251 each Ж is one byte, so 20 a's plus 15 of them make 35 bytes; the saved name
    // is cut to 31 bytes, which leaves 20 a's and 11 Ж bytes.
    wide.Name = std::string(20, 'a') + "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";
    ASSERT_TRUE(CmvInfoSave(wide, 5, "Wide.ini"));
    ASSERT_NE(dir.Read("Wide.ini").find("Name=" + std::string(20, 'a') + std::string(11, '\xC6') + "\r\n"),
              std::string::npos);
}

TEST(LineConfig, ReadingStopsAtTheFirstMissingNumber) {
    TempFolder dir;
    dir.Write("Cmv.ini", "[CMV0]\r\nRemote=0\r\n[CMV1]\r\nRemote=3\r\n[CMV3]\r\nRemote=1\r\n");
    EXPECT_EQ(CmvInfoCount(), 2);

    CMVINFO record;
    record.Name = "untouched";
    // A missing section makes the load fail without touching the record; Port 2000 is what a
    // default-made CMVINFO already holds.
    EXPECT_FALSE(CmvInfoLoad(record, 2));
    EXPECT_EQ(record.Name, "untouched");
    EXPECT_EQ(record.Port, 2000);

    // Adding a line fills the gap, never goes after CMV3.
    EXPECT_EQ(CmvInfoAdd(CmvInfoNew(9)), 2);
    EXPECT_EQ(CmvInfoCount(), 4);
}

TEST(LineConfig, MissingFileHasNoLines) {
    TempFolder dir;
    CMVINFO record;
    EXPECT_FALSE(CmvInfoLoad(record, 0));
    EXPECT_EQ(CmvInfoCount(), 0);
    EXPECT_TRUE(dir.Exists("Cmv.ini")); // made empty by the INI engine
    EXPECT_EQ(dir.Read("Cmv.ini"), "");
}

// Remote 0 and 3 show a COM port counted from one, Remote 1, 2 and 4 show Name and Port, and an
// unknown type gets its own text. Disabled appends "  - ВЫКЛЮЧЕН" to any of them.
TEST(LineConfig, Descriptions) {
    const struct {
        int Remote;
        int ComPort;
        int Port;
        const char* Name;
        bool Disabled;
        const char* Text;
    } cases[] = {
        {0, 0, 2000, "", false, "ЦМВ-Л-4 (COM1)"},
        {1, 3, 4001, "conv", false, "ЦМВ-Л-4 ZO2DOD:conv (порт 4001)"},
        {2, 0, 5001, "gw1", false, "ZUL73GW:gw1 (порт 5001)"},
        {2, 0, 5001, "gw1", true, "ZUL73GW:gw1 (порт 5001)  - ВЫКЛЮЧЕН"},
        {3, 9, 0, "", false, "ЦМВ-М  (COM10)"},
        {4, 0, 6000, "head", false, "ЦМВ-МE head (порт 6000)"},
        {5, 0, 0, "", true, "Тип неизвестен  - ВЫКЛЮЧЕН"},
    };
    for (const auto& c : cases) {
        CMVINFO record;
        record.Remote = static_cast<std::uint8_t>(c.Remote);
        record.ComPort = c.ComPort;
        record.Port = c.Port;
        record.Name = c.Name;
        record.Disabled = c.Disabled;
        EXPECT_EQ(CmvInfoDescribe(record), c.Text);
    }
}

TEST(LineConfig, SdpText) {
    // SdpToText writes Threshold, Signal and Silence separated by single blanks and leaves Use
    // out; an int at either end of its range prints in full.
    SDPPARAMS v{7, 8, 9, true};
    EXPECT_EQ(SdpToText(v), "7 8 9");
    v = {-1, 0, 2147483647, false};
    EXPECT_EQ(SdpToText(v), "-1 0 2147483647");

    const std::string far = std::string(33, 'x') + " 5 6"; // the first blank lies past the scan limit
    // Here the first blank is at index 20, inside the limit, so Signal and Silence are read, while
    // Threshold, made of x's, reads as 0.
    const std::string near = std::string(20, 'x') + " 5 6";
    const struct {
        std::string Text;
        SDPPARAMS Result;
    } cases[] = {
        {"120 30 500", {120, 30, 500, true}},
        {"120", {120, 1, 2, true}},
        {"120 ", {120, 1, 2, true}},
        {"120 30", {120, 30, 2, true}},
        {"-5   +6    7abc", {-5, 6, 7, true}},
        {"a b c", {0, 0, 0, true}},
        {"", {0, 1, 2, true}},
        {far, {0, 1, 2, true}},
        {near, {0, 5, 6, true}},
        // The scans share one count of characters passed.
        {std::string("1") + std::string(29, ' ') + "2 3", {1, 2, 3, true}},
        {std::string("1") + std::string(30, ' ') + "2 3", {1, 2, 2, true}},
        {std::string("1") + std::string(32, ' ') + "2 3", {1, 1, 2, true}},
    };
    // Every case starts from Threshold 99, Signal 1 and Silence 2. Threshold is always
    // overwritten, with 0 when there is no number, while Signal and Silence keep 1 and 2 when
    // their part is not found, as with "120" or the empty text.
    for (const auto& c : cases) {
        // In the last three cases the blank before "3" sits at index 31 with 29 blanks and at
        // index 32 with 30 blanks, and with 32 blanks the blank before "2" sits at index 32. A
        // part is read only when that blank lies before index 32.
        SDPPARAMS sdp{99, 1, 2, true};
        SdpFromText(sdp, c.Text);
        EXPECT_EQ(sdp.Threshold, c.Result.Threshold) << '"' << c.Text << '"';
        EXPECT_EQ(sdp.Signal, c.Result.Signal) << '"' << c.Text << '"';
        EXPECT_EQ(sdp.Silence, c.Result.Silence) << '"' << c.Text << '"';
        EXPECT_TRUE(sdp.Use);
    }
}
