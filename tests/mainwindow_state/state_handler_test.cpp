// The state handler beyond the table: values kept between messages, the single reading of the state
// word, the lift controller's recordings, fault values and what the handler asks of the main window.
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "core/services/main_window_messages.h"
#include "journal/journal_kinds.h"
#include "mainwindow/state/lift_fault_value.h"
#include "mainwindow/state/ub_sample.h"
#include "platform/clock.h"
#include "tests/mainwindow_state/state_fixture.h"

#include <bit>
#include <filesystem>

namespace {

using namespace StateBit;

class StateHandler : public StateHandlerTest {};

// A run journals only when the raw value has moved at least Change from the last journaled one.
// The journaled value is the raw value divided by K, so 500 with K 4 gives 125.0.
TEST_F(StateHandler, AnalogParameterJournalsBigEnoughChanges) {
    LogAParam = true;
    const auto integer = MakeObject(KindAnalogParameter);
    integer->KindArea.RawInt = 500; // Change 0: never
    Run(integer);
    integer->KindArea.Change = 10;
    integer->KindArea.K = 4.0f;
    Run(integer);                   // |500 - 0| >= 10
    integer->KindArea.RawInt = 509; // below the change
    Run(integer);
    // 490 is exactly 10 from the journaled 500, so the equal case still journals. With K 0 the
    // journaled value is 0.0 rather than a division.
    integer->KindArea.RawInt = 490;
    integer->KindArea.K = 0.0f;
    Run(integer);

    const auto real = MakeObject(KindAnalogParameter);
    // For a float parameter a Change of 0.0 journals every message, so the next two runs give two
    // equal records of 1.5.
    real->KindArea.RawIsFloat = 1;
    real->KindArea.RawFloat = 1.5f; // Change 0.0: every message
    Run(real);
    Run(real);
    // Change holds a float's bit pattern here. 1.75 is only 0.25 from the journaled 1.5, which is
    // under 0.5, so nothing is written.
    real->KindArea.Change = std::bit_cast<std::uint32_t>(0.5f);
    real->KindArea.RawFloat = 1.75f;
    Run(real);

    const auto records = JournalRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Value, std::bit_cast<std::int32_t>(125.0f));
    EXPECT_EQ(records[1].Value, std::bit_cast<std::int32_t>(0.0f));
    EXPECT_EQ(records[2].Value, std::bit_cast<std::int32_t>(1.5f));
    EXPECT_EQ(records[3].Value, std::bit_cast<std::int32_t>(1.5f));
    for (const auto& r : records)
        EXPECT_EQ(r.Kind, JK_PARAMETER);
    // LoggedValue keeps the last journaled raw integer, which the 509 run was compared against.
    EXPECT_EQ(integer->KindArea.LoggedValue, 490u);

    integer->Attrib |= AttribBit::SwitchedOff; // switched off: nothing
    integer->KindArea.RawInt = 0;
    Run(integer);
    EXPECT_EQ(JournalRecords().size(), 4u);
}

// The reading 20 comes while StartupMuteCounter is not zero and is not journaled. Of the later
// readings, -56 is not journaled, -55 is, the repeated -55 is not, and 21 is. Records go to
// Temp.jur with TempNum as SubKind, and none go to Lift.jur.
TEST_F(StateHandler, TemperatureJournalKeepsRealReadingsAfterStartUp) {
    const auto sensor = MakeObject(KindTemperatureSensor);
    sensor->KindArea.TempNum = 2;
    StartupMuteCounter = 29;
    sensor->Temperature = 20;
    Run(sensor);
    StartupMuteCounter = 0;
    sensor->Temperature = -56;
    Run(sensor);
    sensor->Temperature = -55;
    Run(sensor);
    Run(sensor); // unchanged
    sensor->Temperature = 21;
    Run(sensor);
    const auto records = TemperatureRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Value, -55);
    EXPECT_EQ(records[0].SubKind, 2);
    EXPECT_EQ(records[0].Kind, JK_TEMPERATURE);
    EXPECT_EQ(records[1].Value, 21);
    EXPECT_TRUE(JournalRecords().empty());
}

// A controlled switch writes a record on every run even when nothing changed. Each record carries
// the normal text and value 0, and the handled state stays 0.
TEST_F(StateHandler, SwitchJournalsOnEveryMessage) {
    const auto tumbler = MakeObject(KindControlledSwitch);
    tumbler->SetTextNorma("Выкл");
    Run(tumbler);
    Run(tumbler);
    const auto records = JournalRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Text, "Выкл");
    EXPECT_EQ(records[1].Value, 0);
    EXPECT_EQ(tumbler->HandledState, 0u);
}

