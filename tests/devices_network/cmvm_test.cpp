// The network line head's driver on a pseudo-terminal: its frame checks, the voice stream, and the UDP mode
// in which it refuses every request.
#include "devices/lines/cmvm.h"
#include "devices/lines/cmvm_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

constexpr int ComNumber = 13;

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// The line head on a pseudo-terminal played by the test.
class LineHeadPort : public ::testing::Test {
protected:
    void SetUp() override {
        SetSerialDevicePath(ComNumber, pty.SlavePath());
        // The path is registered for COM number 13, counted from one, and the head's PortNumber
        // counts from zero.
        head.PortNumber = ComNumber - 1;
        ASSERT_TRUE(head.Open());
    }
    void TearDown() override {
        // The peer is joined first, since destroying a joinable std::thread ends the program.
        if (peer.joinable())
            peer.join();
        ClearSerialDevicePaths();
    }
    // The peer reads count request bytes, then answers.
    void AnswerAfter(std::size_t count, std::string answer) {
        // The peer waits up to 3000 ms for exactly count request bytes, then writes its answer
        // whatever it read.
        peer = std::thread([this, count, answer = std::move(answer)] {
            Request = pty.Read(count, 3000);
            pty.Write(answer);
        });
    }
    // What the peer read, once it is done.
    std::string PeerRequest() {
        if (peer.joinable())
            peer.join();
        return Request;
    }

    PtyPair pty;
    CMVM head{"", 0};
    std::thread peer;
    std::string Request;
};

// A port driver that takes all but the last byte of every write.
class ShortWriteDevice : public SerialDevice {
public:
    bool Open(const std::string&) override { return Opened = true; }
    void Close() override { Opened = false; }
    bool IsOpen() const override { return Opened; }
    bool SetQueueSizes(std::uint32_t, std::uint32_t) override { return true; }
    bool SetLineSettings(const SerialLineSettings&) override { return true; }
    bool SetTimeouts(const SerialTimeouts&) override { return true; }
    bool Read(void*, std::uint32_t, std::uint32_t& got) override {
        got = 0;
        return true;
    }
    bool Write(const void*, std::uint32_t count, std::uint32_t& written) override {
        // Any non-empty write comes up short by one byte while still reporting success.
        written = count == 0 ? 0 : count - 1;
        return true;
    }
    bool Escape(std::uint32_t) override { return true; }
    bool Purge(std::uint32_t) override { return true; }
    bool GetModemStatus(std::uint32_t& status) override {
        status = 0;
        return true;
    }
    bool ClearErrors(std::uint32_t& errors, SerialPortStatus& status) override {
        errors = 0;
        status = {};
        return true;
    }
    bool Opened = false;
};

} // namespace

// Codes 0 to 11 have fixed texts; 12, the first code past them, gets the unknown-error text.
TEST(LineHeadErrors, TextTable) {
    const char* texts[] = {"Нет ошибок",
                           "ЦМВ не открыт",
                           "Не удалось послать",
                           "Не удалось прочитать",
                           "Слишком много данных",
                           "Нет данных",
                           "Таймаут",
                           "Не найден ESC",
                           "Ошибка ID",
                           "Ошибка KS",
                           "Нет ZYL ответа",
                           "Нет ответа по RS-232"};
    for (int code = 0; code <= 11; ++code)
        EXPECT_EQ(CMVM::ErrorText(code), texts[code]) << code;
    EXPECT_EQ(CMVM::ErrorText(12), "Неизвестная ошибка");
}

// Over UDP the head opens but refuses every request with NotOpen before sending anything, so the
// simulator sees no datagram. An address with port 0 does not even open.
TEST(LineHeadOverUdp, EveryRequestFailsWithNotOpen) {
    NetSimOptions options;
    options.Link = SimLink::Gateway; // any UDP peer
    NetDeviceSimulator sim(options);
    LIFTBLOCK block;
    block.Init(4, "127.0.0.1", sim.UdpPort(), false);
    ASSERT_TRUE(block.Open(0));
    EXPECT_TRUE(block.IsOpen());
    block.Address = 17;
    EXPECT_FALSE(block.Exchange());
    // Exchange reports NoDeviceAnswer while ErrorText gives the head's NotOpen text.
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(block.ErrorText(), "ЦМВ не открыт");
    block.Purge(); // flushes the socket

    CMVM head("127.0.0.1", sim.UdpPort());
    ASSERT_TRUE(head.Open());
    std::uint8_t a = 0, b = 0, out[64];
    int count = 0;
    EXPECT_FALSE(head.Cmd4(17, 24, 0, nullptr, count, out));
    EXPECT_EQ(head.Error, CMVM::NotOpen);
    head.Error = 0;
    EXPECT_FALSE(head.VoiceOpen(17, 1));
    EXPECT_EQ(head.Error, CMVM::NotOpen);
    EXPECT_FALSE(head.VoiceReadByte(a));
    EXPECT_FALSE(head.VoiceWrite(&b, 1));
    EXPECT_EQ(head.VoiceAvailable(), 0);
    EXPECT_EQ(sim.DatagramsReceived(), 0);
    EXPECT_FALSE(CMVM("127.0.0.1", 0).Open());
}

