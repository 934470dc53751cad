// The network kinds (gateway, network line head): what goes into the CMD3 and CMD4 requests and how their
// results land in the block. The transport is a recording stand-in.
#include "core/record/graph_point.h"
#include "devices/protocol/lift_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One recorded Cmd3 request. The defaulted equality lets whole call lists be compared with
// EXPECT_EQ.
struct Cmd3Call {
    std::uint8_t Address, Command, Data, Repeat;
    bool operator==(const Cmd3Call&) const = default;
};

// Network transport that records each Cmd3 and Cmd4 call and answers from its public fields. A
// nonzero Code makes both calls fail.
class RecordingNetwork : public NetworkLineTransport {
public:
    bool Open(int port) override {
        Port = port;
        Opened = true;
        return true;
    }
    bool IsOpen() override { return Opened; }
    int PortNumber() const override { return Port; }
    void Purge() override { ++Purges; }
    bool SetRts(bool) override { return false; }
    void SetTraceStream(int stream) override { Trace = stream; }
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second) override {
        // The call is recorded before Code is checked, so failed requests also show up in Calls.
        Calls.push_back({address, command, data, repeat});
        if (Code != 0)
            return false;
        first = First;
        second = Second;
        return true;
    }
    bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data, int& outCount,
              std::uint8_t* outData) override {
        // The outgoing bytes and the address and command are kept even when Code then makes the
        // call fail.
        Sent4.assign(data, data + count);
        Cmd4Address = address;
        Cmd4Command = command;
        if (Code != 0)
            return false;
        // On success the answer's size and bytes go back; outData must have room for all of
        // Answer4.
        outCount = static_cast<int>(Answer4.size());
        std::copy(Answer4.begin(), Answer4.end(), outData);
        return true;
    }
    int ErrorCode() const override { return Code; }
    std::string ErrorText() const override { return Code == 6 ? "Таймаут" : "Нет ошибок"; }
    void SetAnswerTimeout(int ms) override { Timeout = ms; }

    bool Opened = false;
    int Port = 0, Purges = 0, Trace = 0, Timeout = 0, Code = 0;
    std::uint8_t First = 0, Second = 0;
    std::vector<Cmd3Call> Calls;
    std::vector<std::uint8_t> Sent4, Answer4;
    std::uint8_t Cmd4Address = 0, Cmd4Command = 0;
};

class NetworkLine : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Make(GetParam()); }
    // Hands ownership of the recorder to the block but keeps a raw pointer, which stays valid
    // while block holds the transport. The open on port 3 must succeed for every kind.
    void Make(int kind) {
        auto owned = std::make_unique<RecordingNetwork>();
        net = owned.get();
        block.Init(kind, std::move(owned), true);
        ASSERT_TRUE(block.Open(3));
    }

    LIFTBLOCK block;
    RecordingNetwork* net = nullptr;
};

} // namespace

// Each test runs for kinds 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(GatewayAndLineHeads, NetworkLine, ::testing::Values(2, 3, 4));

TEST_P(NetworkLine, SetUpReachesTheTransport) {
    EXPECT_EQ(net->Port, 3);
    EXPECT_EQ(block.Port, 3);
    EXPECT_EQ(block.GetPortNumber(), 3);
    block.SetChannelIndex(4);
    // The trace stream is the channel index plus one: 4 gives 5.
    EXPECT_EQ(net->Trace, 5);
    block.Purge();
    EXPECT_EQ(net->Purges, 1);
    block.SetGatewayTimeout(1);
    // Only kind 2 passes the gateway timeout on; the others leave the transport's value at 0.
    EXPECT_EQ(net->Timeout, GetParam() == 2 ? 1 : 0);
    std::int16_t mic = 0, aux = 0;
    EXPECT_FALSE(block.GetRemoteVolume(mic, aux));
}

// The repeat byte is 0x80 plus attempts for 'X' and 0x40 plus attempts for 'Z'. Given 0, the
// block's Attempts (2) is used: 0x82. Values above 63 are held at 63: 0xBF or 0x7F.
TEST_P(NetworkLine, RepeatByteCarriesTheAttempts) {
    block.Address = 17;
    block.Attempts = 2;
    net->First = 0x12;
    net->Second = 0x34;
    // attempts given, repeat byte of 'X' (0x80) and 'Z' (0x40)
    const std::uint8_t table[][3] = {{3, 0x83, 0x43},  {1, 0x81, 0x41},  {0, 0x82, 0x42},    // 0: the cache
                                     {63, 0xBF, 0x7F}, {64, 0xBF, 0x7F}, {200, 0xBF, 0x7F}}; // clamped
    for (const auto& row : table) {
        net->Calls.clear();
        ASSERT_TRUE(block.SendCommand(9, 1, row[0]));
        ASSERT_TRUE(block.SendCommandZ(9, 1, row[0]));
        const std::vector<Cmd3Call> expected = {{17, 1, 9, row[1]}, {17, 1, 9, row[2]}};
        EXPECT_EQ(net->Calls, expected) << int(row[0]);
        // The attempts given with a request replace the stored Attempts only for that request.
        EXPECT_EQ(block.Attempts, 2); // restored after the request
    }
    // No cache either: one attempt.
    block.Attempts = 0;
    net->Calls.clear();
    // With 0 given and Attempts also 0, one attempt goes out: 0x81.
    ASSERT_TRUE(block.SendCommand(9, 1, 0));
    EXPECT_EQ(net->Calls, (std::vector<Cmd3Call>{{17, 1, 9, 0x81}}));
}

