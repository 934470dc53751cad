// The start-up and shut-down order of the main window, recorded through seams for every service.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"
#include "mainwindow/startup/lift_main_lifecycle.h"
#include "tests/mainwindow_startup/recording_services.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace {

class StartupOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FileName holds the bare name, while calls that need a path get it under the temporary
        // folder: the expected trace has "LoadStartMapPage Карта.LMP" but "LoadAlarmLists "
        // followed by the full path.
        FileName = "Карта.LMP";
        // The map has to exist on disk, since MissingMapLoadsNothingAndKeepsItsName shows that a
        // name with no file behind it loads no map and no alarm lists.
        Folder.Write("Карта.LMP", "[Setup]\r\n");
        // Every setting the sequence reads gets a known value, so the expected trace depends only
        // on these lines. 1500 and 500 come back as "SetGatewayTimeout 1500" and "SetJournalLimits
        // 500". The switches set true here make the Norvek, SMS and "AddSystemEvent" calls appear.
        LogInOut = true;
        LogMax = 500;
        CmvTimeOut = 1500;
        NorvekEnable = true;
        SmsEnable = true;
        ShowLogLast = false;
        // RestoreMixer, UseIpTel and Enabled stay off here. OptionalServicesFollowTheirSettings
        // turns them on and checks where their calls land.
        RestoreMixer = false;
        UseIpTel = false;
        QemOnStart = false;
        Enabled = false;
        // With 0 and the services' own defaults no audio warning is raised, which
        // WholeSequenceInOrder checks; AudioWarningIsKeptForTheWindow varies this value.
        MicRecMix = 0;
    }

    // Runs one full life of the window: construct, start, then the "--- up" marker that splits
    // start-up calls from shut-down calls in the log, then stop. Warnings are taken after Stop. A
    // copy of the log is returned, and Log itself stays readable for Position.
    std::vector<std::string> Run() {
        // The lifecycle is built on the fixture's own members, so every call of Run appends to the
        // same Log; loop tests clear it before each run.
        TLiftMainLifecycle life(Steps, Nz, Sms, Services.All());
        life.Construct();
        life.Start();
        Log.push_back("--- up");
        life.Stop();
        Warnings = life.TakeWarnings();
        return Log;
    }

    // Returns the first entry equal to call, so for a call logged twice, such as StopWriter, it
    // gives the start-up position. A missing call records a non-fatal failure and returns
    // Log.size(), which lies after every real entry, so an EXPECT_LT with it on the left fails as
    // well.
    std::size_t Position(const std::string& call) const {
        const auto it = std::find(Log.begin(), Log.end(), call);
        EXPECT_NE(it, Log.end()) << call << " was not called";
        return static_cast<std::size_t>(it - Log.begin());
    }

    // Declared first, so it is constructed before every other member and destroyed after all of
    // them.
    SettingsSnapshot Settings;
    TempFolder Folder;
    // Log comes before Steps and Services because members are initialised in declaration order and
    // both take a reference to it.
    CallLog Log;
    RecordingSteps Steps{Log};
    RecordingServices Services{Log};
    QuietNzWindow Nz;
    QuietSmsWindow Sms;
    std::vector<std::string> Warnings;
};

