// The commands on the network kinds: what goes out as CMD3 requests, and the commands that exist only on
// one family of lines. The gateway or line head is a stand-in that passes each request to a simulated
// device.
#include "devices/protocol/line_commands.h"
#include "tests/support/device_simulator_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Defaulted equality lets whole call lists be compared.
struct Cmd3Call {
    std::uint8_t Address, Command, Data, Repeat;
    bool operator==(const Cmd3Call&) const = default;
};

// Only Cmd3 acts: it logs each call and answers from Device when its Status is 1, otherwise it
// records NoDeviceAnswerCode and fails. Cmd4 always fails.
class DeviceBehindNetwork : public NetworkLineTransport {
public:
    bool Open(int) override { return Opened = true; }
    bool IsOpen() override { return Opened; }
    int PortNumber() const override { return 0; }
    void Purge() override {}
    bool SetRts(bool) override { return false; }
    void SetTraceStream(int) override {}
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second) override {
        Calls.push_back({address, command, data, repeat});
        if (Device.Status != 1) {
            Code = NoDeviceAnswerCode;
            return false;
        }
        Code = 0;
        const SimWord answer = Device.Reply(command, data);
        // The low byte of the simulated reply goes to first, the high byte to second.
        first = answer.Low;
        second = answer.High;
        return true;
    }
    bool Cmd4(std::uint8_t, std::uint8_t, int, const std::uint8_t*, int&, std::uint8_t*) override {
        return false;
    }
    int ErrorCode() const override { return Code; }
    std::string ErrorText() const override { return ""; }

    bool Opened = false;
    int Code = 0;
    SimDevice Device;
    std::vector<Cmd3Call> Calls;
};

// Parameterised on the line kind given to Init (2, 3 or 4).
class NetworkCommands : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        auto owned = std::make_unique<DeviceBehindNetwork>();
        net = owned.get();
        // block owns the transport, and net stays valid only while block lives.
        block.Init(GetParam(), std::move(owned), false);
        ASSERT_TRUE(block.Open(0));
        block.Address = 9;
        block.Attempts = 2;
    }

    LIFTBLOCK block;
    DeviceBehindNetwork* net = nullptr;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(GatewayAndLineHeads, NetworkCommands, ::testing::Values(2, 3, 4));

TEST_P(NetworkCommands, LineKindCommands) {
    // On these kinds Command12 succeeds and ResetPulseShort fails, neither sending anything nor
    // waiting.
    EXPECT_TRUE(Command12(block)); // nothing to send here
    EXPECT_FALSE(ResetPulseShort(block, [](auto) { FAIL() << "no wait"; }));
    EXPECT_TRUE(net->Calls.empty());

    EXPECT_TRUE(SetNetVoiceMode(block, true));
    EXPECT_TRUE(SetNetVoiceMode(block, false));
    std::vector<std::chrono::milliseconds> pauses;
    EXPECT_TRUE(HardResetLiftController(block, [&](auto t) { pauses.push_back(t); }));
    // Ten attempts ride in the repeat byte of one request.
    EXPECT_EQ(net->Calls,
              (std::vector<Cmd3Call>{{9, 58, 1, 0x8A}, {9, 58, 0, 0x8A}, {9, 3, 32, 0x8A}, {9, 3, 0, 0x8A}}));
    EXPECT_EQ(pauses, std::vector{std::chrono::milliseconds(10000)});
}

TEST_P(NetworkCommands, ServiceReadAndWordsGoAsSingleRequests) {
    net->Device.ServiceRegisters[45] = 0x02;
    net->Device.Words[0x0102] = 0x0304;
    // The relay read is a synchronisation (19), then 20 F1, 21 45 and 20 'A'. Bit 1 of 0x02 makes
    // it 1.
    EXPECT_EQ(GetRelay2(block), 1);
    std::uint16_t value = 0;
    ASSERT_TRUE(ReadWord(block, 0x0102, value));
    EXPECT_EQ(value, 0x0304);
    // The synchronisation repeats as the attempts cache says, each service byte once.
    EXPECT_EQ(net->Calls, (std::vector<Cmd3Call>{{9, 19, 0, 0x82},
                                                 {9, 20, 0xF1, 0x81},
                                                 {9, 21, 45, 0x81},
                                                 {9, 20, 'A', 0x81},
                                                 {9, 120, 0x01, 0x82},
                                                 {9, 121, 0x02, 0x82}}));

    net->Calls.clear();
    net->Device.Status = 0;
    EXPECT_FALSE(ServiceSync(block));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    // A silent device costs ten calls even though the attempts cache is 2.
    EXPECT_EQ(net->Calls.size(), 10u);
}
