// The main window's message map: every message and command code posted from a worker thread is handled on
// the window's thread with its effect; messages naming a deleted object are dropped.
#include "core/record/point_list.h"
#include "core/services/main_window_messages.h"
#include "core/settings/settings.h"
#include "mainwindow/messages/main_messages.h"
#include "mainwindow/messages/phone_line.h"
#include "platform/clock.h"
#include "tests/mainwindow_messages/recording_actions.h"
#include "tests/support/settings_snapshot.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Registers a window whose procedure dispatches through TMainMessages and creates one object in
// the global PointList, so messages that name objects can be resolved.
class MainMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dispatch gives nullopt for a message it does not handle; the window procedure then
        // returns -1.
        Handle = RegisterWindow([this](Message& m) { return Messages.Dispatch(m).value_or(-1); }, Queue);
        Lift = std::make_shared<TGraphPoint>(Handle, 10, 0, "Лифт 1", 10);
        // PointList is global, so TearDown clears it to keep tests from seeing each other's
        // objects.
        PointList.Add(Lift);
    }
    void TearDown() override {
        UnregisterWindow(Handle);
        PointList.Clear();
    }
    // Posts from a worker thread, then handles what came on this one.
    void PostFromWorker(UINT msg, WPARAM w, LPARAM l, std::optional<std::string> text = std::nullopt) {
        // The lambda captures text by reference, which holds because join finishes the post before
        // this function returns; Pump then runs the handlers on the test thread.
        std::thread worker([&] {
            if (text)
                EXPECT_TRUE(PostMessage(Handle, msg, w, l, *text));
            else
                EXPECT_TRUE(PostMessage(Handle, msg, w, l));
        });
        worker.join();
        Queue.Pump();
    }
    // Swapping in an empty log means each check sees only the effects since the previous Take.
    std::vector<std::string> Take() { return std::exchange(Actions.Log, {}); }

    SettingsSnapshot Settings;
    MessageQueue Queue;
    RecordingActions Actions;
    // Members are built in declaration order, so Actions already exists when Messages takes a
    // reference to it.
    TMainMessages Messages{Actions};
    HWND Handle = 0;
    std::shared_ptr<TGraphPoint> Lift;
};

TEST_F(MainMessagesTest, CommandCodesFromAWorkerHaveTheirEffect) {
    // ObjectParam packs the object's list index and id, so the handler can check both.
    const WPARAM lift = ObjectParam(*Lift);
    struct Case {
        WPARAM W;
        LPARAM Code;
        std::vector<std::string> Effect;
    };
    // The final entries are codes that have no handler, or that get an argument they ignore; they
    // must leave the log empty.
    const std::vector<Case> cases = {
        {1, MC_LAMP_PAUSED, {"lamp 1 65535"}},
        {2, MC_LAMP_ERROR, {"lamp 2 255"}},
        {0, MC_SYSTEM_CHECK, {"system check"}},
        {0, MC_AUTO_TEST, {"auto test"}},
        {0, MC_LIGHTS_ON, {"lights on"}},
        {0, MC_LIGHTS_OFF, {"lights off"}},
        {13, MC_KEY_PRESS, {"key 13"}},
        {0, MC_TEST_FAULT, {"test fault"}},
        {lift, MC_MOTOR_OVERHEAT, {"stop Лифт 1"}},
        {lift, MC_TEMPERATURE_GRAPH, {"graph Лифт 1"}},
        {lift, MC_SAVE_UB_RECORD, {"ub Лифт 1"}},
        {lift, MC_TALK_OBJECT, {"talk Лифт 1"}},
        {lift, MC_SAVE_UKSL_RECORD, {"uksl Лифт 1"}},
        {0, MC_NOTIFICATION, {"notification"}},
        {0, MC_DELETE_OLD_AUDIO, {"old audio"}},
        {lift, MC_DELETE_OBJECT, {"delete Лифт 1"}},
        {0, MC_UB_CHECK, {"check ub"}},
        {1, MC_UB_CHECK, {"check toggles"}},
        {0, MC_STATISTICS_SNAPSHOT, {"statistics"}},
        {0, MC_FULL_STATE_REPORT, {"report"}},
        {lift, MC_LAST_ALARMS, {"last alarms Лифт 1"}},
        {0, MC_LAST_ALARMS, {"last alarms -"}},
        {0, MC_START_VIDEO, {"video"}},
        {0, MC_SECURITY_JOURNAL, {"security journal"}},
        {0, MC_SECURITY_ALARMS, {"security alarms"}},
        {0, 3, {}},
        {0x8105, MC_SEARCH_ADD, {}},
        {0, 27, {}},
        {0, 31, {}},
        {0, -1, {}},
    };
    // Posting and taking one case at a time ties each effect to its code.
    for (const Case& c : cases) {
        PostFromWorker(WM_MAIN_COMMAND, c.W, c.Code);
        EXPECT_EQ(Take(), c.Effect) << "code " << c.Code;
    }
}

