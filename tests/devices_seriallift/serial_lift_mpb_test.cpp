// Type 2 ("MPB1"): wake-up, acknowledge, request and answer, one phase per poll; the last answer stays in
// the record's serial buffer.
#include "tests/devices_seriallift/serial_lift_fixture.h"

namespace {

class MpbTest : public SerialLiftTest {
protected:
    void SetUp() override {
        SerialLiftTest::SetUp();
        MakeLift(SerialLiftType::Mpb1);
        Filter = false;
        Answer(StateByte(196));
    }
    // An answer of twelve bytes with the state byte b at 9.
    static std::vector<std::uint8_t> StateByte(std::uint8_t b) {
        std::vector<std::uint8_t> answer = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                                            0x77, 0x88, 0x99, b,    0xAA, 0xBB};
        return answer;
    }
    void Answer(std::vector<std::uint8_t> bytes) {
        Lift(SimSerialLift::Kind::Mpb1, [&](SimSerialLift& l) { l.MpbAnswer = bytes; });
    }
    void SetFault(SimSerialLift::Fault fault) {
        Lift(SimSerialLift::Kind::Mpb1, [&](SimSerialLift& l) { l.AnswerFault = fault; });
    }
    std::uint8_t Phase() const { return point->KindArea.ExtStatus; }
};

} // namespace

TEST_F(MpbTest, TheFirstStateComesWithTheFourthPollAndEveryPollAfterIt) {
    point->KindArea.SetFloorCorr(1);
    EXPECT_EQ(PollTimes(3), (std::vector<int>{0, 0, 0})) << "wake-up, acknowledge, request";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"BEGIN", "MPB WAKE-UP", "BEGIN", "MPB REQUEST"}));
    EXPECT_FALSE(point->HasSerialBuffer());
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->KindArea.Floor, 4 + 1);
    EXPECT_EQ(point->KindArea.FaultBits, 0);
    EXPECT_EQ(point->KindArea.SerialFault[1], 12) << "the length of the answer";
    std::uint8_t byte = 0;
    ASSERT_TRUE(point->ReadSerialBuffer(9, byte));
    EXPECT_EQ(byte, 196);
    ASSERT_TRUE(point->ReadSerialBuffer(11, byte));
    EXPECT_EQ(byte, 0xBB);

    // Floors 10..19 and a fault code.
    Answer(StateByte(19));
    EXPECT_EQ(PollTimes(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(point->KindArea.Floor, 3 + 10 + 1);
    Answer(StateByte(0x55));
    EXPECT_EQ(PollTimes(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(point->KindArea.FaultBits, 0x55);
    EXPECT_EQ(point->KindArea.Floor, 3 + 10 + 1) << "a fault code leaves the floor";
    EXPECT_EQ(SerialType(), SerialLiftType::Mpb1) << "the phase never touches the serial type";
}

// A short answer or a controller that stops answering sends the exchange back to the wake-up; meanwhile
// the relay loop (here: none) tells the state.
TEST_F(MpbTest, AShortOrMissingAnswerStartsTheExchangeAgain) {
    EXPECT_EQ(PollTimes(4), (std::vector<int>{0, 0, 0, 1}));
    SetFault(SimSerialLift::Fault::Truncated);
    EXPECT_EQ(PollTimes(2), (std::vector<int>{1, 0}));
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(point->KindArea.SerialFault[1], 0);
    EXPECT_EQ(point->KindArea.Floor, 4) << "the short answer was not taken";

    SetFault(SimSerialLift::Fault::Silent);
    EXPECT_EQ(PollTimes(2), (std::vector<int>{0, 0})) << "wake-up, then no acknowledge";
    EXPECT_EQ(Phase(), 0);

    SetFault(SimSerialLift::Fault::None);
    Answer(StateByte(193));
    EXPECT_EQ(PollTimes(4), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(point->KindArea.Floor, 1);
    Heard();

    Block([](SimDevice& d) { d.Status = 0; });
    EXPECT_EQ(PollOnce(), -1);
    EXPECT_TRUE(Heard().empty()) << "a silent block ends the poll before the controller";
}
