/*
 * Checks the settings table, whose rows tie an INI section and key in "Lift.ini" to a global
 * variable, a value type and a default. A global test environment notes, before any test runs,
 * every global that does not hold its default. The fixture resets the settings before each test
 * and writes and reads "Lift.ini" through TFastIniFile, converting between UTF-8 and Windows-1251.
 * The tests cover the table's shape and the exact text of a first save. They also cover round
 * trips, how missing, empty and bad values load, how existing key spellings and unknown sections
 * survive a save, the owner-only main file and the separate subscriber file.
 */
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "remote/abonents.h"
#include "tests/core_settings/settings_test_util.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

// Whether every setting held its default before any test ran (checked before main's tests start).
std::vector<std::string> InitialMismatches;

// Runs once before the first test, so it sees the globals as static initialisation left them. Each
// row's current text is compared with its default text. KpwMax and the twelve "TK" and "Svet"
// entries are written to "Lift.ini" but are not table rows, so their defaults are checked by hand
// here.
class InitialValuesSnapshot : public ::testing::Environment {
public:
    void SetUp() override {
        for (std::size_t i = 0; i < SettingsTableRows; ++i) {
            const TSettingRow& row = SettingsTable[i];
            if (CurrentText(row) != DefaultText(row))
                InitialMismatches.push_back(std::string(row.Section) + "/" + row.Key);
        }
        if (KpwMax.load() != 32767)
            InitialMismatches.push_back("KpwMax");
        for (const TAutoTestTime& t : AutoTestTimes)
            if (t.Hour != 0 || t.Min != 0)
                InitialMismatches.push_back("TK");
        for (const TLightingTime& t : LightingSchedule)
            if (t.HourOn != 21 || t.MinOn != 0 || t.HourOff != 9 || t.MinOff != 0)
                InitialMismatches.push_back("Svet");
    }
};
// Registering from a namespace-scope initialiser makes gtest run this environment before any test,
// and gtest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const InitialSnapshot =
    ::testing::AddGlobalTestEnvironment(new InitialValuesSnapshot);

// Counts matches that may overlap, because each search restarts one byte after the last hit: "aa"
// is found twice in "aaa".
std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

class SettingsTableTest : public ::testing::Test {
protected:
    // Every test starts from the defaults, whatever the previous test left in the globals.
    void SetUp() override { ResetSettings(); }

    // Loads the settings from a hand-made "Lift.ini" (UTF-8 here, Windows-1251 on disk).
    void LoadFrom(const std::string& utf8) {
        dir.Write("Lift.ini", Utf8ToCp1251(utf8));
        TFastIniFile ini(dir.File("Lift.ini"));
        LoadSettings(ini);
    }
    // Saves the settings into "Lift.ini" and gives the file as UTF-8.
    std::string SaveToText() {
        TFastIniFile ini(dir.File("Lift.ini"));
        SaveSettings(ini);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value; a failed save still yields whatever the file holds.
        EXPECT_TRUE(ini.Save());
        return Cp1251ToUtf8(dir.Read("Lift.ini"));
    }

    SettingsSnapshot settings;
    TempFolder dir;
};

} // namespace

TEST(SettingsTableShape, GlobalsStartWithTheTableDefaults) {
    EXPECT_TRUE(InitialMismatches.empty()) << ::testing::PrintToString(InitialMismatches);
}