TEST_F(MainMessagesTest, TextsTravelWithTheirMessage) {
    PostFromWorker(WM_MAIN_COMMAND, 0, MC_STATUS_TEXT, "Программа: шаг 1");
    PostFromWorker(WM_MAIN_COMMAND, 0, MC_SHOW_KEY_HOLDER, "key");
    // MC_STATUS_TEXT without text produces no status line.
    PostFromWorker(WM_MAIN_COMMAND, 0, MC_STATUS_TEXT); // no text: nothing to show
    EXPECT_EQ(Take(), (std::vector<std::string>{"status Программа: шаг 1 5", "foto key"}));
}

TEST_F(MainMessagesTest, MessagesNamingADeletedObjectAreDropped) {
    const WPARAM lift = ObjectParam(*Lift);
    const std::size_t index = *PointList.IndexOf(Lift.get());
    // WM_OBJECT_STATE carries the id in w and the list index in l; both must match a standing
    // object.
    PostFromWorker(WM_OBJECT_STATE, Lift->Id, static_cast<LPARAM>(index));
    EXPECT_EQ(Take(), std::vector<std::string>{"state Лифт 1"});

    // Posted while the object stood, handled after it went.
    std::thread worker([&] {
        // These are queued while the object still stands and handled only after it has been
        // removed.
        for (LPARAM code : {MC_MOTOR_OVERHEAT, MC_TALK_OBJECT, MC_DELETE_OBJECT, MC_TEMPERATURE_GRAPH})
            PostMessage(Handle, WM_MAIN_COMMAND, lift, code);
        PostMessage(Handle, WM_OBJECT_STATE, Lift->Id, static_cast<LPARAM>(index));
    });
    worker.join();
    PointList.Remove(Lift.get());
    Queue.Pump();
    EXPECT_TRUE(Take().empty());

    // Another object at the same index is not the one named.
    auto other = std::make_shared<TGraphPoint>(Handle, 0, 0, "Лифт 2", 0);
    PointList.Add(other);
    PostFromWorker(WM_MAIN_COMMAND, lift, MC_TALK_OBJECT);
    // Same index with a different id: dropped.
    PostFromWorker(WM_OBJECT_STATE, Lift->Id, static_cast<LPARAM>(index));
    // The right id but an index past the end of the list: dropped as well.
    PostFromWorker(WM_OBJECT_STATE, other->Id, static_cast<LPARAM>(index + 1)); // past the list
    EXPECT_TRUE(Take().empty());
    // MC_LAST_ALARMS still acts without its object, logging "-" in place of a name.
    PostFromWorker(WM_MAIN_COMMAND, lift, MC_LAST_ALARMS); // the window opens without the object
    EXPECT_EQ(Take(), std::vector<std::string>{"last alarms -"});
}

TEST_F(MainMessagesTest, FailedLiftStopWarnsWithTheObjectsName) {
    // With the stop failing, a warning follows that names the object.
    Actions.StopSucceeds = false;
    PostFromWorker(WM_MAIN_COMMAND, ObjectParam(*Lift), MC_MOTOR_OVERHEAT);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{
                  "stop Лифт 1",
                  "warning Лифт 1 Перегрев электродвигателя...\nСрочно остановите лифт рубильником..."}));
}

TEST_F(MainMessagesTest, SecondSystemCheckWhileOpenDoesNothing) {
    // A system check that is already open swallows a second request.
    Actions.CheckOpen = true;
    PostFromWorker(WM_MAIN_COMMAND, 0, MC_SYSTEM_CHECK);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MainMessagesTest, OtherMessagesOfTheMainWindow) {
    PostFromWorker(WM_LIFT_BREAK, 2, 5);
    PostFromWorker(WM_CLIENT_COMMAND, 9, 0);
    PostFromWorker(WM_OPERATOR_COMMAND, 0, 12);
    PostFromWorker(WM_PLUGIN_REPAINT, 0, 4);
    EXPECT_EQ(Take(), (std::vector<std::string>{"break 2 5", "client 9", "operator 12", "plugin 4"}));
    // Not a number of the main window: left to the default handling.
    Message unknown{WM_APP + 401, 0, 0, nullptr};
    // Dispatch is called directly here; an unknown number gives nullopt.
    EXPECT_FALSE(Messages.Dispatch(unknown).has_value());
}

