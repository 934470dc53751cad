// The evaluation steps of the lift-block poll, and the call reminders on the simulated line.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "devices/polling/talk_state.h"
#include "devices/polls/lifts/lift_block_poll.h"

// The rows run in order and share the record's state, so each expected value depends on the rows
// before it, starting from a known 40; reordering the rows changes what they test.
TEST_F(LiftPollTest, MotorTemperatureJumpsAreTakenOnlyAfterTempLevelPolls) {
    MakeCurrent();
    point->Temperature = 40;
    struct Step {
        std::uint8_t Raw;
        int Temperature;
        bool Overheat;
    };
    const Step steps[] = {
        {90, 40, false},     // a jump: dropped
        {90, 40, false},     // dropped again (TempLevel 2)
        {90, 90, true},      // the third is taken, higher than a known temperature
        {92, 92, false},     // no jump
        {0x80, -128, false}, // no sensor
        {126, -128, false},  // out of range: ignored
        {0xF6, -128, false}, // -10 jumps from no value: dropped
    };
    for (const Step& s : steps) {
        EvaluateMotorTemperature(thread, s.Raw);
        EXPECT_EQ(point->Temperature, s.Temperature) << int(s.Raw);
        EXPECT_EQ(NewBit(StateBit::TemperatureJump), s.Overheat) << int(s.Raw);
    }
    // A contact-sensor concentrator takes the same reading without the overheating bit.
    point->Type = KindConcentrator;
    point->Temperature = 40;
    point->TempJumpCount = 0;
    for (int i = 0; i < 3; ++i)
        EvaluateMotorTemperature(thread, 90);
    EXPECT_EQ(point->Temperature, 90);
    EXPECT_FALSE(NewBit(StateBit::TemperatureJump));
}

TEST_F(LiftPollTest, WithTheFilterAnInputSetInOneAnswerOnlyNeverShows) {
    MakeCurrent();
    const std::uint8_t b = 0x80;
    // The input 0x08 is never set in two answers in a row here, so the filter keeps it out of
    // InputBits each time.
    for (std::uint8_t a : {0x08, 0x00, 0x08, 0x00, 0x08}) {
        StoreStatus(thread, a, b);
        EXPECT_EQ(point->KindArea.InputBits, 0);
    }
    // This is the second 0x08 in a row after the last 0x08 of the loop, so the input now shows.
    StoreStatus(thread, 0x08, b);
    EXPECT_EQ(point->KindArea.InputBits, 0x08);
    // Without the filter, an input shows from one answer.
    Filter = false;
    StoreStatus(thread, 0x10, b);
    EXPECT_EQ(point->KindArea.InputBits, 0x10);
    StoreStatus(thread, 0x20, b | 0x04); // lift-controller trouble: the inputs keep their value
    EXPECT_EQ(point->KindArea.InputBits, 0x10);
    // StatusBits2 keeps the whole second status byte, 0x80 | 0x04.
    EXPECT_EQ(point->KindArea.StatusBits2, 0x84);
}

TEST(CallFilterRule, ACallCountsAfterMoreThanLimitPollsInARow) {
    SharedValue<std::uint8_t> counter;
    const bool inputs[] = {true, true, true, false, true};
    const bool expected[] = {false, false, true, false, false};
    // With limit 2 the third true in a row is the first to return true; the false resets the
    // shared counter, so the last true counts as one again.
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        EXPECT_EQ(CallFilter(inputs[i], 2, counter), expected[i]) << i;
    SharedValue<std::uint8_t> none;
    // With limit 0 and a fresh counter, the first true already counts as a call.
    EXPECT_TRUE(CallFilter(true, 0, none));
}

