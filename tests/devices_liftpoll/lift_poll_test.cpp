// The poll of a lift block against the device simulator: the state words and link histories after each
// poll, both forms of the status read, the optional reads, and the messages to the main window.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/lifts/lift_block_poll.h"

#include <thread>

namespace {

constexpr std::uint8_t Stopped = 0x01, DoorOpenSignal = 0x04;

} // namespace

// A lift controller reports a call, a fault, a stop and an open door: the fast read and the three
// requests of the slow read give the same state.
TEST_F(LiftPollTest, FaultStopCallAndDoorReachTheRecordAfterTheFilteredPolls) {
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast read" : "slow read");
        Fast = fast;
        point->NewState = 0;
        point->HandledState = 0;
        point->PollHistory = point->AnswerHistory = point->LiftAnswerHistory = 0;
        point->KindArea.PrevInputBits = 0;
        point->KindArea.PrevFaultBits = 0;
        point->ModelCode = 0;
        point->Attrib |= AttribBit::CarPanel;
        point->UsePIN = 0x02; // door-open signal
        point->UseX = 0x01;
        const auto report = [&](std::uint8_t inputs, std::uint8_t flags, std::uint8_t faults) {
            SetBlock(InputsValid | ControllerAnswers, inputs, flags, faults);
            Device([&](SimDevice& d) {
                d.Commands[1] = {InputsValid | ControllerAnswers, inputs};
                d.Commands[5] = {flags, faults};
            });
        };
        // The mode read of a stopped lift: register 83 is answered with the closing step.
        Device([](SimDevice& d) { d.ServiceAnswers[1] = {1, 6}; });
        report(0x01, Stopped | DoorOpenSignal, 0x01);
        const int states = ObjectStates();
        TakeRequests();

        Poll(); // the first status of the lift controller is taken without evaluation
        const std::vector<std::string> first = TakeRequests();
        EXPECT_TRUE(Has(first, fast ? "F 11" : "X 11 01 00"));
        EXPECT_EQ(Has(first, "X 11 05 00"), !fast);
        EXPECT_EQ(point->ModelCode, 0x21);
        EXPECT_TRUE(NewBit(StateBit::FirstStatusTaken));
        EXPECT_TRUE(point->HandledState & StateBit::FirstStatusTaken);
        EXPECT_FALSE(NewBit(StateBit::Stopped));
        EXPECT_FALSE(NewBit(StateBit::CarCall)) << "an input counts once it is set in two answers";

        Poll();
        EXPECT_TRUE(NewBit(StateBit::CarCall));
        EXPECT_TRUE(NewBit(StateBit::Fault));
        EXPECT_TRUE(NewBit(StateBit::Stopped));
        EXPECT_TRUE(NewBit(StateBit::DoorOpen));
        EXPECT_FALSE(NewBit(StateBit::NoAnswer));
        EXPECT_EQ(point->KindArea.LiftMode, 6) << "the mode of a stopped lift is read";
        EXPECT_EQ(point->PendingReads[0], 0);
        EXPECT_EQ(point->PollHistory, 0b11u);
        EXPECT_EQ(point->AnswerHistory, 0b11u);
        EXPECT_EQ(point->LiftAnswerHistory, 0b11u);

        report(0x00, 0x00, 0x00);
        Poll();
        EXPECT_FALSE(NewBit(StateBit::CarCall));
        EXPECT_FALSE(NewBit(StateBit::Fault));
        EXPECT_FALSE(NewBit(StateBit::Stopped));
        EXPECT_FALSE(NewBit(StateBit::DoorOpen));
        EXPECT_EQ(point->KindArea.LiftMode, 0);
        EXPECT_EQ(point->LiftAnswerHistory, 0b111u);

        // Every poll reaches the owner with the record's index and Id, and the main window hears of it.
        EXPECT_EQ(ObjectStates() - states, 3);
        for (const RecordingWindow::Received& m : window.Messages) {
            if (m.Msg != WM_OBJECT_STATE)
                continue;
            EXPECT_EQ(m.WParam, point->Id);
            EXPECT_EQ(m.LParam, static_cast<LPARAM>(index));
            EXPECT_EQ(ObjectOfStateMessage(m.WParam, m.LParam), point);
        }
        EXPECT_GE(window.MainCommands(MC_EXCHANGE_DONE, 0), 3);
    }
    EXPECT_EQ(ObjectOfStateMessage(point->Id + 1, static_cast<LPARAM>(index)), nullptr);
    EXPECT_EQ(ObjectOfStateMessage(point->Id, static_cast<LPARAM>(index + 1)), nullptr);
    EXPECT_EQ(ObjectOfStateMessage(point->Id, -1), nullptr);
}