TEST_F(MainMessagesTest, MapTextMessagesMarkTheMapOnlyWhenTheTextExists) {
    // Changes to text 7 are each followed by "modified", while those to text 8 are applied without
    // marking the map, as the test name says only the existing text marks it.
    PostFromWorker(WM_MAP_TEXT_CAPTION, 0, 7, "Подъезд 2");
    PostFromWorker(WM_MAP_TEXT_COLOR, 0xFF, 7);
    PostFromWorker(WM_MAP_TEXT_TRANSPARENT, 1, 7);
    PostFromWorker(WM_MAP_TEXT_FONT_COLOR, 0xFF00, 7);
    PostFromWorker(WM_MAP_TEXT_VISIBLE, 0, 7);
    EXPECT_EQ(Take(), (std::vector<std::string>{"text caption 7 Подъезд 2", "modified", "text colour 7 255",
                                                "modified", "text transparent 7 1", "modified",
                                                "text font colour 7 65280", "modified", "text visible 7 0",
                                                "modified"}));
    PostFromWorker(WM_MAP_TEXT_CAPTION, 0, 8, "нет такой");
    PostFromWorker(WM_MAP_TEXT_VISIBLE, 1, 8);
    EXPECT_EQ(Take(), (std::vector<std::string>{"text caption 8 нет такой", "text visible 8 1"}));
}

TEST_F(MainMessagesTest, ProgramMessageWindow) {
    // Captions are taken from this comma-separated text; see the button-caption test below.
    Actions.CaptionText = "Да,Нет,";
    PostFromWorker(WM_PROGRAM_MESSAGE, 0, 1, "Лифт стоит");
    PostFromWorker(WM_PROGRAM_MESSAGE, 0, 2);
    PostFromWorker(WM_PROGRAM_MESSAGE, 0x123, 2);
    PostFromWorker(WM_PROGRAM_MESSAGE, 2, 3);
    PostFromWorker(WM_PROGRAM_MESSAGE, 0, 4);
    PostFromWorker(WM_PROGRAM_MESSAGE, 0, 0);
    PostFromWorker(WM_PROGRAM_MESSAGE, 0, 5);
    // A zero w for list colour yields 12760828, while 0x123 passes through as 291; an l of 0 logs
    // nothing.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"message Лифт стоит", "list colour 12760828", "list colour 291",
                                        "buttons 2", "captions [Да] [Нет]", "messages closed"}));
}