TEST_F(LiftPollTest, DoorAndMovementFollowTheConfiguredSignals) {
    MakeCurrent();
    struct Case {
        std::uint8_t UsePin;
        bool Inverted;
        bool Open, Closed, Before, After;
    };
    // Each case gives UsePIN, the inverted attribute, the open and closed signals, the DoorOpen
    // bit before the call, and the bit expected after it.
    const Case cases[] = {
        {0x02, false, true, false, false, true},  {0x02, true, true, false, false, false},
        {0x06, false, false, false, true, true},  {0x06, false, false, true, true, false},
        {0x04, false, false, false, false, true}, {0x04, false, false, true, true, true},
        {0x00, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        point->UsePIN = c.UsePin;
        point->Attrib = c.Inverted ? AttribBit::DoorInverted : 0;
        // DoorOpen is preset so the cases where the signals decide nothing show whether the
        // earlier state is kept.
        SetBits(point->NewState, StateBit::DoorOpen, c.Before);
        EvaluateDoor(thread, c.Open, c.Closed);
        EXPECT_EQ(NewBit(StateBit::DoorOpen), c.After) << int(c.UsePin) << c.Open << c.Closed << c.Before;
    }

    NoMoveTime = 900;
    point->UsePIN = 0x01;
    point->Attrib = 0;
    EvaluateMovement(thread, true);
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::NoMovement));
    EvaluateMovement(thread, false);
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::NoMovement)) << "it moved a moment ago";
    // Moving the last move back by 901 puts it past the NoMoveTime of 900, so the next still
    // evaluation sets NoMovement.
    point->LastMoveTime = point->LastMoveTime - 901;
    EvaluateMovement(thread, false);
    EXPECT_TRUE(NewBit(StateBit::NoMovement));
    // With UsePIN 0 no movement signal is configured, and both bits are cleared even though
    // movement is reported.
    point->UsePIN = 0;
    EvaluateMovement(thread, true);
    EXPECT_FALSE(NewBit(StateBit::Moving | StateBit::NoMovement));

    point->UsePIN = 0x04;
    // An open-door count already at 180 makes the next not-closed evaluation raise Fault.
    point->DoorOpenCount = 180;
    EvaluateDoorClosed(thread, false);
    EXPECT_TRUE(NewBit(StateBit::Fault)) << "a door left open";
    EvaluateDoorClosed(thread, true);
    EXPECT_EQ(point->DoorOpenCount, 0);
}

// A latched car call with Gudok 5: the call signal on polls 1, 6, 11, the voice channel closed on polls
// 3, 8, 13, until KpwMax reminders were made.
class CallReminderTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        // 0x82 is InputsValid | ControllerAnswers. The car call is latched and the first status
        // already taken, so the first poll evaluates the call.
        SetBlock(0x82, 0);
        point->HandledState = StateBit::CarCall | StateBit::FirstStatusTaken;
    }
    // Per poll 1..count: 'S' for the call signal, 'C' for the voice channel closed, '.' for neither.
    std::string Reminders(int count) {
        std::string marks;
        for (int i = 0; i < count; ++i) {
            // Earlier requests are cleared so that only this poll's requests are classified.
            TakeRequests();
            Poll();
            const std::vector<std::string> r = TakeRequests();
            // The call signal counts only when both requests appear in the same poll. '?' marks a
            // poll with both the signal and the closing, which no expected string allows.
            const bool signal = Has(r, "X 11 03 01") && Has(r, "X 11 08 3A");
            const bool closed = Has(r, "X 11 03 00");
            marks += signal ? (closed ? '?' : 'S') : closed ? 'C' : '.';
        }
        return marks;
    }
};

TEST_F(CallReminderTest, ALatchedCallIsRemindedEveryGudokPolls) {
    Gudok = 5;
    // With Gudok 5 the signals fall on polls 1, 6 and 11, and each closing comes two polls after
    // its signal; three reminders are counted.
    EXPECT_EQ(Reminders(13), "S.C..S.C..S.C");
    EXPECT_EQ(point->KindArea.CallReminderCountCar, 3);
}

TEST_F(CallReminderTest, RemindersStopAfterKpwMax) {
    Gudok = 5;
    KpwMax = 2;
    // With KpwMax 2 the reminder due on poll 11 and its closing are not made.
    EXPECT_EQ(Reminders(13), "S.C..S.C.....");
}

TEST_F(CallReminderTest, AGudokOfZeroMakesNoReminder) {
    Gudok = 0;
    EXPECT_EQ(Reminders(6), "......");
}

TEST_F(CallReminderTest, TheAnsweredCallIsForgottenAndRemindersEnd) {
    Gudok = 5;
    EXPECT_EQ(Reminders(1), "S");
    // After the answered call is set, one poll clears the latched call and its reminder counter.
    // The later TakeAnsweredCall returning false shows that the poll took the answered call.
    SetAnsweredCallPoint(point);
    Poll();
    EXPECT_FALSE(point->HandledState & StateBit::CarCall);
    EXPECT_EQ(point->KindArea.CallReminderCar, 0);
    EXPECT_EQ(Reminders(5), ".....");
    EXPECT_FALSE(TakeAnsweredCall(*point)) << "taken once";
}

// While the voice window talks to this block, no reminder goes out.
TEST_F(CallReminderTest, NoReminderWhileTheVoiceWindowTalksToTheBlock) {
    Gudok = 5;
    // The voice point is set back to nullptr at the end of the test.
    SetVoiceTalkPoint(point);
    EXPECT_EQ(Reminders(6), "......");
    SetVoiceTalkPoint(nullptr);
}
