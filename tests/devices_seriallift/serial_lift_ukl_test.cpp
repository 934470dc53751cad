// Type 0 ("УКЛ"): the block reads the controller with command 14; codes 254 and 255 (no answer from the
// controller) leave the state to the dispatch relay loop.
#include "tests/devices_seriallift/serial_lift_fixture.h"

#include "core/record/point_bits.h"
#include "core/record/point_hint.h"
#include "devicestate/kmz_texts.h"

namespace {

constexpr std::uint8_t DoorClosed = 0x20;
constexpr std::uint8_t NoLink = 255;

class UklTest : public SerialLiftTest {
protected:
    void SetUp() override {
        SerialLiftTest::SetUp();
        MakeLift(SerialLiftType::Ukl);
        point->KindArea.BzlType = 5;
        Filter = false;
        KmzTexts.Clear();
    }
    // The controller's answer to command 14: the state byte and the code.
    void Answer(std::uint8_t state, std::uint8_t code) {
        Controller([&](SimDevice& d) { d.CommandParams[{14, 5}] = {code, state}; });
    }
};

} // namespace

TEST_F(UklTest, FloorDoorAndMovementComeFromTheStateByte) {
    point->KindArea.SetFloorCorr(-1);
    point->UsePIN = 0x01; // movement from the floor changes
    Answer(DoorClosed | 4, 0);
    TakeRequests();
    EXPECT_EQ(PollOnce(), 1);
    const std::vector<std::string> requests = TakeRequests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "X 12 0E 05"), requests.end())
        << "command 14 with the lift number goes to the controller's address";
    EXPECT_EQ(point->KindArea.Floor, 3);
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_FALSE(NewBit(StateBit::Moving)) << "the first floor seen is no movement";

    Answer(6, 0); // another floor, door open
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->KindArea.Floor, 5);
    EXPECT_TRUE(NewBit(StateBit::DoorOpen));
    EXPECT_TRUE(NewBit(StateBit::Moving));

    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Moving)) << "the same floor again: standing";
    EXPECT_EQ(point->KindArea.FaultBits, 0);
    EXPECT_EQ(SerialType(), SerialLiftType::Ukl);
}

TEST_F(UklTest, ACodeIsAFaultWhenTheTextsCallItAnAlarm) {
    Answer(0, 43); // "Неисправна цепь блокировок"
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_TRUE(NewBit(StateBit::Fault));
    EXPECT_EQ(point->KindArea.FaultBits, 43);
    Answer(0, 14); // "Режим ревизии"
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Fault));
}

TEST_F(UklTest, NoLinkWithoutRelayLoopIsAControllerThatDoesNotAnswer) {
    Answer(0, NoLink);
    EXPECT_EQ(PollOnce(), 0);
    EXPECT_EQ(point->KindArea.FaultBits, NoLink);
}

// Relay loop 3 is input bit 5 of the block: the lift is faulty once the relay held for ten polls, and one
// poll with the relay released starts the count again.
TEST_F(UklTest, TheRelayLoopMakesTheLiftFaultyOnTheEleventhPollInARow) {
    point->KindArea.SetKmzOhrana(3);
    Answer(0, NoLink);
    const auto relay = [&](bool on) {
        Block([&](SimDevice& d) { d.Commands[1] = {InputsValid | ControllerAnswers, on ? 0x20 : 0x00}; });
    };
    relay(true);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(PollOnce(), 1);
        EXPECT_FALSE(NewBit(StateBit::Fault)) << "poll " << i;
    }
    EXPECT_EQ(point->KindArea.FaultBits, 254) << "no link reads as no answer with a relay loop";
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_TRUE(NewBit(StateBit::Fault));

    relay(false);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Fault));
    relay(true);
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Fault)) << "the count started again";
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_TRUE(NewBit(StateBit::Fault));

    // An inverted relay loop: the released relay is the active one.
    point->KindArea.SetKmzOhrana(0x83);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_FALSE(NewBit(StateBit::Fault));
}

TEST_F(UklTest, ASilentBlockOrControllerCountsTheBlockSilent) {
    Answer(DoorClosed | 1, 0);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(point->AnswerHistory & 1u, 1u);
    Controller([](SimDevice& d) { d.Status = 0; });
    EXPECT_EQ(PollOnce(), -1);
    EXPECT_EQ(point->AnswerHistory & 1u, 0u);
    Controller([](SimDevice& d) { d.Status = 1; });
    Block([](SimDevice& d) { d.Status = 0; });
    EXPECT_EQ(PollOnce(), -1);
    EXPECT_EQ(point->AnswerHistory & 3u, 0u);
}

// The state byte is kept as the controller's status: its passenger bit and the hint of a lift running
// normally come from it.
TEST_F(UklTest, TheStateByteIsTheControllersStatusForPassengerAndHint) {
    constexpr std::uint8_t PassengerInCar = 0x40;
    point->Attrib |= AttribBit::PassengerSensor;
    point->Sound = 1;
    struct Case {
        std::uint8_t State;
        bool Passenger;
    } cases[] = {{PassengerInCar | DoorClosed | 3, true}, {DoorClosed | 3, false}};
    for (const Case& c : cases) {
        Answer(c.State, 0);
        Poll();
        EXPECT_EQ(point->KindArea.SerialStatus, c.State);
        point->UpdateHint(THintContext{});
        EXPECT_EQ(point->GetHint(), "Всё в норме\nЭтаж 3") << int(c.State);
        EXPECT_EQ(NewBit(StateBit::Passenger), c.Passenger) << int(c.State);
    }
}
