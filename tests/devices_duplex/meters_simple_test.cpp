// The meters that answer query bytes (type 1), whose registers the block reads itself (type 2, "ТЭМ-05"),
// and the controller read with "RR" (type 6).
#include "tests/devices_duplex/duplex_fixture.h"

#include <cmath>

namespace {

constexpr int Tem05ConfigRegisters[] = {7, 8, 9};

// "ТЭМ-05" registers for the counters N(0..9) (24 bits each, little-endian, two bytes to a register).
void SetCounters(SimDataBlock& block, const std::array<std::uint32_t, 10>& counters) {
    std::array<std::uint8_t, 30> bytes{};
    for (std::size_t k = 0; k < counters.size(); ++k)
        for (std::size_t b = 0; b < 3; ++b)
            bytes[3 * k + b] = static_cast<std::uint8_t>(counters[k] >> (8 * b));
    for (std::uint8_t r = 0; r < 15; ++r)
        block.Registers[static_cast<std::uint8_t>(16 + r)] = {{bytes[2 * r + 1], bytes[2 * r]}};
}

bool ReadsAny(const std::vector<std::uint8_t>& reads, std::initializer_list<int> registers) {
    return std::any_of(registers.begin(), registers.end(),
                       [&](int r) { return std::find(reads.begin(), reads.end(), r) != reads.end(); });
}

} // namespace

TEST_F(DuplexPollTest, FloatMeterAnswersItsTenValues) {
    auto meter = Connect(DuplexMeter::FloatValues, std::make_shared<SimFloatMeter>());
    block->KindArea.Id = 0x12345;
    Sim([&] {
        meter->Id = 0x12345;
        for (std::size_t j = 0; j < 10; ++j)
            meter->Values[j] = static_cast<float>(j) * 2.5f - 3.0f;
    });
    Poll();
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(block->KindArea.DataValid, 1);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(Value(j), static_cast<float>(j) * 2.5f - 3.0f) << j;
    Sim([&] {
        ASSERT_GE(data->Passed.size(), 3u);
        EXPECT_EQ(data->Passed[0], 0xC4); // 0x12345 >> 14 = 4, with the mark
        EXPECT_EQ(data->Passed[1], 0x46); // (0x12345 >> 7) & 0x7F
        EXPECT_EQ(data->Passed[2], 0x45);
    });
}

// A meter that does not answer its address, or leaves bytes out, fails the poll.
TEST_F(DuplexPollTest, FloatMeterSilentOrShortFailsThePoll) {
    auto meter = Connect(DuplexMeter::FloatValues, std::make_shared<SimFloatMeter>());
    EXPECT_EQ(thread.PollWaits.DuplexByteMs, 1200);
    thread.PollWaits.DuplexByteMs = 50; // the bytes that never come
    for (const bool shortValues : {false, true}) {
        SCOPED_TRACE(shortValues ? "short values" : "another address");
        block->KindArea.Id = shortValues ? 7 : 8;
        block->KindArea.DataValid = 1;
        block->KindArea.PollCountdown = 0;
        Sim([&] {
            meter->Id = 7;
            meter->ShortValues = shortValues;
        });
        Poll();
        EXPECT_EQ(block->KindArea.DataValid, 0);
        EXPECT_EQ(block->AnswerHistory & 1u, 0u);
    }
}

TEST_F(DuplexPollTest, Tem05RegistersFillTheValueTable) {
    Connect<SimMeter>(DuplexMeter::Tem05, nullptr);
    block->KindArea.OprosTime = 20;
    Sim([&] {
        data->Registers[9] = {{2, 1}}; // scale indexes: values 0..4 by 100000, 5..9 by 10000
        data->Registers[8] = {{0x05, 7}};
        data->Registers[7] = {{0x01, 0x02}};
        SetCounters(*data, {1234567, 1, 2, 3, 4, 50000, 6, 7, 8, 9});
        data->Registers[31] = {{0, 42}};
        data->Registers[103] = {{0x12, 0x34}};
        data->Registers[0] = {{0, 0x59}};
        data->Registers[3] = {{0x17, 0}, {0x24, 0x05}};
        data->Registers[12] = {{0x11, 0}, {0x33, 0x22}};
    });
    Poll();
    EXPECT_EQ(block->AnswerHistory, 1u);
    const TKindArea& k = block->KindArea;
    EXPECT_EQ(k.DataValid, 1);
    EXPECT_EQ(k.StatusByte, 5);
    EXPECT_EQ(k.Aux1, 1);
    EXPECT_EQ(k.Aux2, 2);
    EXPECT_EQ(Value(13), 5.0f);
    EXPECT_EQ(Value(14), 1.0f);
    EXPECT_EQ(Value(15), 2.0f);
    EXPECT_EQ(Value(17), 258.0f);
    EXPECT_EQ(Value(18), 7.0f);
    EXPECT_FLOAT_EQ(Value(0), 12.34567f);
    EXPECT_FLOAT_EQ(Value(1), 1 * 100 / 100000.0f);
    EXPECT_FLOAT_EQ(Value(2), 2 * 10 / 100000.0f);
    EXPECT_FLOAT_EQ(Value(5), 5.0f);
    EXPECT_FLOAT_EQ(Value(9), 9 * 100 / 10000.0f);
    EXPECT_EQ(Value(16), 42.0f);
    EXPECT_FLOAT_EQ(Value(10), 46.6f);
    EXPECT_EQ(Value(19), 59.0f);
    EXPECT_EQ(Value(22), 17.0f);
    EXPECT_EQ(Value(23), 5.0f);
    EXPECT_EQ(Value(24), 24.0f);
    EXPECT_EQ(Value(25), static_cast<float>(0x11 + 0x22 * 256 + 0x33 * 65536));
    Sim([&] {
        EXPECT_EQ(data->Starts, 1);
        EXPECT_EQ(data->Ends, 1);
        EXPECT_TRUE(ReadsAny(data->RegisterReads, {7, 8, 9}));
        data->RegisterReads.clear();
    });

    // The configuration registers are read until the meter reports its configuration byte.
    block->KindArea.PollCountdown = 0;
    Poll();
    Sim([&] { EXPECT_FALSE(ReadsAny(data->RegisterReads, {7, 8, 9})); });
}