// Only the PictureChanged bit is taken out of NewState; the Tripped bit set beside it is still
// there after the run.
TEST_F(StateHandler, PictureFlagIsClearedAndOtherBitsKept) {
    const auto picture = MakeObject(KindProgramPicture);
    picture->NewState = PictureChanged | Tripped;
    Run(picture);
    EXPECT_EQ(picture->NewState, Tripped);
}

// NewState is read once per run. The Fault bit that OnCall adds during AddToCallQueue stays in
// NewState and is not copied into HandledState, so no lift alarm comes until the next run.
TEST_F(StateHandler, ChangeThePollMakesMeanwhileIsHandledNextTime) {
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled);
    // While the call is handled, the poll reports a fault and clears the latched machine-room call.
    Host.OnCall = [](TGraphPoint& p) { p.NewState.fetch_or(Fault); };
    lift->HandledState = MachineRoomCall;
    lift->NewState = CarCall;
    Run(lift);
    // MachineRoomCall stays in HandledState although NewState lacks it, and CarCall, read before
    // the call, is added.
    EXPECT_EQ(lift->HandledState, CarCall | MachineRoomCall);
    EXPECT_EQ(lift->NewState, CarCall | Fault);
    EXPECT_EQ(Lifts.Count(), 0);

    Host.OnCall = nullptr;
    // The second run handles the Fault: it raises one lift alarm and writes a fault record after
    // the earlier call record.
    Run(lift);
    EXPECT_EQ(Lifts.Count(), 1);
    EXPECT_EQ(lift->HandledState, CarCall | MachineRoomCall | Fault);
    const auto records = JournalRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Kind, JK_CALL);
    EXPECT_EQ(records[1].Kind, JK_LIFT_FAULT);
}

// The bits 0x81000000 already in HandledState survive the run, while the 0x00800000 bit of
// NewState is not taken over; RemoteTalk and DoorOpen are added.
TEST_F(StateHandler, HighBitsOfTheHandledStateStay) {
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled);
    lift->HandledState = 0x81000000u;
    lift->NewState = 0x00800000u | RemoteTalk | DoorOpen;
    Run(lift);
    EXPECT_EQ(lift->HandledState, 0x81000000u | RemoteTalk | DoorOpen);
}

// A lift that records the safety device in mode 3, or the UKSL in mode 1, posts one save command
// when it stops. ObjectOfParam must turn that command's argument back into this lift.
TEST_F(StateHandler, StopRecordingCommandsNameTheLiftAsTheMainWindowReadsThem) {
    struct Case {
        std::uint32_t Attrib;
        std::uint8_t Mode;
        LPARAM Code;
    };
    for (const Case c : {Case{AttribBit::UbLogging, 3, MC_SAVE_UB_RECORD},
                         Case{AttribBit::UkslLogging, 1, MC_SAVE_UKSL_RECORD}}) {
        // The lift is not the first object of the map.
        const auto other = MakeObject(KindSecurityLoop);
        const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled | c.Attrib);
        // The lift is added second, so an argument read as the first object of the list would give
        // other instead of lift.
        PointList.Add(other);
        PointList.Add(lift);
        lift->KindArea.LiftMode = c.Mode;
        Host.Commands.clear();
        Change(lift, 0, Stopped);
        ASSERT_EQ(Host.Commands.size(), 1u) << c.Code;
        EXPECT_EQ(Host.Commands[0].second, c.Code);
        EXPECT_TRUE(ObjectOfParam(Host.Commands[0].first) == lift) << c.Code;
        // Clearing PointList lets the next case start from an empty list; its objects stay alive
        // in Objects.
        PointList.Clear();
    }
}