// Pins use row numbers from 1, hence the index p.Row - 1 below.
TEST(SettingsTableShape, RowsSectionsAndTypes) {
    // The interleaving of the sections, pinned at the rows where it changes (row numbers from 1).
    struct Pin {
        std::size_t Row;
        const char* Section;
        const char* Key;
    };
    const Pin pins[] = {{1, "Map", "FileName"},
                        {2, "Setup", "Pass"},
                        {49, "Setup", "VoiceSwitch"},
                        {50, "Micr", "Mix"},
                        {54, "Aux", "Mix"},
                        {57, "Aux", "Ctrl"},
                        {58, "Setup", "TempTemplate"},
                        {76, "Setup", "Gudok"},
                        {77, "Opros", "Fast"},
                        {78, "Setup", "CallMORepeat"},
                        {109, "Setup", "DeleteAudio"},
                        {110, "Mute", "Mix"},
                        {114, "Setup", "UseMute"},
                        {136, "Setup", "SpeakOpros"},
                        {137, "MicRec", "Mix"},
                        {141, "Setup", "Sens"},
                        {166, "Setup", "CmvTimeOut"},
                        {167, "H323", "H323LogLevel"},
                        {179, "H323", "EndpointAlias"},
                        {180, "USB", "UseTVPSP5"},
                        {182, "Setup", "DayReportFile"},
                        {202, "Setup", "AutoSwitch"},
                        {203, "Z8SRV", "Login"},
                        {211, "Z8SRV", "WebAuthorization"}};
    for (const Pin& p : pins) {
        EXPECT_STREQ(SettingsTable[p.Row - 1].Section, p.Section) << "row " << p.Row;
        EXPECT_STREQ(SettingsTable[p.Row - 1].Key, p.Key) << "row " << p.Row;
    }
    // Past the last row sits one more row whose target is empty, at index SettingsTableRows.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SettingsTable[SettingsTableRows].Target));

    std::set<std::string> keys;
    std::set<const void*> targets;
    std::size_t perType[4] = {};
    for (std::size_t i = 0; i < SettingsTableRows; ++i) {
        const TSettingRow& row = SettingsTable[i];
        ASSERT_FALSE(std::holds_alternative<std::monostate>(row.Target)) << i;
        // A key may be at most 31 bytes long.
        EXPECT_LE(std::string_view(row.Key).size(), 31u);
        // Section and key together must be unique; a key alone may repeat, as "Mix" does in four
        // sections.
        EXPECT_TRUE(keys.insert(std::string(row.Section) + "/" + row.Key).second) << row.Key;
        // Each row's pointer is pulled out of the variant, and no two rows may point to the same
        // variable.
        const void* target = std::visit(
            [](auto p) -> const void* {
                if constexpr (std::is_pointer_v<decltype(p)>)
                    return p;
                else
                    return nullptr;
            },
            row.Target);
        EXPECT_TRUE(targets.insert(target).second) << row.Key;
        // The row's type agrees with its variable.
        const std::size_t kind = row.Target.index();
        // Indexed by the position of the variant's alternative: positions 0 and 1 both map to text
        // and positions 4 and 5 both to 16-bit. A row's declared type is thus checked against the
        // kind of variable it points to.
        const TSettingType expected[] = {SettingText, SettingText,  SettingInt,
                                         SettingBool, SettingInt16, SettingInt16};
        EXPECT_EQ(row.Type, expected[kind]) << row.Key;
        ++perType[row.Type];
    }
    // 15 + 71 + 114 + 11 = 211. Every row must therefore fall under one of these four types.
    EXPECT_EQ(perType[SettingText], 15u);
    EXPECT_EQ(perType[SettingInt], 71u);
    EXPECT_EQ(perType[SettingBool], 114u);
    EXPECT_EQ(perType[SettingInt16], 11u);
}