TEST_P(NetworkLine, AnswerBytesOfTheTwoForms) {
    net->First = 0x12;  // answer byte 5
    net->Second = 0x34; // answer byte 6
    block.Attempts = 1;
    // Exchange puts the first answer byte in AnswerLow, and ExchangeZ swaps the two bytes.
    ASSERT_TRUE(block.Exchange());
    EXPECT_EQ(block.AnswerLow, 0x12);
    EXPECT_EQ(block.AnswerHigh, 0x34);
    ASSERT_TRUE(block.ExchangeZ());
    EXPECT_EQ(block.AnswerLow, 0x34);
    EXPECT_EQ(block.AnswerHigh, 0x12);
    ASSERT_TRUE(block.QueryZ()); // the same CMD3 as 'Z'
    EXPECT_EQ(block.AnswerLow, 0x34);
    // With Attempts 1, QueryZ's repeat byte is 0x41, the same as a 'Z' request.
    EXPECT_EQ(net->Calls.back().Repeat, 0x41);
    block.ProtocolX = 0;
    // On these kinds SendCommandAuto gives the Exchange byte order whether ProtocolX is 0 or 1.
    ASSERT_TRUE(block.SendCommandAuto(0, 1, 1));
    EXPECT_EQ(block.AnswerLow, 0x12);
    EXPECT_EQ(block.AnswerHigh, 0x34);
    block.ProtocolX = 1;
    ASSERT_TRUE(block.SendCommandAuto(0, 1, 1));
    EXPECT_EQ(block.AnswerLow, 0x12);
    EXPECT_EQ(block.AnswerHigh, 0x34);
}

TEST_P(NetworkLine, FailuresAndTheirTexts) {
    const bool gateway = GetParam() == 2;
    net->Code = 10; // no device answer
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    net->Code = 6; // time-out
    EXPECT_FALSE(block.Exchange());
    // Only the gateway turns code 6 into GatewayFailed; the line heads report NoDeviceAnswer. In
    // both cases the text comes from the transport.
    EXPECT_EQ(block.Error, gateway ? LineError::GatewayFailed : LineError::NoDeviceAnswer);
    EXPECT_EQ(block.ErrorText(), "Таймаут");
    // The 'Z' form reports NoDeviceAnswer on every kind and clears both answer bytes.
    EXPECT_FALSE(block.ExchangeZ());
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(block.AnswerLow, 0);
    EXPECT_EQ(block.AnswerHigh, 0);

    // With the transport closed, both forms fail with PortClosed before any Cmd3 goes out, so
    // Calls stays empty.
    net->Opened = false;
    net->Calls.clear();
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::PortClosed);
    EXPECT_FALSE(block.ExchangeZ());
    EXPECT_EQ(block.Error, LineError::PortClosed);
    EXPECT_TRUE(net->Calls.empty());
}