TEST(ButtonCaptions, UpToEachCommaAtMostThree) {
    // A caption counts only when a comma ends it: "A,B" keeps just A, and at most three are kept.
    EXPECT_EQ(SplitButtonCaptions("A,B,"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SplitButtonCaptions("A,B"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(SplitButtonCaptions("A,B,C,D,"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(SplitButtonCaptions("").empty());
}

TEST_F(MainMessagesTest, StatusRotationShowsOneChannelAfterAnother) {
    // ShowPeriod picks what the panel shows: a period in ms when on, link quality in % when off.
    ShowPeriod = true;
    // A fixed test clock makes the 500 ms gaps exact.
    SetTestClock(EncodeDateTime(2024, 5, 1, 12), 100000);
    auto cycle = [&](int channel) {
        PostFromWorker(WM_MAIN_COMMAND, static_cast<WPARAM>(channel), MC_LAMP_CYCLE);
    };
    // The turn starts at channel 0, so channel 1 only updates its lamp.
    cycle(1); // not its turn: only the lamp
    EXPECT_EQ(Take(), std::vector<std::string>{"lamp 1 65280"});
    cycle(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"lamp 0 65280", "panel 2 1: 10 мс"}));
    // The turn is at 1 now, but less than 500 ms has passed since the last panel update.
    cycle(1); // its turn, but within 500 ms
    EXPECT_EQ(Take(), std::vector<std::string>{"lamp 1 65280"});
    AdvanceTestClock(500);
    // The alternate cycle code serves the turn as well; only the lamp colour differs.
    PostFromWorker(WM_MAIN_COMMAND, 1, MC_LAMP_CYCLE_ALT);
    EXPECT_EQ(Take(), (std::vector<std::string>{"lamp 1 32768", "panel 2 2: 20 мс"}));
    AdvanceTestClock(500);
    cycle(2);
    AdvanceTestClock(500);
    // After channel 2 the turn wraps to 0, given the channel count that Actions reports.
    cycle(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"lamp 2 65280", "panel 2 3: 30 мс", "lamp 0 65280",
                                                "panel 2 1: 10 мс"}));
    // With ShowPeriod on, exchange messages show nothing.
    AdvanceTestClock(500);
    // Even on channel 1's turn and past 500 ms, an exchange message shows nothing while ShowPeriod
    // is on.
    PostFromWorker(WM_MAIN_COMMAND, 1, MC_EXCHANGE_DONE);
    EXPECT_TRUE(Take().empty());
    ResetTestClock();
}

TEST_F(MainMessagesTest, LinkQualityInTheRotation) {
    ShowPeriod = false;
    SetTestClock(EncodeDateTime(2024, 5, 1, 12), 100000);
    for (int channel = 0; channel < 3; ++channel) {
        PostFromWorker(WM_MAIN_COMMAND, static_cast<WPARAM>(channel), MC_EXCHANGE_DONE);
        // 600 ms apart, so every channel clears the 500 ms gap.
        AdvanceTestClock(600);
    }
    // 199 of 200 shows 100; 197 of 200 shows 98; a channel without exchanges shows nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel 2 1: 100 %", "panel 2 2: 98 %"}));
    // Channel 2 shows nothing, yet the turn still moves past it and wraps to 0.
    EXPECT_EQ(Messages.Rotation().Turn(), 0);
    ResetTestClock();
}

// The lines rebuilt with fewer channels while the turn was at one that is gone: the rotation goes on from
// the first channel instead of waiting for the missing one for ever.
TEST_F(MainMessagesTest, StatusRotationGoesOnAfterTheLinesShrank) {
    ShowPeriod = true;
    SetTestClock(EncodeDateTime(2024, 5, 1, 12), 100000);
    for (int channel = 0; channel < 2; ++channel) {
        PostFromWorker(WM_MAIN_COMMAND, static_cast<WPARAM>(channel), MC_LAMP_CYCLE);
        AdvanceTestClock(600);
    }
    ASSERT_EQ(Messages.Rotation().Turn(), 2);
    // The count drops below the current turn of 2, which would otherwise wait for a channel that
    // no longer exists.
    Actions.Channels = 1;
    // Discards the effects of the two earlier cycles.
    Take();
    PostFromWorker(WM_MAIN_COMMAND, 0, MC_LAMP_CYCLE);
    EXPECT_EQ(Take(), (std::vector<std::string>{"lamp 0 65280", "panel 2 1: 10 мс"}));
    EXPECT_EQ(Messages.Rotation().Turn(), 0);
    ResetTestClock();
}

TEST_F(MainMessagesTest, PhoneLines) {
    // Each WM_IPTEL_EVENT consumes the next line from Actions.PhoneLines, in order.
    Actions.PhoneLines = {"RING Иванов [10.0.0.5]",
                          "error 3",
                          "ERROR 16",
                          "OK",
                          "STAT",
                          "CALL Петров",
                          "APP a\tb",
                          "xyz",
                          "BUSY"};
    for (std::size_t n = 0; n < 10; ++n) // one more than there are lines: the last does nothing
        PostFromWorker(WM_IPTEL_EVENT, 0, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "phone 3||Звонок от \"Иванов [10.0.0.5]\"||Иванов [10.0.0.5]",
                          "phone 0||Ошибка \"Удаленный абонент не принял звонок...\"||Удаленный абонент не "
                          "принял звонок...",
                          "phone 0||Ошибка \"\"||Ошибка !",
                          "phone -1|||hang up|ОК",
                          "phone -1|Статистика недоступна...|||ОК",
                          "phone 1||Разговор с \"Петров\"||Петров",
                          "phone -1||||a b",
                          "phone -1||||Ошибка !",
                          "phone 0|Занято...|Занято...||Занято...",
                      }));
    // The caller's name is split from the address in brackets.
    const PhoneLineEffect ring = ParsePhoneLine("RING Иванов [10.0.0.5]");
    EXPECT_EQ(ring.CallerName, "Иванов");
    EXPECT_EQ(ring.CallerAddress, "10.0.0.5");
}

TEST(ObjectParams, CarryIndexAndId) {
    // The point ends up at index 1, after B.
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "A", 0);
    PointList.Add(std::make_shared<TGraphPoint>(0, 0, 0, "B", 0));
    PointList.Add(point);
    const WPARAM param = ObjectParam(*point);
    EXPECT_EQ(ObjectOfParam(param), point);
    // Index 0 holds B, whose id differs, so the lookup fails.
    EXPECT_EQ(ObjectOfParam(ObjectParam(0, point->Id)), nullptr);
    EXPECT_EQ(ObjectOfParam(0), nullptr);
    PointList.Clear();
    // Once the list is cleared, an earlier parameter resolves to nothing.
    EXPECT_EQ(ObjectOfParam(param), nullptr);
    // An object absent from the list packs to 0.
    EXPECT_EQ(ObjectParam(*point), 0u);
}

} // namespace