TEST_F(LineHeadPort, Cmd4RefusesACountAboveSixtyThreeBeforeReadingTheRest) {
    // Head of an answer announcing 64 bytes, then ten more bytes.
    AnswerAfter(7, Bytes({27, 4, 1, 17, 24, 64}) + std::string(10, 'x'));
    std::uint8_t out[64];
    int count = -1;
    EXPECT_FALSE(head.Cmd4(17, 24, 0, nullptr, count, out));
    EXPECT_EQ(head.Error, CMVM::BadChecksum);
    // The last request byte is the sum of the bytes after 27: 4 + 1 + 17 + 24 + 0 = 46.
    EXPECT_EQ(PeerRequest(), Bytes({27, 4, 1, 17, 24, 0, 4 + 1 + 17 + 24}));
    PeerRequest();
    // The count byte 64 is refused before the rest is read, so the ten bytes stay in the port; the
    // loop gives them up to about a second to arrive.
    for (int i = 0; i < 100 && head.VoiceAvailable() < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(head.VoiceAvailable(), 10); // left where they were
}

TEST_F(LineHeadPort, Cmd4AboveSixtyFourBytesSendsNothingAndSaysWhy) {
    const std::vector<std::uint8_t> data(65, 0);
    std::uint8_t out[64];
    int count = -1;
    // 65 data bytes is over the 64-byte limit, so Cmd4 fails before writing anything to the port.
    EXPECT_FALSE(head.Cmd4(17, 24, 65, data.data(), count, out));
    EXPECT_EQ(head.Error, CMVM::TooMuchData);
    EXPECT_EQ(pty.ReadAvailable(), "");
}

TEST_F(LineHeadPort, AVoiceOpenAnsweredWithCodeZeroTakesTwoMoreBytes) {
    // An answer code of 0 after the 27 makes VoiceOpen read two more bytes, 0xAA and 0xBB, and
    // fail its check, which leaves 0xCC as the next byte.
    AnswerAfter(6, Bytes({27, 0, 0xAA, 0xBB, 0xCC}));
    EXPECT_FALSE(head.VoiceOpen(17, 1));
    EXPECT_EQ(head.Error, CMVM::BadChecksum);
    EXPECT_EQ(PeerRequest(), Bytes({27, 0xFE, 1, 17, 1, 0xFE + 1 + 17 + 1}));
    std::uint8_t next = 0;
    ASSERT_TRUE(head.VoiceReadByte(next));
    EXPECT_EQ(next, 0xCC);
}

TEST_F(LineHeadPort, VoiceOpenAnswerChecks) {
    // id 1, address 17, parameter 1: the answer's sum starts from the request's.
    const int request = (0xFE + 1 + 17 + 1) & 0xFF;
    // Worked numbers: 0xFE + 1 + 17 + 1 = 273, so request is 17, and sum is (17 + 273) & 0xFF =
    // 34.
    const int sum = (request + 0xFE + 1 + 17 + 1) & 0xFF;
    struct Case {
        std::string Answer;
        int Error;
    };
    const Case cases[] = {
        {Bytes({27, 0xFE, 1, 17, 1, sum}), 0},
        {Bytes({26}), CMVM::NoEsc},
        {Bytes({27, 0x12}), CMVM::VoiceMismatch},
        {Bytes({27, 0xFE, 1, 18}), CMVM::VoiceMismatch},
        {Bytes({27, 0xFE, 1, 17, 1, sum + 1}), CMVM::BadChecksum},
        {Bytes({27, 0xFE, 2, 17, 1, sum + 1}), CMVM::VoiceMismatch}, // right sum for id 2, but not our id
        {Bytes({27, 0xFE, 1}), CMVM::NoRsAnswer},
    };
    for (const Case& c : cases) {
        // Resetting FrameId keeps each round's request at id 1, the id the answers are built for.
        head.FrameId = 0;
        AnswerAfter(6, c.Answer);
        EXPECT_EQ(head.VoiceOpen(17, 1), c.Error == 0) << c.Error;
        EXPECT_EQ(head.Error, c.Error);
        PeerRequest();
        // Leftover answer bytes are drained so the next case starts from an empty port.
        pty.ReadAvailable(0);
    }
}

TEST_F(LineHeadPort, AudioIsSentWithEveryEscDoubled) {
    // Each 0x1B is sent twice, so three audio bytes become five on the wire.
    const std::uint8_t audio[] = {0x1B, 0x41, 0x1B};
    ASSERT_TRUE(head.VoiceWrite(audio, 3));
    EXPECT_EQ(pty.Read(5, 2000), Bytes({0x1B, 0x1B, 0x41, 0x1B, 0x1B}));
}

TEST_F(LineHeadPort, AMarkerNotFoundWithin2048BytesIsNoData) {
    // 2048 bytes of audio, the close marker only after them.
    AnswerAfter(3, std::string(2048, 'A') + Bytes({27, 0xFF, 1}));
    EXPECT_FALSE(head.VoiceClose());
    EXPECT_EQ(head.Error, CMVM::NoData);
    EXPECT_EQ(PeerRequest(), Bytes({27, 0xFF, 1}));
    // One byte less of audio: found.
    PeerRequest();
    pty.ReadAvailable(0);
    // Flush drops whatever the first answer left in the head before the second round.
    head.Flush();
    // 2045 audio bytes plus the three marker bytes end exactly at byte 2048, so the marker is
    // found, and its last byte, 2, becomes ReceivedId.
    AnswerAfter(3, std::string(2045, 'A') + Bytes({27, 0xFF, 2}));
    EXPECT_TRUE(head.VoiceClose()) << head.ErrorText();
    EXPECT_EQ(head.ReceivedId, 2);
}

TEST(LineHeadVoice, AudioWrittenReportsWhatThePortTook) {
    // The port takes 2 of the 3 audio bytes, and VoiceWrite reports that short write as
    // SendFailed.
    CMVM head(std::make_unique<COM>(std::make_unique<ShortWriteDevice>()));
    ASSERT_TRUE(head.Open());
    const std::uint8_t audio[] = {1, 2, 3};
    EXPECT_FALSE(head.VoiceWrite(audio, 3));
    EXPECT_EQ(head.Error, CMVM::SendFailed);
}

TEST(LineHeadVoice, TalkAndListenWithTheSimulatedLineHead) {
    NetSimOptions options;
    options.Link = SimLink::Head;
    NetDeviceSimulator sim(options);
    sim.ChangeNet([](SimNetState& n) { n.Voice.Audio = "abc"; });
    // The path is registered for ComNumber + 1 while Open gets ComNumber, so the transport's Open
    // number counts from zero.
    SetSerialDevicePath(ComNumber + 1, sim.SlavePath());
    LineHeadTransport transport("", 0);
    ASSERT_TRUE(transport.Open(ComNumber));
    CMVM& head = transport.Head();

    ASSERT_TRUE(head.VoiceOpen(17, 2)) << head.ErrorText();
    EXPECT_EQ(head.ReceivedId, head.FrameId);
    ASSERT_TRUE(head.VoiceTalk()) << head.ErrorText();
    const std::uint8_t audio[] = {1, 27, 2, 27};
    ASSERT_TRUE(head.VoiceWrite(audio, 4));
    ASSERT_TRUE(head.VoiceClose()) << head.ErrorText();
    // The simulator holds the audio exactly as given, with the doubled ESC bytes undone.
    EXPECT_EQ(sim.NetSnapshot().Voice.Received, Bytes({1, 27, 2, 27}));

    ASSERT_TRUE(head.VoiceListen()) << head.ErrorText();
    std::string heard;
    for (int i = 0; i < 3; ++i) {
        std::uint8_t b = 0;
        ASSERT_TRUE(head.VoiceReadByte(b));
        heard += static_cast<char>(b);
    }
    EXPECT_EQ(heard, "abc");
    ASSERT_TRUE(head.VoiceClose()) << head.ErrorText();
    EXPECT_EQ(sim.Requests(), (std::vector<std::string>{"VOICE OPEN 11 02", "VOICE TALK", "VOICE CLOSE",
                                                        "VOICE LISTEN", "VOICE CLOSE"}));
    // Back in frame mode.
    sim.Change([](SimLineController& c) { c.Version = 0x43; });
    // The version byte 0x43 comes back split: the high four bits give major 4 and the low four
    // bits give minor 3.
    std::uint8_t minor = 0, major = 0;
    ASSERT_TRUE(transport.Cmd3(0, 248, 64, 0x81, minor, major)) << transport.ErrorText();
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 3);
    // This test has no fixture TearDown, so it clears the path mapping itself.
    ClearSerialDevicePaths();
}
