// The derived objects that send requests to their lift block: lift parameters (kind 3), lighting
// (kind 4), voice blocks (kind 5) and controlled switches (kind 11).
#include "tests/devices_derived/derived_fixture.h"

#include "core/record/point_bits.h"
#include "platform/clock.h"

namespace {

class RequestTest : public DerivedTest {
protected:
    void SetUp() override {
        DerivedTest::SetUp();
        lift = AddBlock(0, "Лифт");
        Device([](SimDevice&) {}); // the lift block answers
        TakeRequests();
    }
    std::shared_ptr<TGraphPoint> lift;
};

} // namespace

// A standard parameter is taken once per fresh read of the block; the floor on every poll. Only the owner
// hears of it.
TEST_F(RequestTest, AStandardParameterIsTakenOncePerFreshRead) {
    const std::shared_ptr<TGraphPoint> parameter = AddObject(3, lift);
    TKindArea& k = parameter->KindArea;
    k.ParamStandart = 4; // SerialStatus, request bit 3 of the first byte
    lift->KindArea.SerialStatus = 0x41;
    Poll(parameter);
    EXPECT_EQ(k.Value8, 0x41);
    EXPECT_EQ(lift->PendingReads[0], ReadBit::SerialStatus);
    lift->KindArea.SerialStatus = 0x42;
    Poll(parameter);
    EXPECT_EQ(k.Value8, 0x41) << "waits for the block's fresh read";
    lift->PendingReads[0] = 0; // the block read it
    Poll(parameter);
    EXPECT_EQ(k.Value8, 0x42);

    k.ParamStandart = 0; // SerialValue, request bit 0 of the second byte
    lift->KindArea.SerialValue = 0x99;
    Poll(parameter);
    EXPECT_EQ(k.Value16, 0x99);
    EXPECT_EQ(lift->PendingReads[1], 0x01);

    k.ParamStandart = 8;
    for (const std::uint8_t floor : {3, 4}) {
        lift->KindArea.Floor = floor;
        Poll(parameter);
        EXPECT_EQ(k.Value8, floor);
    }
    EXPECT_EQ(States(parameter), 6);
    EXPECT_EQ(ExchangesDone(), 0);
    EXPECT_TRUE(TakeRequests().empty());

    lift->AnswerHistory = 0;
    Poll(parameter);
    EXPECT_EQ(States(parameter), 6) << "a silent block: no messages";
}

// A non-standard parameter of two bytes at 0x30: each service step answers the byte asked for by the step
// before, so the first byte comes with the second step and the second with the closing one.
TEST_F(RequestTest, ANonStandardParameterIsReadOnceItWasShown) {
    const std::shared_ptr<TGraphPoint> parameter = AddObject(3, lift);
    TKindArea& k = parameter->KindArea;
    k.ParamStandart = 255;
    k.PAdr = 0x30;
    k.BytesCnt = 2;
    Device([](SimDevice& d) {
        d.ServiceAnswers[1] = {1, 0x34};
        d.ServiceAnswers[2] = {1, 0x12};
    });
    Poll(parameter);
    EXPECT_TRUE(TakeRequests().empty()) << "not shown yet";
    EXPECT_EQ(States(parameter), 1);

    k.ValueShown = 1;
    Poll(parameter);
    const std::vector<std::string> requests = TakeRequests();
    EXPECT_TRUE(Has(requests, "X 21 13 00"));
    EXPECT_TRUE(Has(requests, "X 21 14 30"));
    EXPECT_TRUE(Has(requests, "X 21 15 31"));
    EXPECT_TRUE(Has(requests, "X 21 14 41"));
    EXPECT_EQ(k.Value8, 0x34);
    EXPECT_EQ(k.Value16, 0x1234);
    EXPECT_EQ(k.ValueShown, 0);
    EXPECT_EQ(States(parameter), 2);

    k.ValueShown = 1;
    Device([](SimDevice& d) { d.Status = 0; });
    Poll(parameter);
    EXPECT_EQ(k.ValueShown, 1) << "a failed read is tried again";
    EXPECT_EQ(States(parameter), 2) << "and posts nothing";
}

