// Network equipment (kind 17) watched by ICMP echo.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "tests/devices_ping/ping_fixture.h"

namespace {

// A documentation address (TEST-NET-2): nothing answers there.
constexpr const char* Unreachable = "198.51.100.1";

// Restarts the search one character after each match, so overlapping matches are counted too.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(PingThreadTest, LoopbackAnswersEveryPingAndTheOwnerHearsOfIt) {
    // Time-out 0 stands for 2000 ms: the loopback answers well within it.
    auto device = AddDevice(KindNetworkDevice, "Коммутатор", "127.0.0.1", 0);
    device->NewState = StateBit::NoAnswer;
    Start();
    ASSERT_TRUE(WaitPolls(device, 3));
    Thread.reset();
    EXPECT_EQ(device->NewState.load() & StateBit::NoAnswer, 0u);
    EXPECT_EQ(device->AnswerHistory.load(), device->PollHistory.load());
    EXPECT_GE(ObjectStates(device), 3);
}

TEST_F(PingThreadTest, AnAddressThatDoesNotAnswerLosesItsLinkAtTheFirstSilentPoll) {
    // The 100 ms wait keeps the unanswered ping short.
    auto silent = AddDevice(KindNetworkDevice, "Камера", Unreachable, 100);
    auto answering = AddDevice(KindNetworkDevice, "Коммутатор", "127.0.0.1", 0);
    Start();
    ASSERT_TRUE(WaitPolls(silent, 1));
    EXPECT_NE(silent->NewState.load() & StateBit::NoAnswer, 0u);
    // The lowest history bit, read after one poll, shows no answer.
    EXPECT_EQ(silent->AnswerHistory.load() & 1u, 0u);
    ASSERT_TRUE(WaitPolls(answering, 1));
    Thread.reset();
    EXPECT_EQ(answering->NewState.load() & StateBit::NoAnswer, 0u);
    EXPECT_GE(ObjectStates(silent), 1);
}

TEST_F(PingThreadTest, SwitchedOffOrAddresslessDevicesAreNotPinged) {
    auto off = AddDevice(KindNetworkDevice, "Выключен", "127.0.0.1", 0);
    off->Attrib = off->Attrib.load() | AttribBit::SwitchedOff;
    // Histories are preset non-zero, so the test can see the thread clear them for a switched-off
    // device.
    off->PollHistory = 0xFF;
    off->AnswerHistory = 0x0F;
    auto noAddress = AddDevice(KindNetworkDevice, "Без адреса", "", 0);
    auto on = AddDevice(KindNetworkDevice, "Коммутатор", "127.0.0.1", 0);
    Start();
    // Two pings of the last device: every device before it was stepped at least once.
    ASSERT_TRUE(WaitPolls(on, 2));
    Thread.reset();
    // Both histories are zeroed, and no state message reached the owner for either skipped device.
    EXPECT_EQ(off->PollHistory.load(), 0u);
    EXPECT_EQ(off->AnswerHistory.load(), 0u);
    EXPECT_EQ(noAddress->PollHistory.load(), 0u);
    EXPECT_EQ(ObjectStates(off), 0);
    EXPECT_EQ(ObjectStates(noAddress), 0);
}

TEST_F(PingThreadTest, WithoutIcmpEchoDevicesLoseTheirLinkAndTheLogSaysSoOnce) {
    PingThreadSettings settings;
    // The factory replaces the thread's ping object; one that is not Ready makes every poll count
    // as unanswered.
    settings.MakePing = [] {
        auto ping = std::make_unique<TPing>();
        ping->Ready = false; // as when the system refuses ICMP sockets to this user
        return ping;
    };
    auto first = AddDevice(KindNetworkDevice, "Коммутатор", "127.0.0.1", 0);
    auto second = AddDevice(KindNetworkDevice, "Камера", "127.0.0.1", 0);
    Start(settings);
    ASSERT_TRUE(WaitPolls(first, 3));
    ASSERT_TRUE(WaitPolls(second, 3));
    Thread.reset();
    for (const auto& device : {first, second}) {
        EXPECT_NE(device->NewState.load() & StateBit::NoAnswer, 0u);
        EXPECT_EQ(device->AnswerHistory.load(), 0u);
        EXPECT_GE(ObjectStates(device), 3);
    }
    // Two devices and at least three polls each, yet the log line appears only once.
    EXPECT_EQ(Occurrences(LogText(), "ICMP-эхо недоступно"), 1);
}
