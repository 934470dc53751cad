// The data block itself: identification on every poll, the read period, the link history with a silent or
// garbled block, and the byte channel.
#include "tests/devices_duplex/duplex_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/field/duplex_poll_channel.h"

namespace {

// A meter that answers every byte with the byte plus one.
class EchoPlusOne : public SimMeter {
public:
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override {
        out.push_back(static_cast<std::uint8_t>(byte + 1));
    }
};

} // namespace

TEST_F(DuplexPollTest, ABlockWithoutReadPeriodIsIdentifiedButItsMeterNeverRead) {
    auto meter = Connect(DuplexMeter::FloatValues, std::make_shared<SimFloatMeter>());
    block->KindArea.OprosTime = 0;
    block->KindArea.DataValid = 1;
    for (int i = 0; i < 3; ++i)
        Poll();
    Sim([&] {
        EXPECT_EQ(data->Identifications, 3);
        EXPECT_EQ(data->Begins, 0);
    });
    EXPECT_EQ(block->AnswerHistory, 0b111u);
    EXPECT_EQ(block->KindArea.DataValid, 1) << "kept as it was";
}

// With OprosTime 3 the meter is read at the first poll and then on every fourth.
TEST_F(DuplexPollTest, TheMeterIsReadOnceInOprosTimePlusOnePolls) {
    auto meter = Connect(DuplexMeter::FloatValues, std::make_shared<SimFloatMeter>());
    block->KindArea.OprosTime = 3;
    std::vector<int> reads;
    for (int i = 0; i < 9; ++i) {
        Poll();
        Sim([&] { reads.push_back(data->Begins); });
    }
    EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(block->AnswerHistory & 0x1FF, 0x1FFu);
}

// A silent block, or one whose answer is garbled, fails the poll: DataValid goes, the history counts it,
// and after eight such polls the block has no link.
TEST_F(DuplexPollTest, ASilentOrGarbledBlockLosesItsDataAndThenItsLink) {
    auto meter = Connect(DuplexMeter::FloatValues, std::make_shared<SimFloatMeter>());
    Sim([&] { meter->Values[0] = 1.5f; });
    Poll();
    ASSERT_EQ(block->KindArea.DataValid, 1);
    EXPECT_EQ(Value(0), 1.5f);

    SetFault(SimFault::WrongValue);
    Poll();
    SetFault(SimFault::None);
    EXPECT_EQ(block->KindArea.DataValid, 0);
    EXPECT_EQ(block->AnswerHistory, 0b10u);
    EXPECT_EQ(Value(0), 1.5f) << "the values stay";

    SetStatus(0);
    for (int i = 0; i < 7; ++i)
        Poll();
    EXPECT_TRUE(block->NewState & StateBit::NoAnswer);
    EXPECT_EQ(window.Count(WM_OBJECT_STATE), 9);
    SetStatus(1);
    Poll();
    EXPECT_FALSE(block->NewState & StateBit::NoAnswer);
    EXPECT_EQ(block->KindArea.DataValid, 0) << "identified; its meter is read on the next poll";
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 1);
}

// Sends alternate between commands 14 and 15 and receives between 12 and 13, from BeginExchange on.
TEST_F(DuplexPollTest, TheByteChannelAlternatesItsCommands) {
    Sim([&] { data->Meter = std::make_shared<EchoPlusOne>(); });
    MakeCurrent();
    ASSERT_TRUE(thread.Block.SelectDevice(*block));
    TakeRequests();
    ASSERT_TRUE(BeginExchange(thread));
    const std::uint8_t sent[] = {0x10, 0x20, 0x30};
    ASSERT_TRUE(ExchangeSend(thread, sent));
    std::uint16_t waiting = 0;
    ASSERT_TRUE(ExchangeRxCount(thread, waiting));
    EXPECT_EQ(waiting, 3);
    std::array<std::uint8_t, 3> got{};
    ASSERT_TRUE(ExchangeReceive(thread, got, 1000));
    EXPECT_EQ(got, (std::array<std::uint8_t, 3>{0x11, 0x21, 0x31}));
    std::uint8_t none = 0;
    EXPECT_FALSE(ExchangeReceiveByte(thread, none, 30)) << "nothing more came";
    const std::vector<std::string> r = TakeRequests();
    const std::vector<std::string> expected = {"X 31 3D 00", "X 31 0E 10", "X 31 0F 20", "X 31 0E 30",
                                               "X 31 08 02", "X 31 0C 00", "X 31 0D 00", "X 31 0C 00"};
    ASSERT_GE(r.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8), expected);
    EXPECT_EQ(r.back(), "X 31 0D 00") << "asked again with the same command while nothing came";

    // Held while the mode is off, passed on when it is on again.
    ASSERT_TRUE(BeginExchange(thread));
    ASSERT_TRUE(ExchangeMode(thread, false));
    ASSERT_TRUE(ExchangeSendByte(thread, 0x40));
    Sim([&] { EXPECT_EQ(data->Passed.size(), 3u); });
    ASSERT_TRUE(ExchangeMode(thread, true));
    ASSERT_TRUE(ExchangeReceiveByte(thread, none, 1000));
    EXPECT_EQ(none, 0x41);
    thread.Current.reset();
}