// "Lift.ini" as the first save writes it, every key with its default (LF here, CR LF in the file).
constexpr std::string_view FirstSaveText = R"([Map]
FileName=default.lmp
[Setup]
Pass=
MapMove=1
MapAdd=1
MapDelete=1
MapEditPoint=1
MapPuskoNal=1
MapCopy=1
OprosPeriod=1000
OprosPause=10
TempPorog=80
TempGradient=5
TempLevel=2
ComPort=0
LogInOut=1
LogCall=1
LogStopPress=0
LogAnswer=1
LogLiftBreak=1
LogBzl=1
LogLiftMove=0
LogBzlErr=0
LogComErr=0
LogMax=4096
LogOhrana=0
LogNoAnswer=0
LogReset=0
LogTemp=1
LogAParam=0
LogDebug=0
SoundCall=1
SoundLiftBreak=1
SoundStopPress=0
SoundBzl=1
SoundOhrana=0
SoundTemp=1
SoundBzlErr=0
SoundNoAnswer=0
SoundNoLiftMove=1
SoundPrefix=1
SoundAttention=1
SoundSmoke=1
SoundSmokeNoAnswer=1
NightMode=1
SoundType=0
SndRecAll=0
MP3=0
SndRecType=1
VoiceSwitch=1
TempTemplate=T=%02d°
NoZero=1
NoMoveTime=900
ShowPeriod=0
NeedAutoCheck=0
NeedAutoTest=0
AutoOnBZL=0
StartHour=2
StartMin=0
ShowLogLast=0
UseVoiceFile=1
SvetOnOff=0
SoundAnswer=0
NetX=4
NetY=4
UseNet=0
MoveLinked=1
RepeatCall=60
Gudok=5
CallMORepeat=1
Filter=1
TestPorog=50
TestDB=15
TempStopLift=1
TemperatureLog=1
TestLen=700
ShowStop=0
UsePointSetPage=1
UsePuskonalPage=0
NoStopLiftMove=0
RestoreMixer=0
SmsPort=-1
SmsEnable=0
SmsZapros=0
VMEnable=0
VMPause=20
VMFile=
RecVolume=32768
LiftBreakShow=1
TKPause=0
StartHintTime=600
HintTime=4000
HintR=1
HintG=0
HintB=0
HintStyle=3
LkMessage=0
MaxProgTime=2000
MapButtons=1
RestoreRecord=0
DeleteAudio=0
UseMute=0
EnableRestartWindow=0
RemoteRecordPause=0
NorvekEnable=0
A1=2
A2=1
UseVideoLine=0
UseIpTel=1
RemoteControl=0
SigMonSim=0
QemOnStart=1
CheckAdr=1
GraphHints=0
BlockComplex=0
CalFiles=0
EnableIpLog=0
H323Zul73gw=1740
BlockComplexTime=600
CheckTumbler=0
TumblerSound=1
TumblerTime=600
TumblerToFile=1
SpeakOpros=1
Sens=30
AutoBlock=1
EnableTouchMemory=0
MapDisableClose=0
AudioOutDevice=
AudioInDevice=
Avtoporog=0
AvtoporogPeriod=60
AvtoporogAttempts=3
AvtoporogLog=1
AvtoporogStartPos=0
AvtoporogEndPos=168
SendTmOwner=1
ShowTK=0
ShowGoodTK=0
TkToNorvek=0
ShowFoto=0
VoiceKPW=0
AutoCloseFoto=30
ShowCmvLeds=1
ShowValTK=0
CopyLinked=0
UseScreenSaver=1
ScreenSaver=1
UseDoc=0
CmvTimeOut=1500
DayReportFile=1
DayReportFileDirectory=
LogShow=-1
LogShowSaved=-1
LogReverse=0
MaxDigitalNoise=30
ShowValOhrana=0
ValOhranaUseSmoke=0
CamMax=1
AutoCall=0
AlarmDays=7
EnableKeyMessage=0
DigitalLevelMin=2
PassengerAlarm=0
FilterTime=0
FilterOnHour=18
FilterOnMin=0
FilterOffHour=8
FilterOffMin=0
OhranaAlarmDays=7
AutoSwitch=30
KpwMax=32767
[Micr]
Mix=-1
Dst=-1
Src=-1
Ctrl=-1
[Aux]
Mix=-1
Dst=-1
Src=-1
Ctrl=-1
[Opros]
Fast=1
[Mute]
Mix=-1
Dst=-1
Src=-1
Ctrl=-1
[MicRec]
Mix=-1
Dst=-1
Src=-1
Ctrl=-1
[H323]
H323LogLevel=0
SoundBuffers=3
G711Frames=30
DisableFastStart=0
DisableTunnel=0
DisableH245=0
JitterMin=50
JitterMax=50
UseGatekeeper=0
GatekeeperAdr=
GatekeeperId=
GatekeeperPassword=
EndpointAlias=
[USB]
UseTVPSP5=0
CallTVPSP5=0
[Z8SRV]
Login=user
Password=user
LoginFull=admin
PasswordFull=admin
Port=9900
MaxClients=1
Enabled=0
WebServerEnabled=1
WebAuthorization=1
[TK]
Hour1=0
Min1=0
Hour2=0
Min2=0
Hour3=0
Min3=0
Hour4=0
Min4=0
Hour5=0
Min5=0
Hour6=0
Min6=0
Hour7=0
Min7=0
Hour8=0
Min8=0
Hour9=0
Min9=0
Hour10=0
Min10=0
Hour11=0
Min11=0
Hour12=0
Min12=0
[Svet]
HourOn1=21
MinOn1=0
HourOff1=9
MinOff1=0
HourOn2=21
MinOn2=0
HourOff2=9
MinOff2=0
HourOn3=21
MinOn3=0
HourOff3=9
MinOff3=0
HourOn4=21
MinOn4=0
HourOff4=9
MinOff4=0
HourOn5=21
MinOn5=0
HourOff5=9
MinOff5=0
HourOn6=21
MinOn6=0
HourOff6=9
MinOff6=0
HourOn7=21
MinOn7=0
HourOff7=9
MinOff7=0
HourOn8=21
MinOn8=0
HourOff8=9
MinOff8=0
HourOn9=21
MinOn9=0
HourOff9=9
MinOff9=0
HourOn10=21
MinOn10=0
HourOff10=9
MinOff10=0
HourOn11=21
MinOn11=0
HourOff11=9
MinOff11=0
HourOn12=21
MinOn12=0
HourOff12=9
MinOff12=0
)";

