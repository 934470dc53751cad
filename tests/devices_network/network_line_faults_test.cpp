// A lost answer, a late answer and a garbled answer on each kind of network line: the request fails with
// the error of its transport, and the next request works.
#include "devices/lines/remote_com_frames.h"
#include "network_line_fixture.h"

#include <chrono>
#include <thread>

namespace {

// What a failed request leaves in the block, by kind: the converter's failures are the serial line's
// "no answer"; the gateway reports its own failures as error 11, the line head as error 2.
struct Expected {
    std::uint8_t Error;
    const char* Text;
};

template <class F> bool WaitUntil(F&& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

class NetworkLineFaults : public NetworkLine {
protected:
    static constexpr int GatewayTimeoutMs = 300;
    // The converter's wait per attempt: its answers come at once, a lost one costs four of these.
    static constexpr int ConverterAnswerWaitMs = 150;
    // The time-out of a request that is meant to time out.
    static constexpr int ShortTimeoutMs = 50;

    void SetUp() override {
        NetworkLine::SetUp();
        block.SetGatewayTimeout(GatewayTimeoutMs);
        if (converter)
            converter->AnswerWaitMs = ConverterAnswerWaitMs;
        AddDevice(0, 17, 0x12, 0x34);
        Select(0);
        Target();
    }

    // Requests meant to time out: the converter's read, the gateway's answer, the line head's port.
    void SetShortTimeouts() {
        if (converter)
            ASSERT_TRUE(converter->SetTimeout(ShortTimeoutMs));
        if (head)
            ASSERT_TRUE(head->Port->SetTimeout(ShortTimeoutMs));
        block.SetGatewayTimeout(ShortTimeoutMs);
    }
    void RestoreTimeouts() {
        if (converter)
            ASSERT_TRUE(converter->SetTimeout(ConverterTimeoutMs));
        if (head)
            ASSERT_TRUE(head->Port->SetTimeout(CMVM::PortTimeoutMs));
        block.SetGatewayTimeout(GatewayTimeoutMs);
    }

    // The next request succeeds and carries the device's current answer.
    void ExpectRecovered(std::uint8_t high = 0x12, std::uint8_t low = 0x34) {
        ASSERT_TRUE(block.Exchange()) << block.ErrorText();
        EXPECT_EQ(block.AnswerHigh, high);
        EXPECT_EQ(block.AnswerLow, low);
    }

    // The tunnel command whose answer the converter loses or spoils: the read of the answer's letter.
    static constexpr std::uint8_t ConverterRead = TunnelCommand::Read;
};

INSTANTIATE_TEST_SUITE_P(Transports, NetworkLineFaults,
                         ::testing::Values(ConverterKind, GatewayKind, HeadKind), KindName);

TEST_P(NetworkLineFaults, ALostAnswer) {
    const Expected expected[] = {{LineError::NoRsAnswer, "Нет RS ответа"},
                                 {LineError::GatewayFailed, "Таймаут"},
                                 {LineError::NoDeviceAnswer, "Нет ответа по RS-232"}};
    // The converter waits its four attempts for the lost datagram, then gives up.
    sim.SetNetFault(NetFault::Lost, 1, 0, ConverterRead);
    SetShortTimeouts();
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, expected[kind - 1].Error);
    EXPECT_EQ(block.ErrorText(), expected[kind - 1].Text);
    RestoreTimeouts();
    ExpectRecovered();
}

TEST_P(NetworkLineFaults, AGarbledAnswer) {
    const Expected expected[] = {{LineError::NoRsAnswer, "Нет RS ответа"},
                                 {LineError::GatewayFailed, "Ошибка KS"},
                                 {LineError::NoDeviceAnswer, "Ошибка KS"}};
    // Converter: another command byte, skipped until the attempts run out; the others: a wrong checksum.
    sim.SetNetFault(NetFault::Garbled, 1, 0, ConverterRead);
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, expected[kind - 1].Error);
    EXPECT_EQ(block.ErrorText(), expected[kind - 1].Text);
    EXPECT_EQ(block.AnswerHigh, 0);
    EXPECT_EQ(block.AnswerLow, 0);
    ExpectRecovered();
}

TEST_P(NetworkLineFaults, ALateAnswerIsDroppedBeforeTheNextRequest) {
    const Expected expected[] = {{LineError::NoRsAnswer, "Нет RS ответа"},
                                 {LineError::GatewayFailed, "Таймаут"},
                                 {LineError::NoDeviceAnswer, "Нет ответа по RS-232"}};
    // Well beyond the converter's read time-out, the gateway's and the line head's port time-out.
    SetShortTimeouts();
    const int before = sim.AnswersSent();
    sim.Change([](SimLineController& c) { c.Device(0, 17).DelayMs = 3 * ShortTimeoutMs; });
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, expected[kind - 1].Error);
    EXPECT_EQ(block.ErrorText(), expected[kind - 1].Text);

    // The late answer arrives and waits where the next request would read it.
    ASSERT_TRUE(sim.WaitForAnswers(before + 1, 10000));
    switch (kind) {
    case ConverterKind:
        ASSERT_TRUE(WaitUntil([&] { return converter->InQueue() > 0; }));
        break;
    case GatewayKind:
        ASSERT_TRUE(WaitUntil([&] { return gateway->Available() > 0; }));
        break;
    default:
        ASSERT_TRUE(WaitUntil([&] { return head->VoiceAvailable() == 9; }));
        break;
    }
    sim.Change([](SimLineController& c) {
        c.Device(0, 17).DelayMs = 0;
        c.Device(0, 17).Commands[1] = {0x22, 0x33};
    });
    RestoreTimeouts();
    ExpectRecovered(0x22, 0x33);
}

