// Type 1 ("ПКЛ-32"): registers 0 and 104 of the controller over the block's byte channel.
#include "core/record/point_bits.h"
#include "tests/devices_seriallift/serial_lift_fixture.h"

namespace {

using Register = std::array<std::uint8_t, 7>;

// Fixture for type 1. The lift number is taken as 2 and is checked against bits 0..2 of byte 0 of
// register 0.
class PklTest : public SerialLiftTest {
protected:
    void SetUp() override {
        SerialLiftTest::SetUp();
        MakeLift(SerialLiftType::Pkl32);
        point->KindArea.BzlType = 1; // lift number 2
        Filter = false;
        Lift(SimSerialLift::Kind::Pkl32, [](SimSerialLift&) {});
    }
    // Sets the seven bytes the simulated controller serves for register reg.
    void SetRegister(std::uint8_t reg, Register value) {
        Lift(SimSerialLift::Kind::Pkl32, [&](SimSerialLift& l) { l.Registers[reg] = value; });
    }
    void SetFault(SimSerialLift::Fault fault) {
        Lift(SimSerialLift::Kind::Pkl32, [&](SimSerialLift& l) { l.AnswerFault = fault; });
    }
};

// Mode 2 (normal work) in bits 3..7 of the first byte, lift number 2 in bits 0..2.
constexpr std::uint8_t NormalWork = (2 << 3) | 2;

} // namespace

TEST_F(PklTest, TheStateRegisterGivesFloorDoorAndMovement) {
    point->UsePIN = 0x08; // movement from the controller
    // Traced below: byte 0 gives SerialStatus 2, byte 1 (0x85) gives Floor 5, bytes 2 and 3 give
    // SerialFault[0] and [1], byte 5 gives InputBitsHigh and byte 6 gives SerialValue.
    SetRegister(0, {NormalWork, 0x85, static_cast<std::uint8_t>(~0x70), 0x08, 0x00, 0x3C, 0x77});
    EXPECT_EQ(PollOnce(), 1);
    // Without a fault only register 0 is asked for; the last field of the request is the register
    // number.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"BEGIN", "PKL 82 00"}));
    const TKindArea& k = point->KindArea;
    EXPECT_EQ(k.SerialStatus, 2);
    EXPECT_EQ(k.Floor, 5);
    EXPECT_EQ(k.SerialFault[0], static_cast<std::uint8_t>(~0x70));
    EXPECT_EQ(k.SerialFault[1], 0x08);
    EXPECT_EQ(k.InputBitsHigh, 0x3C);
    EXPECT_EQ(k.SerialValue, 0x77);
    EXPECT_TRUE(NewBit(StateBit::DoorOpen)) << "byte 4 bit 4 clear";
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_TRUE(NewBit(StateBit::Passenger));
    EXPECT_FALSE(NewBit(StateBit::Fault));
    EXPECT_EQ(k.FaultBits, 0);

    // Byte 4 with bit 4 set (0x10) closes the door. Moving and passenger go off for this register
    // too.
    SetRegister(0, {NormalWork, 0x01, 0xFF, 0x00, 0x10, 0, 0});
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::Passenger));
    EXPECT_EQ(SerialType(), SerialLiftType::Pkl32);
}

TEST_F(PklTest, AFaultReadsItsCodeFromRegister104) {
    // Bit 7 of byte 0 with mode 2 marks a fault. A second request then reads register 104 (0x68 in
    // the request), whose byte 4 becomes FaultBits.
    SetRegister(0, {static_cast<std::uint8_t>(0x80 | NormalWork), 1, 0xFF, 0, 0x10, 0, 0});
    SetRegister(104, {0, 0, 0, 0, 0x2A, 0, 0});
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"BEGIN", "PKL 82 00", "BEGIN", "PKL 82 68"}));
    EXPECT_TRUE(NewBit(StateBit::Fault));
    EXPECT_EQ(point->KindArea.FaultBits, 0x2A);

    // Mode 3 is a fault too.
    SetRegister(0, {(3 << 3) | 2, 1, 0xFF, 0, 0x10, 0, 0});
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_TRUE(NewBit(StateBit::Fault));
}

// Without a usable answer the relay loop decides: without one the controller counts as not answering; with
// loop 2 (input bit 4) active the lift is faulty.
TEST_F(PklTest, AnAnswerThatCannotBeUsedLeavesTheStateToTheRelayLoop) {
    struct Case {
        const char* Name;
        Register State;
        SimSerialLift::Fault Fault;
    };
    // Every case is an answer that cannot be used: the wrong lift number in bits 0..2, no answer,
    // a bad check byte, or a missing last byte.
    const Case cases[] = {
        {"another lift number", {(2 << 3) | 3, 4, 0xFF, 0, 0x10, 0, 0}, SimSerialLift::Fault::None},
        {"silent", {NormalWork, 4, 0xFF, 0, 0x10, 0, 0}, SimSerialLift::Fault::Silent},
        {"wrong check byte", {NormalWork, 4, 0xFF, 0, 0x10, 0, 0}, SimSerialLift::Fault::BadCheck},
        {"last byte missing", {NormalWork, 4, 0xFF, 0, 0x10, 0, 0}, SimSerialLift::Fault::Truncated},
    };
    // The default wait per byte is 220 ms; it is lowered so that the silent and truncated cases do
    // not stretch the test.
    EXPECT_EQ(thread.PollWaits.PklByteMs, 220);
    thread.PollWaits.PklByteMs = 20; // the silent and the short answer wait for a byte that never comes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetRegister(0, c.State);
        SetFault(c.Fault);
        // Guard 0 means no relay loop, so the poll returns 0 and Floor keeps 9.
        point->KindArea.SetKmzOhrana(0);
        point->KindArea.Floor = 9;
        EXPECT_EQ(PollOnce(), 0);
        EXPECT_EQ(point->KindArea.Floor, 9) << "nothing taken from the answer";

        // Guard 2 watches input bit 4, and the block reply sets it (0x10). The lift is faulty, and
        // Floor and FaultBits are cleared.
        point->KindArea.SetKmzOhrana(2);
        Block([](SimDevice& d) { d.Commands[1] = {InputsValid | ControllerAnswers, 0x10}; });
        EXPECT_EQ(PollOnce(), 1);
        EXPECT_TRUE(NewBit(StateBit::Fault));
        EXPECT_EQ(point->KindArea.Floor, 0);
        EXPECT_EQ(point->KindArea.FaultBits, 0);
        // Inputs 0 release the loop: the poll still returns 1, with no fault.
        Block([](SimDevice& d) { d.Commands[1] = {InputsValid | ControllerAnswers, 0x00}; });
        EXPECT_EQ(PollOnce(), 1);
        EXPECT_FALSE(NewBit(StateBit::Fault));
    }
}