TEST_P(NetworkLine, LineControllerCommands) {
    // Threshold and version travel as CMD3 to address 0.
    net->First = 0x05;
    net->Second = 0x02;
    EXPECT_TRUE(block.SetThreshold(0x20));
    // The major comes from the second answer byte (0x02) and the minor from the first (0x05). Each
    // call sends its own request.
    EXPECT_EQ(block.GetVersionMajor(), 2);
    EXPECT_EQ(block.GetVersionMinor(), 5);
    EXPECT_EQ(net->Calls,
              (std::vector<Cmd3Call>{{0, 3, 0x20, 0x81}, {0, 248, 64, 0x81}, {0, 248, 64, 0x81}}));

    // The other settings send nothing and succeed; 'J' and 'M' answer 0.
    net->Calls.clear();
    EXPECT_TRUE(block.SetPulseWidth(5));
    EXPECT_TRUE(block.SetAttempts(70));
    EXPECT_TRUE(block.SetAudioChannel(1));
    EXPECT_EQ(block.Attempts, 70);
    // TestLink clears a leftover error and returns 0 without sending anything.
    block.Error = 9;
    EXPECT_EQ(block.TestLink(), 0);
    EXPECT_EQ(block.Error, LineError::None);
    std::uint8_t value = 7;
    // The register read succeeds with value 0 and sends no request.
    EXPECT_TRUE(block.ReadLineRegister(3, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(net->Calls.empty());

    // 'F' and 'T' do not exist here; 'D' fails and leaves the error as it was.
    std::array<std::uint8_t, 7> bytes{};
    EXPECT_FALSE(block.ReadBlock(17, bytes));
    EXPECT_EQ(block.Error, LineError::NotOnThisLine);
    EXPECT_EQ(block.LineTest(17, 1, 0), 0);
    EXPECT_EQ(block.Error, LineError::NotOnThisLine);
    block.Error = 0;
    // Memory reads fail here without changing Error, which the test sets to 0 first.
    EXPECT_FALSE(block.ReadLineMemory(0, value));
    EXPECT_EQ(block.Error, 0);

    net->Code = 10;
    // With code 10 both version calls return 0, and the threshold fails with NoDeviceAnswer.
    EXPECT_EQ(block.GetVersionMajor(), 0);
    EXPECT_EQ(block.GetVersionMinor(), 0);
    EXPECT_FALSE(block.SetThreshold(0x21));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
}

TEST_P(NetworkLine, DeviceSelectionSendsTheThresholdOnlyWhenItChanges) {
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    point->Luch = 7;
    point->Adr = 17;
    point->Porog = 0x20;
    point->PulseWidth = 5;
    point->Attem = 3;
    // Selection copies the ray, address, pulse width and attempts into the block and sends the
    // threshold as command 3 to address 0.
    ASSERT_TRUE(block.SelectDevice(*point));
    EXPECT_EQ(block.CurrentLine, 7);
    EXPECT_EQ(block.Address, 17);
    EXPECT_EQ(block.PulseWidth, 5);
    EXPECT_EQ(block.Attempts, 3);
    EXPECT_EQ(net->Calls, (std::vector<Cmd3Call>{{0, 3, 0x20, 0x81}}));
    ASSERT_TRUE(block.SelectDevice(*point));
    EXPECT_EQ(net->Calls.size(), 1u);

    // A threshold the line head did not take goes again.
    point->Porog = 0x30;
    net->Code = 6;
    // The send fails but SelectDevice still succeeds. The failed threshold is not kept, so the
    // next selection sends it again and the one after sends nothing: three calls in all.
    ASSERT_TRUE(block.SelectDevice(*point));
    net->Code = 0;
    ASSERT_TRUE(block.SelectDevice(*point));
    ASSERT_TRUE(block.SelectDevice(*point));
    EXPECT_EQ(net->Calls.size(), 3u);
}

TEST_P(NetworkLine, DataFramesUpToSixtyFourBytes) {
    const std::vector<std::uint8_t> data = {1, 2, 3};
    net->Answer4 = {9, 8};
    std::array<std::uint8_t, LIFTBLOCK::MaxFrameData> out{};
    int count = -1;
    // The data go out through Cmd4, and the answer's count and bytes come back in count and out.
    ASSERT_TRUE(block.ExchangeData(5, 24, data, count, out));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(net->Sent4, data);
    EXPECT_EQ(net->Cmd4Address, 5);
    EXPECT_EQ(net->Cmd4Command, 24);

    const std::vector<std::uint8_t> tooMany(65, 0);
    // Sixty-five bytes are refused before Cmd4 with NoDeviceAnswer, so Sent4 keeps the earlier
    // three bytes.
    EXPECT_FALSE(block.ExchangeData(5, 24, tooMany, count, out));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(net->Sent4, data); // not sent

    net->Code = 10;
    EXPECT_FALSE(block.ExchangeData(5, 24, data, count, out));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    net->Opened = false;
    EXPECT_FALSE(block.ExchangeData(5, 24, data, count, out));
    EXPECT_EQ(block.Error, LineError::PortClosed);
}

TEST(SerialLineKinds, DataFramesAndUnknownKinds) {
    LIFTBLOCK serial;
    // This Init takes kind, host, port and debug flag; kind 0 is a serial kind.
    serial.Init(0, "", 0, false);
    serial.Error = 5;
    std::array<std::uint8_t, LIFTBLOCK::MaxFrameData> out{};
    int count = -1;
    // Serial kinds refuse data frames and leave Error as it was.
    EXPECT_FALSE(serial.ExchangeData(1, 2, {}, count, out));
    EXPECT_EQ(serial.Error, 5); // untouched on the serial kinds
    // On the serial kinds, Error 5 reads as "CRC Ошибка".
    EXPECT_EQ(serial.ErrorText(), "CRC Ошибка");

    // Unknown kinds: nothing is created (kinds 1..4 are tested with their transports in devices_network).
    for (int kind : {5, 9, -1}) {
        LIFTBLOCK block;
        block.Init(kind, "127.0.0.1", 2000, false);
        EXPECT_FALSE(block.Open(0)) << kind;
        EXPECT_FALSE(block.Exchange()) << kind;
        EXPECT_EQ(block.Error, LineError::PortClosed) << kind;
    }
    LIFTBLOCK unknown;
    unknown.Init(9, "", 0, false);
    // An unknown kind gives the unknown-error text for its error.
    EXPECT_EQ(unknown.ErrorText(), "Неизвестная ошибка");
}
