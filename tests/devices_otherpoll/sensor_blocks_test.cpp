// The analog-sensor block, the contact-sensor concentrator, the level meter and the manual call point:
// their live values in both request forms, the two-answer confirmation of inputs, and the call state.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "tests/support/device_simulator_line_blocks.h"

namespace {} // namespace

// The 'X' form (Attrib bit 16) and the 'Z' form carry the two data bytes in opposite order; both give the
// block's values.
TEST_F(OtherPollTest, AnalogBlockReadsItsFourChannelsInEitherRequestForm) {
    auto firmware = std::make_shared<SimAnalogBlock>();
    firmware->Channels = {0x1234, 0, 0xFFFF, 0x0080};
    const auto block = AddBlock(6, "ВЛВ", firmware);
    for (const bool protocolX : {true, false}) {
        SCOPED_TRACE(protocolX ? "X" : "Z");
        SetBits(block->Attrib, LIFTBLOCK::ProtocolXAttrib, protocolX);
        for (auto& m : block->KindArea.Measurement)
            m = 0x5555;
        TakeRequests();
        Poll(block);
        EXPECT_EQ(block->KindArea.Measurement[0], 0x1234);
        EXPECT_EQ(block->KindArea.Measurement[1], 0);
        EXPECT_EQ(block->KindArea.Measurement[2], 0xFFFF);
        EXPECT_EQ(block->KindArea.Measurement[3], 0x0080);
        const std::vector<std::string> requests = TakeRequests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), protocolX ? "X 21 02 03" : "Z 21 02 03"), 1);
    }
}

TEST_F(OtherPollTest, ConcentratorTakesInputsOnlyAfterTwoEqualAnswers) {
    auto firmware = std::make_shared<SimConcentrator>();
    const auto block = AddBlock(8, "ФКТ", firmware);
    TKindArea& k = block->KindArea;
    Sim([&] {
        firmware->Inputs = 0x61; // inputs 0 and 5 (smoke-sensor fault), 6 (smoke)
        firmware->Temperature = 22;
    });
    Poll(block);
    EXPECT_EQ(k.PrevInputs, 0x61);
    EXPECT_EQ(k.Inputs[0], 0) << "one answer is not yet an input state";
    EXPECT_EQ(k.ConcTempRaw, 22);
    Poll(block);
    const std::uint8_t expected[8] = {1, 0, 0, 0, 0, 1, 1, 0};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(k.Inputs[i], expected[i]) << "input " << i;
    EXPECT_EQ(k.SmokeFault, 1);
    EXPECT_EQ(k.SmokeState, 1);

    // A pattern that changes on every poll never reaches the inputs.
    for (std::uint8_t pattern : {0x02, 0x04, 0x08, 0x10}) {
        Sim([&] { firmware->Inputs = pattern; });
        Poll(block);
        EXPECT_EQ(k.Inputs[0], 1);
        EXPECT_EQ(k.Inputs[1], 0);
        EXPECT_EQ(block->AnswerHistory & 1u, 1u) << "an unconfirmed answer is still an answer";
    }
}

// The smoke sensor is kept off while the countdown set for its reset has more than one step left.
TEST_F(OtherPollTest, ConcentratorSwitchesTheSmokeSensorOffWhileItsResetCountsDown) {
    auto firmware = std::make_shared<SimConcentrator>();
    const auto block = AddBlock(8, "ФКТ", firmware);
    block->KindArea.SmokeReset = 3;
    const char* expected[] = {"X 21 01 01", "X 21 01 01", "X 21 01 00", "X 21 01 00"};
    for (const char* request : expected) {
        TakeRequests();
        Poll(block);
        const std::vector<std::string> r = TakeRequests();
        EXPECT_NE(std::find(r.begin(), r.end(), request), r.end()) << request;
    }
    EXPECT_EQ(block->KindArea.SmokeReset, 0);
    Sim([&] { EXPECT_EQ(firmware->SmokeResetRequests, 2); });
}

// With its temperature sensors (Attrib bit 11) the block reads one of them per poll: 1..5, then its own.
TEST_F(OtherPollTest, ConcentratorReadsItsTemperatureSensorsInTurn) {
    auto firmware = std::make_shared<SimConcentrator>();
    const auto block = AddBlock(8, "ФКТ", firmware);
    block->Attrib |= AttribBit::FourTemperatures;
    Sim([&] {
        firmware->Temperature = 30;
        firmware->SensorTemperatures = {11, 12, 0xF6, 14, 15};
    });
    for (int i = 0; i < 6; ++i)
        Poll(block);
    const TKindArea& k = block->KindArea;
    EXPECT_EQ(k.ConcTemps[0], 11);
    EXPECT_EQ(k.ConcTemps[2], -10);
    EXPECT_EQ(k.ConcTemps[4], 15);
    EXPECT_EQ(k.ConcTempPhase, 0);
    EXPECT_EQ(k.ConcTempRaw, 30);
}

TEST_F(OtherPollTest, LevelMeterTakesStatesWhenTheLowBitsRepeat) {
    auto firmware = std::make_shared<SimLevelMeter>();
    const auto block = AddBlock(13, "ЖК", firmware);
    const TKindArea& k = block->KindArea;
    Sim([&] {
        firmware->States = 0x15;
        firmware->Temperature = 18;
    });
    Poll(block);
    EXPECT_EQ(k.LevelStates[0], 0);
    EXPECT_EQ(k.LevelTempRaw, 18);
    Poll(block);
    const std::uint8_t expected[5] = {1, 0, 1, 0, 1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(k.LevelStates[i], expected[i]) << "state " << i;
    // Bit 4 alone changes: the low four bits repeat, so it is taken at once.
    Sim([&] { firmware->States = 0x05; });
    Poll(block);
    EXPECT_EQ(k.LevelStates[4], 0);
}

TEST_F(OtherPollTest, CallPointReportsCallAndTripAndAcknowledgesThem) {
    auto firmware = std::make_shared<SimCallPoint>();
    const auto block = AddBlock(14, "РЦ", firmware);
    Poll(block);
    EXPECT_FALSE(NewBit(block, StateBit::CarCall));
    Sim([&] { EXPECT_EQ(firmware->Acknowledgements, 0) << "nothing to acknowledge"; });

    Sim([&] { firmware->Status2 = 0x10; });
    Poll(block);
    EXPECT_TRUE(NewBit(block, StateBit::CarCall));
    EXPECT_FALSE(NewBit(block, StateBit::Tripped));
    EXPECT_EQ(block->KindArea.CallStatus2, 0x10);
    Sim([&] { EXPECT_EQ(firmware->Acknowledgements, 1); });

    Sim([&] {
        firmware->Status2 = 0;
        firmware->Status1 = 0x10;
    });
    Poll(block);
    EXPECT_FALSE(NewBit(block, StateBit::CarCall));
    EXPECT_TRUE(NewBit(block, StateBit::Tripped));
    EXPECT_EQ(block->DerivedInput, 1);
    Sim([&] { EXPECT_EQ(firmware->Acknowledgements, 2); });

    Sim([&] { firmware->Status1 = 0; });
    Poll(block);
    EXPECT_FALSE(NewBit(block, StateBit::Tripped));
    EXPECT_EQ(block->DerivedInput, 0);
}
