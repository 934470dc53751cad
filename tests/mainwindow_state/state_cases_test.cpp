// The state handler's table of cases: device kind × changed bit × log and sound settings, each with the
// journal records, alarm entries, database copies, SMS notices and announcements it must give.
#include "core/record/device_kinds.h"
#include "journal/journal_kinds.h"
#include "platform/clock.h"
#include "tests/mainwindow_state/state_fixture.h"

#include <functional>
#include <optional>

namespace {

using namespace StateBit;

// One expected journal record. Text defaults to empty, which most rows expect.
struct JournalEntry {
    int Kind;
    std::int32_t Value;
    std::string Text = "";
};

struct AlarmEntry {
    // Picks the register the entry must appear in.
    bool Security; // else the lift register
    bool Active;
    std::int32_t Value;
};

// One row of the table: object kind and attributes, the state word before and after, a setup hook,
// and everything the change must produce.
struct StateCase {
    const char* Name;
    std::uint8_t Kind;
    std::uint32_t Attrib;
    std::uint32_t Before, Now;
    std::function<void(TGraphPoint&)> Setup;
    std::vector<JournalEntry> Records;
    std::optional<AlarmEntry> Alarm;
    std::int32_t Sms; // the notice flag expected, 0 = none
    std::vector<std::string> Announcements;
    // The hour of the test clock; rows that probe the night rules set 23, 8 or 7.
    int Hour = 10;
    // Opens the alarm before the change so a clearing row has something to close. The test then
    // reads Alarm->Value, so Alarm must be set.
    bool OpenAlarmFirst = false;
};

constexpr std::uint32_t Polled = AttribBit::LiftControllerPolled;
// Hook for rows that keep the fixture's values untouched.
const auto NoSetup = [](TGraphPoint&) {};

// Fault bits 5, bzl type 2, one door opening: the value of a polled lift controller's fault.
const std::int32_t PolledFaultValue = 5 + (2 << 16) + (1 << 24);
// Sets exactly the three fields that PolledFaultValue is built from.
void PolledFault(TGraphPoint& p) {
    p.KindArea.FaultBits = 5;
    p.KindArea.BzlType = 2;
    p.DoorOpenCount = 1;
}

// Setup hooks assign global settings as well as object fields. Where a row leaves a setting alone,
// the fixture's value holds, and with it stop presses and movement give no record.
const std::vector<StateCase> Cases = {
    {"LiftFault",
     KindLiftBlock,
     Polled,
     0,
     Fault,
     PolledFault,
     {{JK_LIFT_FAULT, PolledFaultValue}},
     AlarmEntry{false, true, PolledFaultValue},
     AbonentSendLiftFault,
     {"Wave\\LiftBreak0.wav"}},
    {"LiftFaultAtNightIsNotAnnounced",
     KindLiftBlock,
     Polled,
     0,
     Fault,
     [](TGraphPoint& p) {
         // With NightMode on, the fault at 23 o'clock is logged, opened and sent by SMS, but not
         // announced.
         PolledFault(p);
         NightMode = true;
     },
     {{JK_LIFT_FAULT, PolledFaultValue}},
     AlarmEntry{false, true, PolledFaultValue},
     AbonentSendLiftFault,
     {},
     23},
    {"LiftFaultAtEightIsAnnounced",
     KindLiftBlock,
     Polled,
     0,
     Fault,
     [](TGraphPoint& p) {
         // The same night mode at 8 o'clock does announce, so 8 lies outside the quiet hours.
         PolledFault(p);
         NightMode = true;
     },
     {{JK_LIFT_FAULT, PolledFaultValue}},
     AlarmEntry{false, true, PolledFaultValue},
     AbonentSendLiftFault,
     {"Wave\\LiftBreak0.wav"},
     8},
    {"LiftFaultAtNightWithoutNightMode",
     KindLiftBlock,
     Polled,
     0,
     Fault,
     [](TGraphPoint& p) {
         // Without night mode the fault at 23 o'clock is announced.
         PolledFault(p);
         NightMode = false;
     },
     {{JK_LIFT_FAULT, PolledFaultValue}},
     AlarmEntry{false, true, PolledFaultValue},
     AbonentSendLiftFault,
     {"Wave\\LiftBreak0.wav"},
     23},
    {"LiftFaultWithoutLog",
     KindLiftBlock,
     Polled,
     0,
     Fault,
     [](TGraphPoint& p) {
         // Logging and sound off remove the record and the wave, but keep the alarm entry and the
         // SMS notice.
         PolledFault(p);
         LogLiftBreak = false;
         SoundLiftBreak = false;
     },
     {},
     AlarmEntry{false, true, PolledFaultValue},
     AbonentSendLiftFault,
     {}},
    {"LiftFaultCleared",
     KindLiftBlock,
     Polled,
     Fault,
     0,
     NoSetup,
     {{JK_LIFT_FAULT, 0}},
     AlarmEntry{false, false, 0},
     0,
     {},
     10,
     true},
    {"CarCallOfARealLift",
     KindLiftBlock,
     Polled,
     0,
     CarCall,
     NoSetup,
     {{JK_CALL, 0}},
     std::nullopt,
     0,
     {"Wave\\Call0.wav"}},
    {"CarCallOfABlockWithoutLift",
     KindLiftBlock,
     0,
     0,
     CarCall,
     NoSetup,
     {{JK_CALL, 0}},
     std::nullopt,
     0,
     {"Wave\\CallJRN0.wav"}},
    {"CarCallWithoutLogAndSound",
     KindLiftBlock,
     Polled,
     0,
     CarCall,
     [](TGraphPoint&) {
         // With both off a call leaves no trace. Calls never open an alarm or send a notice in
         // these rows, and a call already latched in Before gives nothing.
         LogCall = false;
         SoundCall = false;
     },
     {},
     std::nullopt,
     0,
     {}},
    {"MachineRoomCall",
     KindLiftBlock,
     Polled,
     0,
     MachineRoomCall,
     NoSetup,
     {{JK_CALL_MACHINE_ROOM, 0}},
     std::nullopt,
     0,
     {"Wave\\CallMO0.wav"}},
    {"CallEndedWhileLatched", KindLiftBlock, Polled, CarCall, 0, NoSetup, {}, std::nullopt, 0, {}},
    {"NewCallWhileLatched",
     KindLiftBlock,
     Polled,
     CarCall | MachineRoomCall,
     CarCall | MachineRoomCall,
     NoSetup,
     {},
     std::nullopt,
     0,
     {}},
    {"StopButton",
     KindLiftBlock,
     Polled,
     0,
     StopButton,
     [](TGraphPoint&) {
         // The stop button is logged and sounded only when both switches are set;
         // StopButtonWithDefaults gets nothing.
         LogStopPress = true;
         SoundStopPress = true;
     },
     {{JK_STOP_BUTTON, 0}},
     std::nullopt,
     0,
     {"Wave\\StopPress0.wav"}},
    {"StopButtonWithDefaults", KindLiftBlock, Polled, 0, StopButton, NoSetup, {}, std::nullopt, 0, {}},
    {"StoppedInOverheatModeSix",
     KindLiftBlock,
     Polled | AttribBit::OverheatStop,
     0,
     Stopped,
     [](TGraphPoint& p) { p.KindArea.LiftMode = 6; },
     {{JK_SAFETY_TRIP, 7}},
     std::nullopt,
     AbonentSendSafetyDevice,
     {"Wave\\Bzl0.wav"}},
    {"StoppedModeThree",
     KindLiftBlock,
     Polled,
     0,
     Stopped,
     [](TGraphPoint& p) { p.KindArea.LiftMode = 3; },
     {{JK_SAFETY_TRIP, 3}},
     std::nullopt,
     AbonentSendSafetyDevice,
     {"Wave\\Bzl0.wav"}},
    {"RunningAgainModeZero",
     KindLiftBlock,
     Polled,
     Stopped,
     0,
     NoSetup,
     {{JK_SAFETY_TRIP, 0}},
     std::nullopt,
     0,
     {}},
    {"MovementWithoutLog", KindLiftBlock, Polled, 0, Moving, NoSetup, {}, std::nullopt, 0, {}},
    {"MovementLogged",
     KindLiftBlock,
     Polled,
     0,
     Moving,
     [](TGraphPoint&) { LogLiftMove = true; },
     {{JK_LIFT_MOVE, 1}},
     std::nullopt,
     0,
     {}},
    {"LinkLost",
     KindLiftBlock,
     Polled,
     0,
     NoAnswer,
     [](TGraphPoint&) {
         // Losing the link logs value 0 with its wave; LinkBack logs value 1 with no sound.
         LogNoAnswer = true;
         SoundNoAnswer = true;
     },
     {{JK_NO_ANSWER, 0}},
     std::nullopt,
     0,
     {"Wave\\NoAnswer0.wav"}},
    {"LinkBack",
     KindLiftBlock,
     Polled,
     NoAnswer,
     0,
     [](TGraphPoint&) { LogNoAnswer = true; },
     {{JK_NO_ANSWER, 1}},
     std::nullopt,
     0,
     {}},
    {"PowerLost",
     KindLiftBlock,
     Polled,
     0,
     MainsLost,
     [](TGraphPoint&) {
         // Mains loss on its own is logged and sounded.
         LogBzlErr = true;
         SoundBzlErr = true;
     },
     {{JK_NO_POWER, 0}},
     std::nullopt,
     0,
     {"Wave\\BzlErr0.wav"}},
    {"PowerLostWithTheLink",
     KindLiftBlock,
     Polled,
     0,
     MainsLost | NoAnswer,
     [](TGraphPoint&) {
         // The same loss together with NoAnswer gives no record and no wave.
         LogBzlErr = true;
         SoundBzlErr = true;
     },
     {},
     std::nullopt,
     0,
     {}},
    {"ControllerRestarted",
     KindLiftBlock,
     Polled,
     0,
     LiftControllerTrouble,
     [](TGraphPoint& p) {
         // The restart record comes from StatusBits2 0x04 under the LiftControllerTrouble bit.
         LogReset = true;
         p.KindArea.StatusBits2 = 0x04;
     },
     {{JK_LINK_RESTART, 0}},
     std::nullopt,
     0,
     {}},
    {"ExtendedStatus",
     KindLiftBlock,
     Polled,
     0,
     ExtendedStatus,
     [](TGraphPoint& p) {
         // The journal value is the extended status byte itself, 0x5A. The overheat row above
         // shows that LiftMode 6 with OverheatStop is logged as 7, while mode 3 stays 3.
         LogReset = true;
         p.KindArea.ExtStatus = 0x5A;
     },
     {{JK_LIFT_RESET, 0x5A}},
     std::nullopt,
     0,
     {}},
    {"NoMovementByDay",
     KindLiftBlock,
     Polled,
     0,
     NoMovement,
     NoSetup,
     {},
     std::nullopt,
     0,
     {"Wave\\NoMove0.wav"}},
    {"NoMovementAtNight",
     KindLiftBlock,
     Polled,
     0,
     NoMovement,
     [](TGraphPoint&) { NightMode = false; },
     {},
     std::nullopt,
     0,
     {},
     7},
    {"DoorAndPassengerAreNoEvents",
     KindLiftBlock,
     Polled,
     0,
     DoorOpen | Passenger | FirstStatusTaken,
     NoSetup,
     {},
     std::nullopt,
     0,
     {}},

    {"LoopTripped",
     KindSecurityLoop,
     0,
     0,
     Tripped,
     [](TGraphPoint& p) {
         // The loop's record takes OhranaNum 3 as its value and the alarm text as its text, with
         // the alarm entry and intrusion notice alongside.
         LogOhrana = true;
         SoundOhrana = true;
         p.KindArea.OhranaNum = 3;
         p.SetTextAlarm("Дверь открыта");
     },
     {{JK_SECURITY, 3, "Дверь открыта"}},
     AlarmEntry{true, true, 3},
     AbonentSendIntrusion,
     {"Wave\\Ohrana0.wav"}},
    {"LoopTrippedWhileUnblocked",
     KindSecurityLoop,
     0,
     0,
     Tripped,
     [](TGraphPoint& p) {
         // With UnblockCount 2, the trip still opens an alarm and sends the notice, but gives no
         // record and no wave although SoundOhrana is on.
         SoundOhrana = true;
         p.KindArea.OhranaNum = 3;
         p.KindArea.UnblockCount = 2;
     },
     {},
     AlarmEntry{true, true, 3},
     AbonentSendIntrusion,
     {}},
    {"LoopBackToNormal",
     KindSecurityLoop,
     0,
     Tripped,
     0,
     [](TGraphPoint& p) {
         // The return to normal adds 256 to the loop number, 3 + 256 = 259, uses the norma text
         // and closes the open alarm.
         LogOhrana = true;
         p.KindArea.OhranaNum = 3;
         p.SetTextNorma("Норма");
     },
     {{JK_SECURITY, 3 + 256, "Норма"}},
     AlarmEntry{true, false, 3},
     0,
     {},
     10,
     true},
    {"SmokeTripped",
     KindSmokeSensor,
     0,
     0,
     Tripped,
     [](TGraphPoint& p) {
         // DerivedInput 1 gives journal value 6 for the smoke sensor. A sensor with no answer gets
         // the same 6, with its own text.
         LogOhrana = true;
         p.DerivedInput = 1;
     },
     {{JK_SECURITY, 6}},
     std::nullopt,
     AbonentSendIntrusion,
     {"Wave\\Smoke0.wav"}},
    {"SmokeSensorNotFound",
     KindSmokeSensor,
     0,
     0,
     NoAnswer,
     [](TGraphPoint&) { LogOhrana = true; },
     {{JK_SECURITY, 6, "Датчик не найден"}},
     std::nullopt,
     0,
     {}},
    {"LeverPulled",
     KindManualCallPoint,
     0,
     0,
     Tripped,
     [](TGraphPoint& p) {
         // Pulling the lever is value 0 and its return is 256. Both send the intrusion notice, but
         // only the pull is announced.
         LogOhrana = true;
         SoundOhrana = true;
         p.DerivedInput = 1;
     },
     {{JK_SECURITY, 0, "Сдернут рычаг"}},
     std::nullopt,
     AbonentSendIntrusion,
     {"Wave\\Ohrana0.wav"}},
    {"LeverBack",
     KindManualCallPoint,
     0,
     Tripped,
     0,
     [](TGraphPoint&) { LogOhrana = true; },
     {{JK_SECURITY, 256, "Рычаг в норме"}},
     std::nullopt,
     AbonentSendIntrusion,
     {}},
    {"CallPointCall",
     KindManualCallPoint,
     0,
     0,
     CarCall,
     NoSetup,
     {{JK_CALL, 0}},
     std::nullopt,
     0,
     {"Wave\\CallJRN0.wav"}},
    {"EmergencyBlockCall",
     KindEmergencyBlock,
     0,
     0,
     CarCall,
     NoSetup,
     {{JK_CALL, 0}},
     std::nullopt,
     0,
     {"Wave\\CallJRN0.wav"}},
    {"VoiceBlockElectricalRoom",
     KindVoiceBlock,
     0,
     0,
     CarCall,
     NoSetup,
     {{JK_CALL_ELECTRICAL_ROOM, 0}},
     std::nullopt,
     0,
     {"Wave\\Call30.wav"}},
    {"VoiceBlockBasement",
     KindVoiceBlock,
     0,
     0,
     CarCall,
     [](TGraphPoint& p) { p.KindArea.Podval = 1; },
     {{JK_CALL_BASEMENT, 0}},
     std::nullopt,
     0,
     {"Wave\\Call20.wav"}},
    {"VoiceBlockLiftPanel",
     KindVoiceBlock,
     0,
     0,
     CarCall,
     [](TGraphPoint& p) { p.KindArea.Podval = 2; },
     {{JK_CALL_BASEMENT, 0}},
     std::nullopt,
     0,
     {"Wave\\CallJRN0.wav"}},
    {"IndicatorAlarm",
     KindIndicator,
     AttribBit::AlarmParameter,
     0,
     Tripped,
     [](TGraphPoint& p) {
         // The indicator's value is 256 plus ParNum: 256 + 4 = 260.
         p.KindArea.InputState = 1;
         p.KindArea.ParNum = 4;
         p.SetTextAlarm("Авария");
     },
     {{JK_INDICATOR, 256 + 4, "Авария"}},
     std::nullopt,
     0,
     {"Wave\\Ind0.wav"}},
    {"TemperatureThreshold",
     KindTemperatureSensor,
     0,
     0,
     AboveThreshold,
     [](TGraphPoint& p) { p.Temperature = 85; },
     {{JK_TEMP_THRESHOLD, 85}},
     std::nullopt,
     0,
     {"Wave\\Temp0.wav"}},
    {"TemperatureJump",
     KindTemperatureSensor,
     0,
     0,
     TemperatureJump,
     [](TGraphPoint& p) { p.Temperature = 40; },
     {{JK_TEMP_GRADIENT, 40}},
     std::nullopt,
     0,
     {"Wave\\TempGrad0.wav"}},
    {"LightingOn",
     KindLightingControl,
     0,
     0,
     LightOn,
     [](TGraphPoint& p) { p.KindArea.LightState = 1; },
     {{JK_LIGHT, 1}},
     std::nullopt,
     0,
     {}},
    {"SwitchedTumbler",
     KindControlledSwitch,
     0,
     0,
     0,
     [](TGraphPoint& p) {
         // Before and Now are both 0 here, so the record comes from KindArea.State alone.
         p.KindArea.State = 1;
         p.SetTextAlarm("Включен");
     },
     {{JK_TUMBLER, 1, "Включен"}},
     std::nullopt,
     0,
     {}},
};

class StateCases : public StateHandlerTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateCases, GiveThePartsRecords) {
    const StateCase& c = GetParam();
    // Each row's hour, at half past on a fixed date, so Now() is the date every record must carry.
    SetTestClock(EncodeDateTime(2024, 5, 17, c.Hour, 30, 0));
    // A row that expects no notice subscribes to every kind, so any notice at all would show in
    // SmsCount.
    SetSubscriber(c.Sms != 0 ? c.Sms : AbonentSendAll);
    const auto object = MakeObject(c.Kind, c.Attrib);
    c.Setup(*object);
    // Rows without an alarm point at the lift register, which must then stay empty along with the
    // security one.
    ALARMS& alarms = c.Alarm && c.Alarm->Security ? Security : Lifts;
    if (c.OpenAlarmFirst)
        alarms.Update(object, 0, c.Alarm->Value, "открыт");

