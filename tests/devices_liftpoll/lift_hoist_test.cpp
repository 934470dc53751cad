// Hoist blocks through the poll: the version read, the fault of a plain hoist that counts only while it
// moves, and the hoist dispatch block with its own signals and its register 127.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

namespace {

constexpr std::uint8_t StoppedFlag = 0x01, DoorOpenFlag = 0x04, MovingFlag = 0x08, ExtendedFlag = 0x40;

class HoistTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        point->Attrib |= AttribBit::Hoist;
        point->HandledState = StateBit::FirstStatusTaken;
    }
    void Version(std::uint8_t version) {
        Device([&](SimDevice& d) { d.Parameters[101] = version; });
    }
    // The lift flags and faults of two answers in a row (faults count when set in both).
    void PollTwice(std::uint8_t flags, std::uint8_t faults) {
        SetBlock(InputsValid | ControllerAnswers, 0, flags, faults);
        Poll();
        Poll();
    }
};

} // namespace

TEST_F(HoistTest, TheVersionIsReadOnceAndAFailedReadEndsThePoll) {
    SetBlock(InputsValid | ControllerAnswers, 0, StoppedFlag);
    Poll(); // parameter 101 is not acknowledged
    EXPECT_TRUE(Has(TakeRequests(), "X 11 04 65"));
    EXPECT_EQ(point->FirmwareVersion, 0);
    EXPECT_FALSE(NewBit(StateBit::Stopped)) << "nothing evaluated";
    EXPECT_EQ(point->LiftAnswerHistory & 1u, 1u) << "still a lift controller that answered";

    Version(50);
    Poll();
    EXPECT_EQ(point->FirmwareVersion, 50);
    EXPECT_TRUE(NewBit(StateBit::Stopped));
    TakeRequests();
    Poll();
    EXPECT_FALSE(Has(TakeRequests(), "X 11 04 65")) << "read once";
}

// A hoist whose movement comes from the lift flags (UsePIN bit 3) is faulty only while it moves.
TEST_F(HoistTest, AHoistFaultCountsOnlyWhileItMoves) {
    Version(50);
    point->UsePIN = 0x08;
    point->UseX = 0x01;
    PollTwice(0, 0x01);
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::Fault));
    PollTwice(MovingFlag, 0x01);
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_TRUE(NewBit(StateBit::Fault));

    point->UsePIN = 0x01; // movement from its own signal: the fault counts at once
    PollTwice(0, 0x01);
    EXPECT_TRUE(NewBit(StateBit::Fault));
}

// A hoist dispatch block (version above 99): fault and movement straight from its answer, no stop or door
// evaluation, and the optional reads end with register 127.
TEST_F(HoistTest, AHoistDispatchBlockHasItsOwnSignalsAndRegister) {
    Version(120);
    point->UsePIN = 0x02; // a door signal that only plain lifts evaluate
    point->UseX = 0x40;
    ShowStop = true;
    Device([](SimDevice& d) {
        d.ServiceRegisters[109] = 0x55;
        d.ServiceRegisters[127] = 0x77;
    });
    PollTwice(StoppedFlag | DoorOpenFlag | MovingFlag | ExtendedFlag, 0x40);
    EXPECT_TRUE(point->IsFrjBlock());
    EXPECT_TRUE(NewBit(StateBit::Fault)) << "no STOP-button mask, even with ShowStop";
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::Stopped));
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_TRUE(NewBit(StateBit::ExtendedStatus));
    EXPECT_EQ(point->KindArea.ExtStatus, StoppedFlag | DoorOpenFlag | MovingFlag | ExtendedFlag);
    EXPECT_EQ(point->PendingReads[0], 0) << "no mode read for a stopped hoist dispatch block";

    point->PendingReads[0] = ReadBit::Register109;
    TakeRequests();
    Poll();
    const std::vector<std::string> r = TakeRequests();
    EXPECT_TRUE(Has(r, "X 11 14 6D") || Has(r, "X 11 15 6D"));
    EXPECT_TRUE(Has(r, "X 11 14 7F") || Has(r, "X 11 15 7F"));
    EXPECT_EQ(point->KindArea.Reg109Value, 0x55);
    EXPECT_EQ(point->KindArea.Cmd10Value, 0x77);
    EXPECT_EQ(point->PendingReads[0], 0);

    PollTwice(0, 0);
    EXPECT_FALSE(NewBit(StateBit::Fault));
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::ExtendedStatus));
}