// A save straight after ResetSettings, onto a path with no file, must give FirstSaveText exactly,
// once the loop below turns each '\n' into CR LF.
TEST_F(SettingsTableTest, FirstSaveWritesEveryKeyWithItsDefault) {
    const std::string text = SaveToText();

    std::string expected;
    for (const char c : FirstSaveText) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(text, expected);
    // The degree sign is one Windows-1251 byte on disk.
    EXPECT_NE(dir.Read("Lift.ini").find("TempTemplate=T=%02d\xB0\r\n"), std::string::npos);
}

// Every row gets a value other than its default; the settings are then saved, reset and loaded
// back, and each row's text form must match what it was before the save.
TEST_F(SettingsTableTest, EverySettingSurvivesASaveAndLoad) {
    // A value other than the default in every row.
    for (std::size_t i = 0; i < SettingsTableRows; ++i) {
        const TSettingRow& row = SettingsTable[i];
        // Strings carry Cyrillic text plus the key, so each is distinct and needs Windows-1251.
        // Flags take the opposite of their default, and 32-bit numbers alternate between 100000 +
        // i and -7 - i. Signed 16-bit numbers take -300 - i, and unsigned 16-bit ones take 40000,
        // above the signed 16-bit range.
        std::visit(
            [&](auto target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, std::string>)
                    *target = "Знач " + std::string(row.Key);
                else if constexpr (std::is_same_v<T, std::atomic<bool>>)
                    target->store(row.Default == 0);
                else if constexpr (std::is_same_v<T, std::atomic<std::int32_t>>)
                    target->store(static_cast<std::int32_t>(i % 2 ? 100000 + i : -7 - static_cast<int>(i)));
                else if constexpr (std::is_same_v<T, std::atomic<std::int16_t>>)
                    target->store(static_cast<std::int16_t>(-300 - static_cast<int>(i)));
                else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>)
                    target->store(40000);
            },
            row.Target);
    }
    CallMORepeat = 4; // values above 5 are limited on load
    // 65535 is above the signed 16-bit range, yet KpwMax must be written and read back as 65535.
    KpwMax = 65535;
    for (int n = 0; n < 12; ++n)
        AutoTestTimes[n] = {static_cast<std::uint8_t>(n + 1), static_cast<std::uint8_t>(n * 5)};
    for (int m = 0; m < 12; ++m)
        LightingSchedule[m] = {static_cast<std::uint8_t>(18 + m % 4), static_cast<std::uint8_t>(m),
                               static_cast<std::uint8_t>(6 + m % 3), static_cast<std::uint8_t>(59 - m)};

    std::vector<std::string> before;
    for (std::size_t i = 0; i < SettingsTableRows; ++i)
        before.push_back(CurrentText(SettingsTable[i]));
    // Copies of the two arrays taken before the save, to compare with after loading.
    const auto testTimes = AutoTestTimes;
    const auto lighting = LightingSchedule;

    const std::string text = SaveToText();
    // Port holds 40000 but is written as -25536, its 16 bits read as signed (40000 - 65536);
    // loading turns it back into 40000.
    EXPECT_NE(text.find("\r\nPort=-25536\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nKpwMax=65535\r\n"), std::string::npos);
    // Reset before loading, with the default 1000 checked, so every value that follows can only
    // come from the file.
    ResetSettings();
    ASSERT_EQ(OprosPeriod.load(), 1000);

    TFastIniFile ini(dir.File("Lift.ini"));
    LoadSettings(ini);
    for (std::size_t i = 0; i < SettingsTableRows; ++i)
        EXPECT_EQ(CurrentText(SettingsTable[i]), before[i]) << SettingsTable[i].Key;
    EXPECT_EQ(Port.load(), 40000);
    EXPECT_EQ(KpwMax.load(), 65535);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(AutoTestTimes[n].Hour, testTimes[n].Hour);
        EXPECT_EQ(AutoTestTimes[n].Min, testTimes[n].Min);
    }
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(LightingSchedule[m].HourOn, lighting[m].HourOn);
        EXPECT_EQ(LightingSchedule[m].MinOn, lighting[m].MinOn);
        EXPECT_EQ(LightingSchedule[m].HourOff, lighting[m].HourOff);
        EXPECT_EQ(LightingSchedule[m].MinOff, lighting[m].MinOff);
    }
}