// The full trace for the settings of SetUp: any reordered, added or dropped step fails here, and
// the shorter tests below single out the orderings that matter.
TEST_F(StartupOrderTest, WholeSequenceInOrder) {
    // The alarm lists are loaded and saved under this resolved path, not under the bare FileName.
    const std::string map = Folder.File("Карта.LMP");
    const std::vector<std::string> expected = {
        "OpenSettingsFile",
        "SetHintFont",
        "OpenGeneralLog",
        "LoadNosoundPicture",
        "CreateLinkLines",
        "OpenJournals",
        "CreateCallQueue",
        "CreateLists",
        "AddFirstPage",
        "RestorePlacement",
        "ApplyFontAndPen",
        "LoadAbonents",
        "LoadSettings",
        "LoadDatabaseSettings",
        "LoadStatVarAddresses",
        "CreateClock",
        "CreateCallIndicator",
        "Refresh",
        "CountSigTypes",
        "Norvek.LoadSetup",
        "Norvek.Start",
        "LoadPlugins",
        "CreateChannels",
        "SetGatewayTimeout 1500",
        "LayoutChannelLampPanel",
        "PrepareSoundDevices",
        "LoadStartMapPage Карта.LMP",
        "AddSystemEvent 12",
        "SetJournalLimits 500",
        "StartSoundThread",
        "Sms.Start",
        "MakeWorkingFolders",
        "SetHintPauses",
        "LoadMotors",
        "LoadAlarmLists " + map,
        "ResumeAll",
        "CreateHintWindow",
        "LoadTkResults",
        "CreateCounters",
        "LoadServers",
        "PostMainCommand 0 28",
        "StopWriter",
        "--- up",
        "StopTimers",
        "FreeVoiceWindow",
        "SaveTkResults",
        "SaveStatVarAddresses",
        "StopAll",
        "StopPingThread",
        "StopSoundThread",
        "Sms.Stop",
        "Norvek.Stop",
        "StopWriter",
        "RemoteServer.Stop",
        "FreeSoundDevices",
        "AddSystemEvent 13",
        "SaveAlarmLists " + map,
        "FreeGraphsAndTexts",
        "FreeObjects",
        "FreeThresholdQueueAndSelection",
        "FreePluginObjects",
        "FreePages",
        "ClearLinkLines",
        "FreeCallQueue",
        "Telephony.Stop",
        "FreeProgramWindow",
        "SaveServers",
        "CloseSettingsFile",
        "CloseGeneralLog",
    };
    // Comparing whole vectors prints both lists on failure, so the first differing step can be
    // seen.
    EXPECT_EQ(Run(), expected);
    EXPECT_TRUE(Warnings.empty());
}

// Flips the optional services against SetUp and checks only relative positions, so unrelated steps
// may move without breaking the test.
TEST_F(StartupOrderTest, OptionalServicesFollowTheirSettings) {
    NorvekEnable = false;
    SmsEnable = false;
    LogInOut = false;
    ShowLogLast = true;
    RestoreMixer = true;
    UseIpTel = true;
    UseTVPSP5 = true;
    Enabled = true;
    MaxClients = 50;
    OpenMainSettingsFile();
    MainSettingsFile->WriteBool("Database", "EnablePostgres", true);
    Run();
    // With these settings none of the four calls appears anywhere in the log.
    for (const char* absent : {"Norvek.Start", "Sms.Start", "AddSystemEvent 12", "AddSystemEvent 13"})
        EXPECT_EQ(std::find(Log.begin(), Log.end(), absent), Log.end()) << absent;
    EXPECT_LT(Position("StartSoundThread"), Position("OpenOperationalJournal"));
    EXPECT_LT(Position("LoadMotors"), Position("ApplyDefaultMixerProfile"));
    EXPECT_LT(Position("ApplyDefaultMixerProfile"), Position("LoadAlarmLists " + Folder.File("Карта.LMP")));
    EXPECT_LT(Position("CreateHintWindow"), Position("Telephony.Start 1"));
    EXPECT_LT(Position("LoadServers"), Position("RemoteServer.Start"));
    EXPECT_LT(Position("RemoteServer.Start"), Position("PostMainCommand 0 28"));
    EXPECT_LT(Position("PostMainCommand 0 28"), Position("StartWriter 0"));
    // The run leaves MaxClients at 20 although 50 was set before it.
    EXPECT_EQ(MaxClients.load(), 20);
}

// Every thread, service and writer named here must stop before FreeObjects, and the general log is
// the last thing closed.
TEST_F(StartupOrderTest, ThreadsEndBeforeTheRecordsAreFreed) {
    Run();
    const std::size_t freed = Position("FreeObjects");
    for (const char* stop : {"StopAll", "StopPingThread", "StopSoundThread", "Sms.Stop", "Norvek.Stop",
                             "StopWriter", "RemoteServer.Stop"})
        EXPECT_LT(Position(stop), freed) << stop;
    EXPECT_EQ(Log.back(), "CloseGeneralLog");
}