TEST_P(NetworkLineFaults, AnAnswerLateIntoTheNextRequestIsNeverTakenForItsOwn) {
    // The answer comes a little after the request's time-out, while the next request starts; a quiet
    // time well beyond that lateness, so that a loaded machine does not let it slip past.
    constexpr int LateMs = 100;
    SetShortTimeouts();
    if (serial)
        serial->LateAnswerQuietMs = 400;
    if (head)
        head->LateAnswerQuietMs = 400;
    sim.Change([](SimLineController& c) { c.Device(0, 17).DelayMs = ShortTimeoutMs + LateMs; });
    EXPECT_FALSE(block.Exchange());
    sim.Change([](SimLineController& c) {
        c.Device(0, 17).DelayMs = 0;
        c.Device(0, 17).Commands[1] = {0x22, 0x33};
    });
    // Time for the late answer and the next one alike.
    RestoreTimeouts();
    block.SetGatewayTimeout(5000);
    ExpectRecovered(0x22, 0x33);
}

// The frames' checks over a real link, with the line controller misbehaving.
class FrameLineFaults : public NetworkLineFaults {};

INSTANTIATE_TEST_SUITE_P(Transports, FrameLineFaults, ::testing::Values(GatewayKind, HeadKind), KindName);

TEST_P(FrameLineFaults, LineControllerFaultsGiveTheFrameErrors) {
    struct Case {
        SimFault Fault;
        int GatewayCode, HeadCode;
    };
    const Case cases[] = {
        {SimFault::Silent, ZUL73GW::TimedOut, CMVM::NoRsAnswer},
        {SimFault::WrongLetter, ZUL73GW::NoEsc, CMVM::NoEsc},
        {SimFault::WrongValue, ZUL73GW::BadChecksum, CMVM::BadChecksum}, // byte 1 counts in the checksum
        {SimFault::Truncate, ZUL73GW::BadChecksum, CMVM::NoRsAnswer},    // the checksum byte missing
    };
    SetShortTimeouts();
    for (const Case& c : cases) {
        sim.Change([&](SimLineController& s) { s.Fault = c.Fault; });
        EXPECT_FALSE(block.Exchange()) << static_cast<int>(c.Fault);
        if (kind == GatewayKind) {
            EXPECT_EQ(gateway->LastError, c.GatewayCode) << static_cast<int>(c.Fault);
            EXPECT_EQ(block.Error, LineError::GatewayFailed);
        } else {
            EXPECT_EQ(head->Error, c.HeadCode) << static_cast<int>(c.Fault);
            EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
        }
    }
    sim.Change([](SimLineController& s) { s.Fault = SimFault::None; });
    RestoreTimeouts();
    ExpectRecovered();
}

// The tunnel itself: what the converter sends besides the answer.
class ConverterTunnel : public NetworkLineFaults {};

INSTANTIATE_TEST_SUITE_P(Transports, ConverterTunnel, ::testing::Values(ConverterKind), KindName);

TEST_P(ConverterTunnel, AStaleAnswerIsSkippedAndALateOneStillTaken) {
    // A copy with the previous packet number goes first: skipped, the right answer follows.
    sim.SetNetFault(NetFault::Stale, 1, 0, ConverterRead);
    ExpectRecovered();
    // Later than one attempt's wait, within the four.
    sim.SetNetFault(NetFault::Late, 1, ConverterAnswerWaitMs + ConverterAnswerWaitMs / 2, ConverterRead);
    ExpectRecovered();
}

TEST_P(ConverterTunnel, AShortDatagramEndsTheRequestAtOnce) {
    sim.SetNetFault(NetFault::Short, 1, 0, ConverterRead);
    // Waiting out the attempts would outlast the test's time limit.
    converter->AnswerWaitMs = 600000;
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    ExpectRecovered();
}

// The gateway: a stale answer of another frame, and the text interface.
class GatewayLine : public NetworkLineFaults {};

INSTANTIATE_TEST_SUITE_P(Transports, GatewayLine, ::testing::Values(GatewayKind), KindName);

TEST_P(GatewayLine, AnAnswerOfAnotherFrameIsRefusedAndDroppedNextTime) {
    sim.SetNetFault(NetFault::Stale, 1);
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(gateway->LastError, ZUL73GW::WrongId);
    EXPECT_EQ(block.ErrorText(), "Ошибка ID");
    EXPECT_EQ(block.Error, LineError::GatewayFailed);
    ExpectRecovered();
}

TEST_P(GatewayLine, ARefusedTextConnectionAndTheNextClient) {
    {
        Z73Client refused("127.0.0.1", UnusedTcpPort());
        EXPECT_FALSE(refused.IsConnected());
        int port = -1;
        EXPECT_FALSE(refused.GetLinePort(0, port));
        EXPECT_EQ(port, 0);
    }
    Z73Client client("127.0.0.1", sim.TextPort());
    ASSERT_TRUE(client.IsConnected());
    int port = 0;
    ASSERT_TRUE(client.GetLinePort(0, port));
    EXPECT_EQ(port, sim.UdpPort(0));
    // The line found that way works.
    LIFTBLOCK line;
    line.Init(GatewayKind, "127.0.0.1", port, false);
    ASSERT_TRUE(line.Open(0));
    line.Address = 17;
    line.RequestCommand = 1;
    ASSERT_TRUE(line.Exchange()) << line.ErrorText();
    EXPECT_EQ(line.AnswerLow, 0x34);
}