// Keys present with empty values read as empty text, 0 or off. Keys absent from the file take
// their defaults even where the test set another value just before, as with OprosPause, LogMax and
// Login.
TEST_F(SettingsTableTest, MissingKeysTakeDefaultsAndEmptyValuesReadAsNothing) {
    OprosPause = 1;
    LogMax = 2;
    Login = "changed";
    LoadFrom("[Setup]\r\nOprosPeriod=\r\nPass=\r\nMapMove=\r\nStartHour=\r\nTempTemplate=\r\n"
             "[Z8SRV]\r\nPassword=\r\n[TK]\r\nHour1=\r\n[Svet]\r\nHourOn1=\r\n");
    // Present but empty: "", 0, off.
    EXPECT_EQ(OprosPeriod.load(), 0);
    EXPECT_EQ(Pass, "");
    EXPECT_FALSE(MapMove.load());
    EXPECT_EQ(StartHour.load(), 0);
    EXPECT_EQ(TempTemplate, "");
    EXPECT_EQ(Password, "");
    // The TK and Svet entries follow the same rule: an empty value gives 0, a missing one its
    // default.
    EXPECT_EQ(AutoTestTimes[0].Hour, 0);
    EXPECT_EQ(LightingSchedule[0].HourOn, 0);
    // Missing: the default.
    EXPECT_EQ(OprosPause.load(), 10);
    EXPECT_EQ(LogMax.load(), 4096);
    EXPECT_EQ(Login, "user");
    EXPECT_TRUE(MapAdd.load());
    EXPECT_EQ(FileName, "default.lmp");
    EXPECT_EQ(MicRecCtrl.load(), -1);
    EXPECT_EQ(Port.load(), 9900);
    EXPECT_EQ(LightingSchedule[1].HourOn, 21);
    EXPECT_EQ(LightingSchedule[0].HourOff, 9);
    EXPECT_EQ(KpwMax.load(), 32767);
}