// A start-up step that fails after threads were started (a thread that cannot be made) stops them before
// the failure goes on to the caller, which then frees the window they talk to.
TEST_F(StartupOrderTest, FailedStartStopsTheThreadsAlreadyRunning) {
    // Logs its start so the test can find the point of failure, then throws
    // resource_unavailable_try_again, the std::system_error that std::thread's constructor raises
    // when no thread can be created.
    struct FailingSms : ISmsService {
        explicit FailingSms(CallLog& log) : Log(log) {}
        void LoadAbonents() override {}
        bool Start(SmsMainWindow&) override {
            Log.push_back("Sms.Start");
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        void Stop() override { Log.push_back("Sms.Stop"); }
        CallLog& Log;
    } failing{Log};
    // A copy of the recording set with only the SMS service swapped, so every other service still
    // logs into Log.
    TStartupServices services = Services.All();
    services.Sms = &failing;
    TLiftMainLifecycle life(Steps, Nz, Sms, services);
    life.Construct();
    // Start passes the exception on to the caller and the lifecycle then reports itself as not
    // started.
    EXPECT_THROW(life.Start(), std::system_error);
    EXPECT_FALSE(life.Started());
    const std::size_t failed = Position("Sms.Start");
    for (const char* stop : {"StopAll", "StopPingThread", "StopSoundThread", "Sms.Stop", "Norvek.Stop",
                             "StopWriter", "RemoteServer.Stop", "Telephony.Stop"}) {
        // The search starts at the failing call, so only stops made after the failure count.
        const auto it = std::find(Log.begin() + static_cast<std::ptrdiff_t>(failed), Log.end(), stop);
        EXPECT_NE(it, Log.end()) << stop << " was not called after the failure";
    }
    // Nothing half-loaded is written back over the files.
    for (const char* save : {"SaveTkResults", "SaveServers", "SaveStatVarAddresses", "AddSystemEvent 13"})
        EXPECT_EQ(std::find(Log.begin(), Log.end(), save), Log.end()) << save;
    // The window's later shut-down has nothing left to do.
    const std::size_t calls = Log.size();
    // A Stop after the failed Start must add no entry, because the clean-up done inside Start is
    // not repeated.
    life.Stop();
    EXPECT_EQ(Log.size(), calls);
}

// A name ending in .lmp in either letter case loads as a single start page. Any other extension,
// .lms or .txt here, loads as a map set.
TEST_F(StartupOrderTest, MapSetOrPageByExtension) {
    struct Case {
        const char* File;
        const char* Call;
    };
    for (const Case& c : {Case{"a.lmp", "LoadStartMapPage a.lmp"}, Case{"b.LMP", "LoadStartMapPage b.LMP"},
                          Case{"c.lms", "LoadMapSet c.lms"}, Case{"d.txt", "LoadMapSet d.txt"}}) {
        // Run reuses the fixture's Log, so each case clears it and then looks for its own call.
        Log.clear();
        // Each file is written first so that the missing-map path is not taken.
        Folder.Write(c.File, "[Setup]\r\n");
        FileName = c.File;
        Run();
        EXPECT_NE(std::find(Log.begin(), Log.end(), c.Call), Log.end()) << c.File;
    }
}

TEST_F(StartupOrderTest, MapThatFailsKeepsItsNameAndItsAlarmLists) {
    // The map file exists, but the step reports that loading it failed.
    Steps.MapLoads = false;
    Run();
    EXPECT_EQ(FileName, "Карта.LMP");
    for (const std::string& line : Log) {
        // rfind(prefix, 0) only tries position 0, so it finds lines that start with the prefix;
        // npos means this line does not.
        EXPECT_EQ(line.rfind("LoadAlarmLists", 0), std::string::npos);
        EXPECT_EQ(line.rfind("SaveAlarmLists", 0), std::string::npos);
    }
    // The test-control results of its objects were never read: the next start finds them as they were.
    EXPECT_EQ(std::find(Log.begin(), Log.end(), "SaveTkResults"), Log.end());
}

// No file named нет.lmp is written, so the run takes the missing-file path.
TEST_F(StartupOrderTest, MissingMapLoadsNothingAndKeepsItsName) {
    FileName = "нет.lmp";
    Run();
    EXPECT_EQ(FileName, "нет.lmp");
    // Each log line is checked against each prefix, and a result of 0 would mean the line starts
    // with it.
    for (const std::string& line : Log)
        for (const char* call :
             {"LoadStartMapPage", "LoadMapSet", "LoadAlarmLists", "SaveAlarmLists", "SaveTkResults"})
            EXPECT_NE(line.rfind(call, 0), 0u) << line;
}

// The alarm-list path is fixed at start-up: deleting the map between Start and Stop still saves to
// the same path.
TEST_F(StartupOrderTest, AlarmListsAreSavedWhenTheMapFileMovedDuringTheRun) {
    TLiftMainLifecycle life(Steps, Nz, Sms, Services.All());
    life.Construct();
    life.Start();
    std::remove(Folder.File("Карта.LMP").c_str());
    life.Stop();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "SaveAlarmLists " + Folder.File("Карта.LMP")), Log.end());
}