// Register 9 answering 30 and 40: both scale indexes become 23 (divisor 1000).
TEST_F(DuplexPollTest, Tem05ScaleIndexesAreKeptInTheTable) {
    Connect<SimMeter>(DuplexMeter::Tem05, nullptr);
    Sim([&] {
        data->Registers[9] = {{40, 30}};
        SetCounters(*data, {1000, 0, 0, 0, 0, 2000, 0, 0, 0, 0});
    });
    Poll();
    EXPECT_EQ(block->KindArea.Aux1, 23);
    EXPECT_EQ(block->KindArea.Aux2, 23);
    EXPECT_EQ(Value(0), 1.0f);
    EXPECT_EQ(Value(5), 2.0f);
}

// The meter is read at most once in ten polls: the period in force is raised at its first read, the
// configured OprosTime stays as the map set it.
TEST_F(DuplexPollTest, Tem05RaisesTheReadPeriodButNotTheConfiguredOne) {
    Connect<SimMeter>(DuplexMeter::Tem05, nullptr);
    Sim([&] { data->Registers[8] = {{0x01, 0}}; });
    block->KindArea.OprosTime = 4;
    std::vector<int> reads;
    for (int i = 0; i < 17; ++i) {
        Poll();
        Sim([&] { reads.push_back(data->Starts); });
    }
    EXPECT_EQ(block->KindArea.OprosTime, 4);
    EXPECT_EQ(block->KindArea.ReadPeriod, 10);
    // Read at polls 1, 6 (the countdown set from 4 before the first read raised it) and 17.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3};
    EXPECT_EQ(reads, expected);
}

TEST_F(DuplexPollTest, Tem05RefusingToStartFailsThePoll) {
    Connect<SimMeter>(DuplexMeter::Tem05, nullptr);
    Sim([&] { data->StartStatus = 0x10; });
    block->KindArea.DataValid = 1;
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 0);
    EXPECT_EQ(block->AnswerHistory, 0u);
    Sim([&] { EXPECT_TRUE(data->RegisterReads.empty()); });
}

TEST_F(DuplexPollTest, HostLinkControllerGivesSixWords) {
    auto plc = Connect(DuplexMeter::HostLink, std::make_shared<SimHostLinkController>());
    block->KindArea.Id = 0x107; // unit: the low byte
    Sim([&] {
        plc->Unit = 7;
        plc->Words = {0x0000, 0x1234, 0xABCD, 0x00FF, 0xFFFF, 0x0102};
    });
    Poll();
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(block->KindArea.DataValid, 1);
    const std::uint16_t expected[] = {0x0000, 0x1234, 0xABCD, 0x00FF, 0xFFFF, 0x0102};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(block->KindArea.RrWords[i], expected[i]) << i;
    Sim([&] { EXPECT_EQ(plc->Requests, std::vector<std::string>{"@07RR0226000647*"}); });
}

// An end code other than "00" fails the poll whatever follows; a silent controller too.
TEST_F(DuplexPollTest, HostLinkErrorEndCodeOrSilenceFailsThePoll) {
    auto plc = Connect(DuplexMeter::HostLink, std::make_shared<SimHostLinkController>());
    Sim([&] {
        plc->EndCode = "13";
        plc->Words = {1, 2, 3, 4, 5, 6};
    });
    block->KindArea.DataValid = 1;
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 0);
    EXPECT_EQ(block->KindArea.RrWords[0], 0);
    Sim([&] {
        plc->EndCode = "00";
        plc->Silent = true;
    });
    block->KindArea.PollCountdown = 0;
    Poll();
    EXPECT_EQ(block->AnswerHistory, 0u);
}
