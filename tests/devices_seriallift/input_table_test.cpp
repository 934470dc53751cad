// Lifts without a readable controller: twelve wired signals (command 5) read through the record's input
// table into the lift's state.
#include "tests/devices_seriallift/serial_lift_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/lifts/input_table_poll.h"

namespace {

constexpr std::uint8_t Stopped = 0x20; // high byte of the input word

class InputTableTest : public SerialLiftTest {
protected:
    void SetUp() override {
        SerialLiftTest::SetUp();
        MakeLift(0);
        point->Attrib = AttribBit::LiftControllerPolled | AttribBit::InputTable | LIFTBLOCK::ProtocolXAttrib;
        point->KindArea.Adr485 = 0;
        Filter = false;
        ABLIFT table;
        table.UseMask = 0x00FF; // inputs 8..11 unused
        table.XorMask = 0x0004; // input 2 inverted
        table.MoveMask = 0x0001;
        table.OpenMask = 0x0002;
        table.AlarmMask = 0x0004;
        table.PassengerMask = 0x0008;
        point->SetAblift(table);
        Inputs(0x04, 0x00); // input 2 inverted: no alarm
    }
    // Command 5: inputs 0..7 in the low byte, 8..15 in the high byte.
    void Inputs(std::uint8_t low, std::uint8_t high) {
        Block([&](SimDevice& d) { d.Commands[5] = {high, low}; });
    }
    std::uint16_t InputWord() const { return point->GetAblift()->Inputs; }
};

} // namespace

TEST_F(InputTableTest, TheInputsMakeMovementDoorFaultAndPassenger) {
    point->UsePIN = 0x03; // movement and door-open signals
    point->Attrib |= AttribBit::PassengerSensor;
    Block([](SimDevice& d) { d.Commands[2] = {6, 0x01}; }); // floor 6, telemetry
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->KindArea.Floor, 6);
    EXPECT_EQ(point->KindArea.Telemetry, 0x01);
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_FALSE(NewBit(StateBit::Fault));

    Inputs(0x01 | 0x02 | 0x08, 0xF3);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(InputWord(), 0xF00F) << "unused inputs 8..11 read 0, bits 12..15 pass";
    EXPECT_EQ(point->KindArea.LiftFlags, 0x0F);
    EXPECT_EQ(point->KindArea.InputBitsHigh, 0xF0);
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_TRUE(NewBit(StateBit::DoorOpen));
    EXPECT_TRUE(NewBit(StateBit::Fault)) << "the inverted alarm input is active";
    EXPECT_TRUE(NewBit(StateBit::Passenger)) << "passenger";
    EXPECT_TRUE(NewBit(StateBit::ExtendedStatus));
    EXPECT_EQ(point->KindArea.ExtStatus, 0xC0);

    point->Attrib |= AttribBit::DoorInverted;
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    point->UsePIN = 0x01;
    point->Attrib &= ~AttribBit::DoorInverted;
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::DoorOpen)) << "the door signal is used with UsePIN bit 1 only";
}

TEST_F(InputTableTest, AStoppedLiftHasItsModeRead) {
    Inputs(0x04, Stopped);
    // Register 83 is read with the closing step.
    Block([](SimDevice& d) { d.ServiceAnswers[1] = {1, 6}; });
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_TRUE(NewBit(StateBit::Stopped));
    EXPECT_EQ(point->KindArea.LiftMode, 6);
    EXPECT_EQ(point->PendingReads[0], 0);

    Inputs(0x04, 0x00);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Stopped));
    EXPECT_EQ(point->KindArea.LiftMode, 0);
}

TEST_F(InputTableTest, WithoutTableOrLiftSideTheControllerDoesNotAnswer) {
    Block([](SimDevice& d) { d.Commands[1] = {InputsValid, 0}; });
    EXPECT_EQ(PollOnce(), 0) << "the lift side does not answer the block";
    Block([](SimDevice& d) { d.Commands[1] = {InputsValid | ControllerAnswers, 0}; });
    point->FreeAblift();
    EXPECT_EQ(PollOnce(), 0);
    Block([](SimDevice& d) { d.Status = 0; });
    point->SetAblift(ABLIFT{});
    EXPECT_EQ(PollOnce(), -1);
    EXPECT_EQ(point->AnswerHistory & 1u, 0u);
}

// A record that carries both lift kinds' settings is polled through its input table; its serial type stays,
// whatever the lift-mode steps do.
TEST_F(InputTableTest, ALiftModeNeverOverwritesTheSerialType) {
    point->Attrib |= AttribBit::SerialLift;
    point->KindArea.SetSerialType(SerialLiftType::Mpb1);
    point->KindArea.Adr485 = ControllerAt;
    // Steps 83, 42, 43, 44, 54 and the closing one: register 83 comes with the second, 54 with the last.
    Block([](SimDevice& d) {
        d.ServiceAnswers[1] = {1, 6};
        d.ServiceAnswers[5] = {1, 0x40};
    });
    Inputs(0x04, Stopped);
    point->Attrib |= AttribBit::Refresh; // every optional read, register 54 too
    EXPECT_EQ(PollOnce(), 1);
    Inputs(0x04, 0x00);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(SerialType(), SerialLiftType::Mpb1);
    EXPECT_EQ(point->KindArea.Adr485, ControllerAt);
}

// A lift with an input table has service register 46 set to 85.
TEST_F(InputTableTest, RegisterFortySixIsSetForTheInputTable) {
    Block([](SimDevice& d) { d.ServiceRegisters[46] = 255; });
    point->PendingReads[1] = ReadBit2::SyncRegister46;
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(port.Sim.Snapshot().Device(0, Address).ServiceRegisters[46], 85);
    EXPECT_EQ(point->PendingReads[1], 0);
}