// Change always starts from HandledState 0, so each call below is a fresh rise of a single bit.
// AutoOnBZL and LogNoAnswer are globals that stay set for the whole test.
TEST_F(StateHandler, WhatTheLiftAsksOfTheMainWindow) {
    AutoOnBZL = true;
    LogNoAnswer = true;
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled | AttribBit::UkslLogging);
    lift->KindArea.LiftMode = 2;
    Change(lift, 0, Stopped);
    // A stop with UKSL logging in mode 2 posts a system check first and then the UKSL save
    // command. It also wakes the screen saver with the lift fault class.
    ASSERT_EQ(Host.Commands.size(), 2u);
    EXPECT_EQ(Host.Commands[0], (std::pair<WPARAM, LPARAM>{0, MC_SYSTEM_CHECK}));
    // The lift is on no map here: the argument names no object.
    EXPECT_EQ(Host.Commands[1], (std::pair<WPARAM, LPARAM>{0, MC_SAVE_UKSL_RECORD}));
    EXPECT_EQ(Host.Wakes, std::vector<int>{WakeClass::LiftFault});

    // A lost answer queues one automatic threshold and wakes the screen saver with the lost link
    // class.
    Change(lift, 0, NoAnswer);
    ASSERT_EQ(Host.Thresholds.size(), 1u);
    EXPECT_EQ(Host.Wakes.back(), WakeClass::LinkLost);

    // Local talk makes one redraw of the object.
    Change(lift, 0, LocalTalk);
    EXPECT_EQ(Host.Draws, 1);

    // A car call goes to the call queue and resets the call reminder once.
    Change(lift, 0, CarCall);
    EXPECT_EQ(Host.Calls.size(), 1u);
    EXPECT_EQ(Host.ReminderResets, 1);
    // The safety-device check window measuring this lift takes the call.
    Host.UbCheckObject = lift.get();
    // With the safety-device check window measuring this lift, the car call counts as one
    // measurement, and the call queue keeps only its earlier entry.
    Change(lift, 0, CarCall);
    EXPECT_EQ(Host.Measurements, 1);
    EXPECT_EQ(Host.Calls.size(), 1u);
}

// The trip count and the videos follow only the two rises to Tripped. The loop counter update
// follows all three changes, including the return to 0. The database gets a row for each of the
// three changes, while the security register holds two alarms.
TEST_F(StateHandler, LoopTripCountsAndStartsVideo) {
    const auto loop = MakeObject(KindSecurityLoop);
    Change(loop, 0, Tripped);
    Change(loop, Tripped, 0);
    Change(loop, 0, Tripped);
    EXPECT_EQ(loop->KindArea.TripCount, 2);
    EXPECT_EQ(Host.Videos, 2);
    EXPECT_EQ(Host.LoopCounterUpdates, 3);
    EXPECT_EQ(Security.Count(), 2);
    EXPECT_EQ(Database.Count(), 3u);
}

// The Debug folder must exist and LogDebug must be on for this run to write both the sample file
// and the debug record.
TEST_F(StateHandler, SafetyDeviceRecording) {
    ASSERT_TRUE(std::filesystem::create_directory(Dir.File("Debug")));
    LogDebug = true;
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled, "Дом 5.2");
    lift->LiftAnswerHistory = 1;
    lift->LogUB = 1;
    TKindArea& k = lift->KindArea;
    k.Cmd11Value = 250;
    k.ReadLowByte = 3;
    k.Reg109Value = 100;
    k.K110 = 128; // (100 * 128) / 256 = 50
    k.LiftMode = 4;
    Run(lift);
    // LastUbValue packs three bytes: 5 low, ReadLowByte 3 next and the scaled register 50 above
    // them, so 5 + 768 + 3276800 = 3277573.
    const std::uint32_t v = 5 + 3 * 256 + 50 * 65536;
    EXPECT_EQ(k.LastUbValue, v);
    // Taking the sample requests command 11 and register 109 again. While those bits stay set, the
    // next run adds nothing.
    EXPECT_EQ(lift->PendingReads[0], ReadBit::Command11 | ReadBit::Register109);

    // Still pending: nothing more; read again with the same value and 255: no record.
    Run(lift);
    // With the reads done, Cmd11Value at 255 and LastUbValue set to 3 * 256, this run adds no
    // second record.
    lift->PendingReads[0] = 0;
    k.Cmd11Value = 255;
    k.LastUbValue = 3 * 256;
    Run(lift);

    const auto records = JournalRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind, JK_UB_DEBUG);
    EXPECT_EQ(records[0].Value, static_cast<std::int32_t>(v));
    // The file is named after the lift with its '.' turned into a space. It holds one 16-byte
    // sample: the pinned clock's time in 8 bytes, then 5, mode 4, 3 and five zero bytes.
    const std::string bytes = Dir.Read("Debug/Дом 5 2.ub");
    ASSERT_EQ(bytes.size(), 16u);
    const std::string expected = UB_SAMPLE{Now(), 5, 4, 3}.ToBytes();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.substr(8), std::string("\x05\x04\x03\0\0\0\0\0", 8));
}