// The registers belong to the map in use at the end: one saved or opened under a new name during the run
// takes them with it, also when no start map could be loaded.
TEST_F(StartupOrderTest, AlarmListsFollowAMapSavedOrOpenedDuringTheRun) {
    struct Case {
        const char* StartMap;
        bool StartMapLoads;
    };
    // Three starts: a missing start map, a loaded one, and one whose load fails. In each one a new
    // map set takes over during the run.
    for (const Case& c : {Case{"нет.lmp", true}, Case{"Карта.LMP", true}, Case{"Карта.LMP", false}}) {
        SCOPED_TRACE(c.StartMap);
        Log.clear();
        FileName = c.StartMap;
        Steps.MapLoads = c.StartMapLoads;
        TLiftMainLifecycle life(Steps, Nz, Sms, Services.All());
        life.Construct();
        life.Start();
        // The new file is written before FileName changes, so AlarmListBase resolves a map that
        // exists.
        Folder.Write("Новая.lms", "[Maps]\r\n");
        FileName = "Новая.lms";
        // AlarmListBase follows the current FileName rather than the map opened at start.
        EXPECT_EQ(life.AlarmListBase(), Folder.File("Новая.lms"));
        life.Stop();
        EXPECT_NE(std::find(Log.begin(), Log.end(), "SaveAlarmLists " + Folder.File("Новая.lms")), Log.end());
        // Exactly one save, so the start map's lists are not written in addition.
        EXPECT_EQ(std::count_if(Log.begin(), Log.end(),
                                [](const std::string& line) { return line.rfind("SaveAlarmLists", 0) == 0; }),
                  1);
    }
}

// In the shown cases, -1 warns even with no serial lines and selectable inputs. 0 warns with one
// serial line and inputs that cannot be selected. 0 does not warn with no serial lines, or with
// one line and selectable inputs.
TEST_F(StartupOrderTest, AudioWarningIsKeptForTheWindow) {
    struct Case {
        int MicRec;
        int SerialLines;
        bool Selectable;
        bool Warns;
    };
    for (const Case& c : {Case{-1, 0, true, true}, Case{0, 1, false, true}, Case{0, 0, false, false},
                          Case{0, 1, true, false}}) {
        MicRecMix = c.MicRec;
        Services.SerialLines = c.SerialLines;
        Services.InputsSelectable = c.Selectable;
        Log.clear();
        Run();
        // ASSERT ends the test before Warnings[0] is read when the count is wrong.
        ASSERT_EQ(Warnings.size(), c.Warns ? 1u : 0u) << c.MicRec << " " << c.SerialLines;
        if (c.Warns)
            EXPECT_EQ(Warnings[0], AudioInputsWarning);
    }
}

// LightingCommandAt takes minutes after midnight, and 9 * 60 = 540 and 21 * 60 = 1260 are this
// schedule's boundaries. At both exact minutes the command is off: lights on at 539 and 1261, off
// at 540 and 1260.
TEST(LightingAtStart, StrictComparisonsWithTheMonthsTimes) {
    const TLightingTime schedule{21, 0, 9, 0};
    EXPECT_EQ(LightingCommandAt(8 * 60 + 59, schedule), MC_LIGHTS_ON);
    EXPECT_EQ(LightingCommandAt(9 * 60, schedule), MC_LIGHTS_OFF);
    EXPECT_EQ(LightingCommandAt(21 * 60, schedule), MC_LIGHTS_OFF);
    EXPECT_EQ(LightingCommandAt(21 * 60 + 1, schedule), MC_LIGHTS_ON);
}

} // namespace