    Change(object, c.Before, c.Now);

    const auto records = JournalRecords();
    ASSERT_EQ(records.size(), c.Records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Kind, c.Records[i].Kind) << i;
        EXPECT_EQ(records[i].Value, c.Records[i].Value) << i;
        EXPECT_EQ(records[i].Text, c.Records[i].Text) << i;
        // Every record carries the name "Лифт 1" of the object MakeObject builds, whatever its
        // kind.
        EXPECT_EQ(records[i].Name, "Лифт 1");
        EXPECT_EQ(records[i].Date, Now());
    }
    // An open alarm keeps its Value and a closed one gets End equal to Now(). Either way, one copy
    // with the same Name, End and Value goes to the database queue.
    if (c.Alarm) {
        ASSERT_EQ(alarms.Count(), 1);
        const ALARM* alarm = alarms.Get(0);
        EXPECT_EQ(alarm->IsActive(), c.Alarm->Active);
        if (c.Alarm->Active)
            EXPECT_EQ(alarm->Value, c.Alarm->Value);
        else
            EXPECT_EQ(alarm->End, Now());
        ASSERT_EQ(Database.Count(), 1u);
        ALARM_SAVE saved;
        ASSERT_TRUE(Database.Pop(saved));
        EXPECT_EQ(saved.Name, "Лифт 1");
        EXPECT_EQ(saved.End, alarm->End);
        EXPECT_EQ(saved.Value, alarm->Value);
    } else {
        EXPECT_EQ(Lifts.Count() + Security.Count(), 0);
        EXPECT_EQ(Database.Count(), 0u);
    }
    EXPECT_EQ(SmsCount(), c.Sms != 0 ? 1u : 0u);
    EXPECT_EQ(Queue.Entries(), c.Announcements);
    // The mask keeps the low 23 bits. Only bits 0 and 1 come from the old word and the rest from
    // Now: for CallEndedWhileLatched this is CarCall & 3.
    EXPECT_EQ(object->HandledState & 0x007FFFFFu, (c.Now & 0x007FFFFFu) | (c.Before & 3u));
}

// gtest needs each name to be unique and made of letters, digits and underscores, which every Name
// here is.
INSTANTIATE_TEST_SUITE_P(Kinds, StateCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