TEST_F(SettingsTableTest, ValuesOutOfRangeAndBadNumbers) {
    struct Case {
        const char* Line;
        std::int32_t CallMO;
    };
    // The expected values fit a number cut to 16 bits and compared unsigned with the limit of 5:
    // 65539 leaves 3, -1 becomes 65535 and is limited to 5, and text that is no number gives 0.
    for (const Case& c : {Case{"CallMORepeat=9", 5}, Case{"CallMORepeat=-1", 5}, Case{"CallMORepeat=5", 5},
                          Case{"CallMORepeat=3", 3}, Case{"CallMORepeat=0", 0}, Case{"CallMORepeat=65539", 3},
                          Case{"CallMORepeat=x", 0}}) {
        LoadFrom(std::string("[Setup]\r\n") + c.Line + "\r\n");
        EXPECT_EQ(CallMORepeat.load(), c.CallMO) << c.Line;
    }

    // Worked values: "yes" is no number and gives off, and 2 is nonzero and gives on. "12abc"
    // keeps its leading 12, and KpwMax 70000 - 65536 = 4464. A1 40000 - 65536 = -25536, Hour1 300
    // - 256 = 44, Min1 -1 gives 255, MinOff12 256 gives 0, and Port -25536 reads back as 40000.
    LoadFrom("[Setup]\r\nMapMove=yes\r\nMapAdd=2\r\nOprosPeriod=12abc\r\nKpwMax=70000\r\nA1=40000\r\n"
             "[TK]\r\nHour1=300\r\nMin1=-1\r\n[Svet]\r\nMinOff12=256\r\n[Z8SRV]\r\nPort=-25536\r\n");
    EXPECT_FALSE(MapMove.load());
    EXPECT_TRUE(MapAdd.load());
    EXPECT_EQ(OprosPeriod.load(), 12);
    EXPECT_EQ(KpwMax.load(), 4464);
    EXPECT_EQ(A1.load(), -25536);
    EXPECT_EQ(AutoTestTimes[0].Hour, 44);
    EXPECT_EQ(AutoTestTimes[0].Min, 255);
    EXPECT_EQ(LightingSchedule[11].MinOff, 0);
    EXPECT_EQ(Port.load(), 40000);

    // A save writes the values as they were loaded, not as the file spelled them.
    const std::string text = SaveToText();
    EXPECT_NE(text.find("\r\nMapMove=0\r\nMapAdd=1\r\nOprosPeriod=12\r\nKpwMax=4464\r\nA1=-25536\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("[TK]\r\nHour1=44\r\nMin1=255\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPort=-25536\r\n"), std::string::npos);
}

// Section and key are found whatever their letter case. The save keeps the file's own spelling in
// place, writes no second key in the table's spelling, and adds the missing [Map] section once.
TEST_F(SettingsTableTest, KeyInAnotherLetterCaseIsReadAndKeptOnSave) {
    LoadFrom("[SETUP]\r\nOPROSPERIOD=500\r\n");
    EXPECT_EQ(OprosPeriod.load(), 500);
    OprosPeriod = 750;
    const std::string text = SaveToText();
    EXPECT_TRUE(text.starts_with("[SETUP]\r\nOPROSPERIOD=750\r\nPass=\r\n")) << text.substr(0, 60);
    EXPECT_EQ(Count(text, "OprosPeriod"), 0u);
    EXPECT_EQ(Count(text, "[Map]"), 1u);
}

TEST_F(SettingsTableTest, MainSettingsFileIsOwnerOnly) {
    const auto mode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat(dir.File(name).c_str(), &st), 0);
        return st.st_mode & 0777;
    };

    // A file brought from elsewhere, readable by all.
    dir.Write("Lift.ini", "[Setup]\r\nOprosPeriod=1234\r\n[Window]\r\nLeft=5\r\n");
    ::chmod(dir.File("Lift.ini").c_str(), 0644);
    // Opening the main file sets its permissions to owner read and write, even when it was
    // readable by all before.
    OpenMainSettingsFile();
    ASSERT_NE(MainSettingsFile, nullptr);
    EXPECT_EQ(mode("Lift.ini"), 0600u);
    // LoadSettings and SaveSettings without an argument work on MainSettingsFile, which
    // CloseMainSettingsFile sets back to null.
    LoadSettings();
    EXPECT_EQ(OprosPeriod.load(), 1234);
    OprosPeriod = 777;
    Password = "секрет";
    SaveSettings();
    CloseMainSettingsFile();
    EXPECT_EQ(MainSettingsFile, nullptr);

    const std::string text = Cp1251ToUtf8(dir.Read("Lift.ini"));
    EXPECT_TRUE(text.starts_with("[Setup]\r\nOprosPeriod=777\r\nPass=\r\nMapMove=1\r\n"));
    // The unknown [Window] section stays where it was, after the last Setup key, and the missing
    // [Map] section is added after it.
    EXPECT_NE(text.find("\r\nKpwMax=32767\r\n[Window]\r\nLeft=5\r\n[Map]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPassword=секрет\r\n"), std::string::npos);
    EXPECT_EQ(mode("Lift.ini"), 0600u);

    // A new file is made for the owner only.
    TempFolder fresh;
    // The test expects this open to find no "Lift.ini" and to make one in fresh, owner-only and
    // holding the defaults.
    OpenMainSettingsFile();
    SaveSettings();
    CloseMainSettingsFile();
    struct stat st {};
    ASSERT_EQ(::stat(fresh.File("Lift.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(fresh.Read("Lift.ini").find("Login=user\r\n"), std::string::npos);
}

// Closing the program does not put the defaults over a "Lift.ini" that could not be read.
TEST_F(SettingsTableTest, AnUnreadableMainSettingsFileIsKept) {
    const std::string content = "[Setup]\r\nOprosPeriod=1234\r\n[Window]\r\nLeft=5\r\n";
    dir.Write("Lift.ini", content);
    // The read fault is set only while the file is opened and is cleared straight after, so only
    // the open fails and Error() reports it.
    InjectReadFault(dir.File("Lift.ini"), 10);
    OpenMainSettingsFile();
    ClearReadFault();
    ASSERT_NE(MainSettingsFile, nullptr);
    EXPECT_TRUE(MainSettingsFile->Error());
    LoadSettings();
    // Nothing from the unreadable file is loaded, so OprosPeriod holds some value other than 1234.
    EXPECT_NE(OprosPeriod.load(), 1234);
    SaveSettings();
    // Save fails for a file that had a read error, and the close that follows writes nothing
    // either, as the final content check shows.
    EXPECT_FALSE(MainSettingsFile->Save());
    CloseMainSettingsFile();
    EXPECT_EQ(dir.Read("Lift.ini"), content);
}

// The subscribers have a file of their own, loaded at start-up and saved by the settings dialog.
TEST_F(SettingsTableTest, SubscribersAreLeftToTheirOwnFile) {
    // LoadSettings keeps the subscribers that LoadAbonents read, and SaveSettings does not write
    // Send 19 into "Abonents.ini"; only SaveAbonents does.
    const std::string subscribers = "[ABONENT2]\r\nName=Duty\r\nTelNum=+70000000002\r\nSend=17\r\n";
    dir.Write("Abonents.ini", subscribers);
    LoadAbonents();
    TFastIniFile ini(dir.File("Lift.ini"));
    LoadSettings(ini);
    EXPECT_EQ(Abonents[2].GetPhone(), "+70000000002");
    Abonents[2].Send = 19;
    SaveSettings(ini);
    EXPECT_EQ(dir.Read("Abonents.ini"), subscribers);
    ASSERT_TRUE(SaveAbonents());
    EXPECT_EQ(dir.Read("Abonents.ini"), "[ABONENT2]\r\nName=Duty\r\nTelNum=+70000000002\r\nSend=19\r\n");
}