// A device that falls silent has no link after the eighth unanswered poll; one answer brings it back.
TEST_F(LiftPollTest, ASilentBlockLosesItsLinkAfterEightPollsAndRegainsIt) {
    SetBlock(InputsValid | ControllerAnswers, 0);
    Poll();
    ASSERT_EQ(point->ModelCode, 0x21);
    RemoveDevice();
    for (int i = 1; i <= 7; ++i)
        Poll();
    EXPECT_FALSE(NewBit(StateBit::NoAnswer));
    Poll();
    EXPECT_TRUE(NewBit(StateBit::NoAnswer));
    EXPECT_EQ(point->ModelCode, 0) << "identified again when it comes back";
    EXPECT_EQ(point->AnswerHistory & 0xFF, 0u);
    EXPECT_EQ(point->PollHistory & 0xFF, 0xFFu);
    const std::uint32_t state = point->NewState;
    Poll();
    EXPECT_EQ(point->NewState, state) << "the ninth poll changes nothing more";

    Device([](SimDevice& d) { d.Commands[255] = {0x21, 0}; });
    SetBlock(InputsValid | ControllerAnswers, 0);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::NoAnswer));
    EXPECT_EQ(point->ModelCode, 0x21);
    EXPECT_EQ(point->AnswerHistory & 1u, 1u);
}

TEST_F(LiftPollTest, ABlockAnsweringEveryOtherPollKeepsItsLink) {
    SetBlock(InputsValid | ControllerAnswers, 0);
    for (int i = 0; i < 20; ++i) {
        if (i % 2)
            RemoveDevice();
        else
            SetBlock(InputsValid | ControllerAnswers, 0);
        Poll();
        EXPECT_FALSE(NewBit(StateBit::NoAnswer)) << i;
    }
}

// The block answers but its lift controller does not: mains power lost after eight such polls.
TEST_F(LiftPollTest, ASilentLiftControllerBehindAnAnsweringBlockMeansMainsLost) {
    SetBlock(InputsValid, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(NewBit(StateBit::MainsLost)) << i;
        Poll();
    }
    EXPECT_TRUE(NewBit(StateBit::MainsLost));
    EXPECT_FALSE(NewBit(StateBit::NoAnswer));
    EXPECT_EQ(point->LiftAnswerHistory & 0xFF, 0u);
    EXPECT_EQ(point->AnswerHistory & 0xFF, 0xFFu);
    SetBlock(InputsValid | ControllerAnswers, 0);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::MainsLost));
    EXPECT_EQ(point->LiftAnswerHistory & 1u, 1u);
}

// A block that cannot even be selected shifts the lift controller's history once per poll.
TEST_F(LiftPollTest, AFailedSelectionCountsTheLiftControllerSilentOnce) {
    port.Sim.Change([](SimLineController& c) { c.Fault = SimFault::Silent; });
    ASSERT_TRUE(port.Com->SetTimeout(50));
    point->LiftAnswerHistory = 1;
    Poll();
    EXPECT_EQ(point->LiftAnswerHistory, 0b10u);
    EXPECT_EQ(point->PollHistory, 1u);
    EXPECT_EQ(point->AnswerHistory, 0u);
    EXPECT_EQ(ObjectStates(), 1);
}

// The record goes away while its request is on the line: nothing more is written, no message is posted.
TEST_F(LiftPollTest, ARecordRemovedDuringItsPollIsLeftAlone) {
    SetBlock(InputsValid | ControllerAnswers, 0x01, Stopped);
    Device([](SimDevice& d) { d.DelayMs = 300; });
    std::thread poll([&] { Poll(); });
    ASSERT_TRUE(WaitUntil([&] { return Has(port.Sim.Requests(), "X 11 FF 00"); }));
    const std::shared_ptr<TGraphPoint> removed = PointList.Remove(point.get());
    poll.join();
    window.Pump();
    EXPECT_EQ(removed->ModelCode, 0);
    EXPECT_EQ(removed->PollHistory, 0u);
    EXPECT_EQ(removed->NewState, 0u);
    EXPECT_EQ(ObjectStates(), 0);
}

