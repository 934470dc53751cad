// Calls of a lift block through the poll: the machine-room call repeat, the block of complex inputs, the
// digital call signal, the waiting-phrase countdown and the video line of the voice channel.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

#include "devices/polling/talk_state.h"

namespace {

constexpr std::uint8_t MachineRoomInput = 0x01; // second status byte

class LiftCallTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        Filter = false;
        point->HandledState = StateBit::FirstStatusTaken;
    }
    // Requests of one poll.
    std::vector<std::string> PollRequests() {
        TakeRequests();
        Poll();
        return TakeRequests();
    }
    std::uint32_t WaitingPhrase() const { return point->Attrib.load() & AttribBit::WaitingPhrase; }
};

} // namespace

// A machine-room call counts once it was seen on more than CallMORepeat polls (at most 5) in a row.
TEST_F(LiftCallTest, AMachineRoomCallCountsAfterTheRepeatPolls) {
    point->Attrib |= AttribBit::MachineRoomPanel;
    struct Case {
        std::int16_t Repeat;
        int QuietPolls;
    } cases[] = {{0, 0}, {2, 2}, {9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Repeat);
        CallMORepeat = c.Repeat;
        SetBlock(InputsValid | ControllerAnswers | MachineRoomInput, 0);
        for (int i = 0; i < c.QuietPolls; ++i) {
            Poll();
            EXPECT_FALSE(NewBit(StateBit::MachineRoomCall)) << i;
        }
        Poll();
        EXPECT_TRUE(NewBit(StateBit::MachineRoomCall));
        SetBlock(InputsValid | ControllerAnswers, 0);
        Poll();
        EXPECT_FALSE(NewBit(StateBit::MachineRoomCall));
        EXPECT_EQ(point->KindArea.CallMORepeatCount, 0);
    }

    // Without a machine-room panel the input makes no call.
    point->Attrib &= ~AttribBit::MachineRoomPanel;
    CallMORepeat = 0;
    SetBlock(InputsValid | ControllerAnswers | MachineRoomInput, 0);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::MachineRoomCall));

    // An automatic machine-room call (a tripped loop) is a call of the next poll, taken once.
    SetBlock(InputsValid | ControllerAnswers, 0);
    point->NewState |= StateBit::AutoMachineRoomCall;
    point->HandledState |= StateBit::AutoMachineRoomCall;
    Poll();
    EXPECT_TRUE(NewBit(StateBit::MachineRoomCall));
    EXPECT_FALSE(NewBit(StateBit::AutoMachineRoomCall));
    EXPECT_FALSE(point->HandledState & StateBit::AutoMachineRoomCall);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::MachineRoomCall));
}

// Two call inputs at once block all three for BlockComplexTime polls, the poll that saw them included.
TEST_F(LiftCallTest, ComplexInputsBlockTheCallsForAWhile) {
    point->Attrib |= AttribBit::CarPanel;
    BlockComplex = true;
    BlockComplexTime = 3;
    SetBlock(InputsValid | ControllerAnswers, 0x03);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::CarCall));
    EXPECT_EQ(point->KindArea.InputBits & 0x07, 0);
    EXPECT_EQ(point->KindArea.BlockComplexTimer, 2);
    SetBlock(InputsValid | ControllerAnswers, 0x01);
    for (int i = 0; i < 2; ++i) {
        Poll();
        EXPECT_FALSE(NewBit(StateBit::CarCall)) << i;
    }
    Poll();
    EXPECT_TRUE(NewBit(StateBit::CarCall));
    EXPECT_EQ(point->KindArea.BlockComplexTimer, 0);

    BlockComplex = false;
    SetBlock(InputsValid | ControllerAnswers, 0x03);
    Poll();
    EXPECT_TRUE(NewBit(StateBit::CarCall)) << "without the setting inputs are never blocked";
}