TEST_F(RequestTest, LightingIsSwitchedUntilTheBlockReportsTheWantedState) {
    const std::shared_ptr<TGraphPoint> light = AddObject(4, lift);
    TKindArea& k = light->KindArea;
    k.MP = 0;
    lift->KindArea.StatusBits2 = 0x40 | 0x20; // relay on, lighting on
    Poll(light);
    EXPECT_TRUE(Bit(*light, StateBit::LightOn));
    EXPECT_FALSE(Bit(*light, StateBit::Starter));
    EXPECT_EQ(k.Connected, 1);
    EXPECT_TRUE(TakeRequests().empty()) << "the block is as wanted";

    lift->KindArea.StatusBits2 = 0;
    Poll(light);
    EXPECT_TRUE(Has(TakeRequests(), "X 21 09 01"));
    k.MP = 1;
    Poll(light);
    EXPECT_TRUE(TakeRequests().empty());

    k.CheckFaza = 1;
    lift->KindArea.StatusBits2 = 0x10 | 0x20; // phase present, lighting on
    Poll(light);
    EXPECT_EQ(k.Connected, 1);
    EXPECT_TRUE(TakeRequests().empty()) << "MP 1 and lighting on";
    k.MP = 0;
    Poll(light);
    EXPECT_TRUE(Has(TakeRequests(), "X 21 09 01"));
    EXPECT_EQ(States(light), 5);
}

// The car call of a voice block counts once it is set for more than CallFilterLimit polls; a latched call
// is reminded every Gudok polls (signal on the first, voice channel closed on the third).
TEST_F(RequestTest, AVoiceBlockFiltersItsCallAndRemindsOfIt) {
    const std::shared_ptr<TGraphPoint> voice = AddObject(5, lift);
    TKindArea& k = voice->KindArea;
    k.Podval = 0; // input bit 1
    lift->KindArea.CallFilterLimit = 2;
    lift->KindArea.InputBits = 0x02;
    PollTimes(voice, 2);
    EXPECT_FALSE(Bit(*voice, StateBit::CarCall));
    Poll(voice);
    EXPECT_TRUE(Bit(*voice, StateBit::CarCall));
    EXPECT_TRUE(TakeRequests().empty()) << "no reminders before the call is latched";

    Gudok = 5;
    voice->HandledState |= StateBit::CarCall;
    Poll(voice); // phase 1: the call signal on the basement panel's channel
    std::vector<std::string> requests = TakeRequests();
    EXPECT_TRUE(Has(requests, "X 21 03 02"));
    EXPECT_TRUE(Has(requests, "X 21 08 3A"));
    Poll(voice);
    EXPECT_TRUE(TakeRequests().empty());
    Poll(voice); // phase 3: the voice channel closed
    EXPECT_TRUE(Has(TakeRequests(), "X 21 03 00"));
    EXPECT_EQ(k.VoiceCallCount, 1);

    // Gudok 0 makes no rounds at all.
    Gudok = 0;
    PollTimes(voice, 10);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(k.VoiceCallCount, 1);

    voice->HandledState &= ~StateBit::CarCall;
    Poll(voice);
    EXPECT_EQ(k.VoiceCallPhase, 0);
    EXPECT_EQ(k.VoiceCallCount, 0);
}

TEST_F(RequestTest, ASwitchSetsTheRelayOfItsLift) {
    const std::shared_ptr<TGraphPoint> relay = AddObject(11, lift);
    TKindArea& k = relay->KindArea;
    k.Link = 1;
    Poll(relay);
    EXPECT_EQ(States(relay), 0) << "the state is applied already";
    k.State = 1;
    Poll(relay);
    EXPECT_EQ(k.AppliedState, 1);
    EXPECT_EQ(port.Sim.Snapshot().Device(0, Address).ServiceRegisters[45] & 0x01, 0x01);
    EXPECT_EQ(States(relay), 1);
    k.State = 0;
    Poll(relay);
    EXPECT_EQ(port.Sim.Snapshot().Device(0, Address).ServiceRegisters[45] & 0x01, 0x00);
}

TEST_F(RequestTest, ASwitchWithAutoOffSwitchesItselfOffAfterItsTime) {
    SetTestClock(EncodeDateTime(2026, 3, 1, 12), 1000);
    const std::shared_ptr<TGraphPoint> relay = AddObject(11, nullptr);
    TKindArea& k = relay->KindArea;
    k.AutoOff = 5;
    k.State = 1;
    Poll(relay);
    EXPECT_EQ(k.AppliedState, 1);
    AdvanceTestClock(4999);
    Poll(relay);
    EXPECT_EQ(k.State, 1);
    EXPECT_EQ(States(relay), 1);
    AdvanceTestClock(1);
    Poll(relay);
    EXPECT_EQ(k.State, 0);
    EXPECT_EQ(k.AppliedState, 0);
    EXPECT_EQ(States(relay), 2);
    ResetTestClock();
}