// A serial lift keeps its protocol type and floor correction in the members that hold the lift mode and
// the command-10 value of other lifts; a serial lift polled as a plain block never overwrites them.
TEST_F(LiftPollTest, ASerialLiftPolledAsAPlainBlockKeepsItsConfiguration) {
    point->Attrib |= AttribBit::SerialLift;
    TKindArea& k = point->KindArea;
    k.SetSerialType(5);
    k.SetFloorCorr(-2);
    k.Adr485 = 7;
    Device([](SimDevice& d) { d.Commands[10] = {0x11, 0x22}; });
    SetBlock(InputsValid | ControllerAnswers, 0, Stopped);
    for (int i = 0; i < 3; ++i) {
        point->PendingReads[0] |= ReadBit::Command10 | ReadBit::Adr485 | ReadBit::LiftMode;
        Poll();
    }
    SetBlock(InputsValid | ControllerAnswers, 0, 0); // running: the mode of other lifts is cleared
    Poll();
    point->Attrib &= ~AttribBit::LiftControllerPolled; // no lift controller: its data is cleared
    Poll();
    EXPECT_EQ(k.GetSerialType(), 5);
    EXPECT_EQ(k.GetFloorCorr(), -2);
    EXPECT_EQ(k.Adr485, 7);
    EXPECT_EQ(k.ReadLowByte, 0x11) << "the read itself was made";
    EXPECT_GE(point->AnswerHistory, 0b11111u);

    // Serial types 0..4 have a poll of their own: a plain block poll leaves them alone.
    k.SetSerialType(3);
    TakeRequests();
    Poll();
    EXPECT_FALSE(Has(TakeRequests(), "F 11"));
}

// With the lift controller not polled, the block's fault sensors still make a fault, after their delay.
TEST_F(LiftPollTest, FaultSensorsOfABlockWithoutLiftControllerWaitForTheirDelay) {
    point->Attrib &= ~AttribBit::LiftControllerPolled;
    point->KindArea.JrnAlarm1 = 1; // input 1: bit 3 of the inputs
    point->AlarmDelay1 = 2;
    point->LiftAnswerHistory = 0xFF;
    SetBlock(InputsValid | ControllerAnswers, 0x08);
    Poll(); // the input is filtered: not yet seen
    Poll(); // seen: delay 1
    EXPECT_FALSE(NewBit(StateBit::Fault));
    Poll(); // delay 2
    EXPECT_FALSE(NewBit(StateBit::Fault));
    Poll();
    EXPECT_TRUE(NewBit(StateBit::Fault));
    EXPECT_FALSE(NewBit(StateBit::FirstStatusTaken)) << "no lift-controller status";
    EXPECT_EQ(point->LiftAnswerHistory, 0u);
    EXPECT_EQ(point->Temperature, TGraphPoint::NoTemperature);
    SetBlock(InputsValid | ControllerAnswers, 0x00);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::Fault));
}

// A block with four temperature sensors reads one of them per poll, in turn.
TEST_F(LiftPollTest, FourSensorBlockReadsItsExtraTemperaturesInTurn) {
    point->Attrib |= AttribBit::FourTemperatures;
    Device([](SimDevice& d) {
        d.Commands[1] = {InputsValid | ControllerAnswers, 0};
        for (std::uint8_t p = 1; p <= 4; ++p)
            d.CommandParams[{2, p}] = {static_cast<std::uint8_t>(40 + p), p};
    });
    std::vector<std::string> temperatureReads;
    for (int i = 0; i < 5; ++i) {
        Poll();
        for (const std::string& r : TakeRequests())
            if (r.rfind("X 11 02", 0) == 0)
                temperatureReads.push_back(r);
    }
    EXPECT_EQ(temperatureReads, (std::vector<std::string>{"X 11 02 01", "X 11 02 02", "X 11 02 03",
                                                          "X 11 02 04", "X 11 02 01"}));
    const TKindArea& k = point->KindArea;
    EXPECT_EQ(k.JrnAlarm1, 41);
    EXPECT_EQ(k.JrnAlarm2, 42);
    EXPECT_EQ(k.JrnMove, 43);
    EXPECT_EQ(k.JrnOpen, 44);
    EXPECT_EQ(k.Telemetry, 1) << "the low byte of the last read";
}
