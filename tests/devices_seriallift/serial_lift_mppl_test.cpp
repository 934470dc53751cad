// Type 4 ("ZOZ-ZEDE"): 12-byte requests and 24-byte answers with CRC-8 in data frames of a gateway line.
#include "tests/devices_seriallift/serial_lift_fixture.h"

#include "core/record/point_bits.h"
#include "devices/protocol/serial_lift_frames.h"

namespace {

// Fixture for a type-4 lift behind a gateway line. Each test starts with a simulated lift
// answering as number 3 and with a prepared 24-byte answer frame.
class MpplTest : public NetSerialLiftTest {
protected:
    void SetUp() override {
        NetSerialLiftTest::SetUp();
        MakeLift(SerialLiftType::Mppl);
        point->KindArea.BzlType = 3;
        Filter = false;
        Lift([](SimSerialLift& l) {
            l.LiftNumber = 3;
            l.Frame[3] = 'A';  // moving
            l.Frame[6] = 7;    // floor
            l.Frame[8] = 0x02; // mode: normal work
            l.Frame[9] = 0x10; // door flag
            // Bytes 14, 19 and 20 come back as InputBitsHigh, FaultBits and SerialFault[1] in the
            // state test below.
            l.Frame[14] = 0x05;
            l.Frame[19] = 0x21;
            l.Frame[20] = 0x42;
        });
    }
    void SetFault(SimSerialLift::Fault fault) {
        Lift([&](SimSerialLift& l) { l.AnswerFault = fault; });
    }
    // Returns what the simulated lift recorded and clears its record, so each call sees only the
    // traffic since the previous call.
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        Lift([&](SimSerialLift& l) {
            heard = l.Heard;
            l.Heard.clear();
        });
        return heard;
    }
};

} // namespace

// Checks the frame helpers without any line. A request is 0xFF, the lift number and 0x10, with the
// CRC-8 of bytes 1..10 in byte 11. An answer frame is good when byte 23 holds the CRC-8 of bytes
// 1..22.
TEST(MpplFrames, TheRequestCarriesTheLiftNumberAndItsCrc) {
    const MpplRequest r = MakeMpplRequest(3);
    EXPECT_EQ(r[0], 0xFF);
    EXPECT_EQ(r[1], 3);
    EXPECT_EQ(r[2], 0x10);
    EXPECT_EQ(r[11], Crc8(std::span<const std::uint8_t>(r).subspan(1, 10)));
    MpplFrame f{};
    f[5] = 9;
    f[23] = Crc8(std::span<const std::uint8_t>(f).subspan(1, 22));
    EXPECT_TRUE(IsGoodMpplFrame(f));
    f[0] = 0x77; // outside the CRC
    EXPECT_TRUE(IsGoodMpplFrame(f));
    // Flipping one bit of byte 22, which lies inside the CRC range, makes the frame bad.
    f[22] ^= 1;
    EXPECT_FALSE(IsGoodMpplFrame(f));
}

TEST_F(MpplTest, OneRequestAndItsAnswerMakeTheState) {
    // A floor correction of -2 turns the floor byte 7 into Floor 5.
    point->KindArea.SetFloorCorr(-2);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"BEGIN", "MPPL 03"}));
    const TKindArea& k = point->KindArea;
    EXPECT_EQ(k.SerialStatus, 'A');
    EXPECT_EQ(k.Floor, 5);
    EXPECT_EQ(k.SerialFault[0], 0x02);
    EXPECT_EQ(k.SerialFault[1], 0x42);
    EXPECT_EQ(k.InputBitsHigh, 0x05);
    EXPECT_EQ(k.FaultBits, 0x21);
    EXPECT_EQ(k.LiftFlags, 0x10);
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_TRUE(NewBit(StateBit::Passenger));
    EXPECT_FALSE(NewBit(StateBit::Fault)) << "normal work";
    // Without UsePIN the phase stays 0; with UsePIN bit 0 it becomes 1, as the next test shows.
    EXPECT_EQ(k.ExtStatus, 0);
    EXPECT_EQ(SerialType(), SerialLiftType::Mppl);
}

TEST_F(MpplTest, WithUsePinTheAnswerIsReadOnTheNextPoll) {
    // UsePIN bit 0 splits the exchange over two polls. One poll sends the request, and the next
    // reads its answer and sends the following request, so ExtStatus stays 1 from then on.
    point->UsePIN = 0x01;
    EXPECT_EQ(PollOnce(), 0) << "the first poll only sends; no relay loop";
    EXPECT_EQ(point->KindArea.ExtStatus, 1);
    EXPECT_EQ(point->KindArea.Floor, 0);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->KindArea.Floor, 7);
    EXPECT_EQ(point->KindArea.ExtStatus, 1) << "the next request is out";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"BEGIN", "MPPL 03", "BEGIN", "MPPL 03"}));
}

TEST_F(MpplTest, ABadOrMissingAnswerLeavesTheStateToTheRelayLoop) {
    // Guard 1 watches input bit 3, and the block reports inputs 0x08, so the relay loop is held
    // for every faulty answer below.
    point->KindArea.SetKmzOhrana(1); // input bit 3
    sim.Change([](SimLineController& c) {
        c.Device(0, Address).Commands[1] = {InputsValid | ControllerAnswers, 0x08};
    });
    // For every bad answer kind the poll still returns 1: the fault comes from the relay loop, and
    // Floor drops from 9 to 0.
    for (const SimSerialLift::Fault fault :
         {SimSerialLift::Fault::BadCheck, SimSerialLift::Fault::Silent, SimSerialLift::Fault::Truncated}) {
        SetFault(fault);
        point->KindArea.Floor = 9;
        EXPECT_EQ(PollOnce(), 1);
        EXPECT_TRUE(NewBit(StateBit::Fault)) << "the relay loop is active";
        EXPECT_EQ(point->KindArea.Floor, 0);
    }
    point->KindArea.SetKmzOhrana(0);
    // Without a relay loop the last bad answer (Truncated) leaves the controller as not answering,
    // so the poll returns 0.
    EXPECT_EQ(PollOnce(), 0);
    SetFault(SimSerialLift::Fault::None);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->KindArea.Floor, 7);
}