// With digital sound the reminder of a latched call selects the panel and starts the signal or the
// waiting phrase.
TEST_F(LiftCallTest, ADigitalSoundBlockSignalsTheCallOnItsPanel) {
    point->Attrib |= AttribBit::DigitalSound;
    Gudok = 5;
    Device([](SimDevice& d) {
        d.Commands[1] = {InputsValid | ControllerAnswers, 0};
        d.Commands[2] = {0, 0};
        d.Commands[5] = {0, 0};
    });
    struct Case {
        bool Phrase;
        std::uint32_t Intercom;
        const char* Panel;
        const char* Then;
        std::uint32_t WaitingBits;
    } cases[] = {
        {false, 0, "X 11 38 01", "X 11 08 01", 0},
        {true, 2, "X 11 38 03", "X 11 39 01", AttribBit::WaitingPhrase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Panel);
        VoiceKPW = c.Phrase;
        point->Attrib =
            (point->Attrib.load() & ~(AttribBit::WaitingPhrase | 3u << AttribBit::IntercomShift)) |
            c.Intercom << AttribBit::IntercomShift;
        point->HandledState |= StateBit::CarCall;
        point->KindArea.CallReminderCar = 0;
        const std::vector<std::string> r = PollRequests();
        EXPECT_TRUE(Has(r, "X 11 01 00")) << "digital sound reads the status command by command";
        EXPECT_TRUE(Has(r, c.Panel));
        EXPECT_TRUE(Has(r, c.Then));
        EXPECT_FALSE(Has(r, "X 11 03 01")) << "no analog voice channel";
        EXPECT_EQ(WaitingPhrase(), c.WaitingBits);
    }
}

// After the waiting phrase a talk request of the block closes the voice channel only once the phrase
// counter ran down (three polls).
TEST_F(LiftCallTest, TheWaitingPhraseCountsDownBeforeTheChannelCloses) {
    point->Attrib |= AttribBit::WaitingPhrase;
    SetBlock(InputsValid | ControllerAnswers, 0, 0, 0, 0, 0x01);
    for (const std::uint32_t left : {4u, 2u, 0u}) {
        EXPECT_FALSE(Has(PollRequests(), "X 11 03 00"));
        EXPECT_EQ(WaitingPhrase(), left);
    }
    EXPECT_TRUE(Has(PollRequests(), "X 11 03 00"));
    EXPECT_EQ(WaitingPhrase(), 0u);

    // While the answer window is open nothing is counted or closed.
    point->Attrib |= AttribBit::WaitingPhrase;
    SetAnswerWindow(true, nullptr);
    EXPECT_FALSE(Has(PollRequests(), "X 11 03 00"));
    EXPECT_EQ(WaitingPhrase(), AttribBit::WaitingPhrase);
    SetAnswerWindow(false, nullptr);

    // Without a talk request neither.
    SetBlock(InputsValid | ControllerAnswers, 0, 0, 0, 0, 0x80);
    EXPECT_FALSE(Has(PollRequests(), "X 11 03 00"));
    EXPECT_EQ(WaitingPhrase(), AttribBit::WaitingPhrase);
}

// With UseVideoLine the voice channel keeps the video line of a block that has it on.
TEST_F(LiftCallTest, TheVoiceChannelKeepsTheVideoLine) {
    struct Case {
        bool VideoLine;
        std::uint8_t Telemetry;
        const char* Request;
    } cases[] = {
        {true, 0x20, "X 11 03 20"},
        {false, 0x20, "X 11 03 00"},
        {true, 0x01, "X 11 03 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Request);
        UseVideoLine = c.VideoLine;
        SetBlock(InputsValid | ControllerAnswers, 0, 0, 0, 0, c.Telemetry);
        EXPECT_TRUE(Has(PollRequests(), c.Request));
    }

    // The call signal too.
    UseVideoLine = true;
    Gudok = 5;
    point->HandledState |= StateBit::CarCall;
    SetBlock(InputsValid | ControllerAnswers, 0, 0, 0, 0, 0x20);
    const std::vector<std::string> r = PollRequests();
    EXPECT_TRUE(Has(r, "X 11 03 21"));
    EXPECT_TRUE(Has(r, "X 11 08 3A"));
}