// A file that ends in 5 stray bytes after a whole sample takes the next sample at the 16-byte
// boundary. The 21-byte file therefore becomes exactly two samples, 32 bytes.
TEST_F(StateHandler, SampleCutShortDoesNotShiftTheNextOnes) {
    ASSERT_TRUE(std::filesystem::create_directory(Dir.File("Debug")));
    const UB_SAMPLE first{45000.5, 1, 2, 3}, second{45000.75, 4, 5, 6};
    // A full disk (or a kill) left the first sample and part of another.
    Dir.Write("Debug/Лифт.ub", first.ToBytes() + second.ToBytes().substr(0, 5));
    EXPECT_TRUE(AppendUbSample(UbRecordingFileName("Лифт", ".ub"), second));
    EXPECT_EQ(Dir.Read("Debug/Лифт.ub"), first.ToBytes() + second.ToBytes());
}

// UKSL logging takes Cmd10Value: 7 gives LastUbValue 14 and a new request for command 10. With no
// Debug folder no file is written, and the folder is not created.
TEST_F(StateHandler, RecordingWithoutItsFolderIsSkipped) {
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled);
    lift->LiftAnswerHistory = 1;
    lift->LogUKSL = 1;
    lift->KindArea.Cmd10Value = 7;
    Run(lift);
    EXPECT_EQ(lift->KindArea.LastUbValue, 14u);
    EXPECT_EQ(lift->PendingReads[0], ReadBit::Command10);
    EXPECT_FALSE(Dir.Exists("Debug"));
    EXPECT_TRUE(JournalRecords().empty()); // LogDebug off
}

// OwnLocation true expects LiftFaultValueOf to return an empty optional Location; false expects a
// Location that holds the empty string.
struct FaultCase {
    const char* Name;
    std::uint32_t Attrib;
    std::uint8_t SerialType;
    std::int32_t Value;
    bool OwnLocation; // else empty or the fault text
};

// Every case reads the same inputs set below. In the polled words the low bytes 05 and 23 match
// FaultBits and UseX, and with the passenger sensor the 23 reads 03. Serial type 3 gives 0xE00000
// + SerialStatus 0x11 + SerialFault[0] 0x9C * 256 = 0xE09C11.
TEST_F(StateHandler, FaultValuesByLiftKind) {
    const std::uint32_t serial = AttribBit::SerialLift;
    const FaultCase cases[] = {
        {"polled", AttribBit::LiftControllerPolled, 0, 0x01022305, true},
        {"polled with passenger sensor", AttribBit::LiftControllerPolled | AttribBit::PassengerSensor, 0,
         0x01020305, true},
        {"serial type 0", serial, 0, 0x01422305, true},
        {"serial type 1", serial, 1, 0x01812305, true},
        {"serial type 2", serial, 2, 0x00820005, false},
        {"serial type 3", serial, 3, 0xE00000 + 0x11 + 0x9C * 256, false},
        {"serial type 4", serial, 4, static_cast<std::int32_t>(0x8C84D705u), false},
    };
    for (const FaultCase& c : cases) {
        // Each case builds a new object, so no field set by an earlier case carries over.
        const auto lift = MakeObject(KindLiftBlock, c.Attrib);
        TKindArea& k = lift->KindArea;
        k.SetSerialType(c.SerialType);
        k.FaultBits = 5;
        k.BzlType = 2;
        lift->UseX = 0x23;
        lift->DoorOpenCount = 1;
        k.SerialStatus = 0x11;
        k.SerialFault[0] = 0x9C;
        k.SerialFault[1] = 0xD7;
        k.InputBitsHigh = 0x80;
        const LiftFaultValue fault = LiftFaultValueOf(*lift);
        EXPECT_EQ(fault.Value, c.Value) << c.Name;
        EXPECT_EQ(!fault.Location.has_value(), c.OwnLocation) << c.Name;
        if (fault.Location)
            EXPECT_EQ(*fault.Location, "") << c.Name;
    }

    // Fault sensors of a block without controller: which sensors are active.
    const auto sensors = MakeObject(KindLiftBlock);
    sensors->KindArea.JrnAlarm1 = 1;
    sensors->KindArea.JrnAlarm2 = 2;
    sensors->KindArea.InputBits = 1u << 4;
    const LiftFaultValue fault = LiftFaultValueOf(*sensors);
    // Two fault sensors and one input bit give value 2, with the block's own fault text as the
    // location.
    EXPECT_EQ(fault.Value, 2);
    EXPECT_EQ(fault.Location, sensors->LiftFaultText());

    // A lift described by an input table: its signed alarm word.
    const auto table = MakeObject(KindLiftBlock, AttribBit::InputTable);
    ABLIFT ablift;
    ablift.Alarms = 0x8001;
    table->SetAblift(ablift);
    // Alarms 0x8001 read as a signed 16-bit word is -32767, so the value is 0xC00000 - 0x7FFF.
    EXPECT_EQ(LiftFaultValueOf(*table).Value, 0xC00000 - 0x7FFF);
}

} // namespace
