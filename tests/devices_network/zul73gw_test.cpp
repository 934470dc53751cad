// The gateway's CMD3 and CMD4 datagrams and their checks, against a scripted gateway on UDP loopback.
#include "devices/lines/zul73gw.h"
#include "devices/lines/zul73gw_frames.h"
#include "devices/lines/zul73gw_stop_polling.h"
#include "platform/codec.h"
#include "tests/support/loopback_peers.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each int becomes one char, so values 0 to 255 give exactly those bytes.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// A view of the string's bytes that is valid only while s lives unchanged.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A gateway that answers every datagram with what Answer makes of it.
class ScriptedGateway {
public:
    using Script = std::function<std::vector<std::string>(const std::string&)>;
    // The peer's thread uses the members below: it ends first.
    ~ScriptedGateway() { Peer.Stop(); }
    // Every datagram is recorded, and with no script set the gateway stays silent.
    ScriptedGateway() {
        Peer.Start([this](const Datagram& d) {
            std::lock_guard<std::mutex> lock(Lock);
            Seen.push_back(d.Bytes);
            return Answer ? Answer(d.Bytes) : std::vector<std::string>{};
        });
    }
    void Set(Script script) {
        std::lock_guard<std::mutex> lock(Lock);
        Answer = std::move(script);
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(Lock);
        return Seen;
    }

    UdpPeer Peer;
    std::mutex Lock;
    std::vector<std::string> Seen;
    Script Answer;
};

// A proper CMD3 answer to a request frame: data low, data high, status.
std::string Cmd3AnswerTo(const std::string& request, int low, int high, int status) {
    // The answer is ESC, 0, the request's bytes 2 to 4 echoed (byte 2 is the frame id), data low,
    // data high, status and the checksum.
    std::string a = Bytes({27, 0, request[2], request[3], request[4], low, high, status, 0});
    // The checksum is the request's sum plus the sum of answer bytes 1 to 7, kept to 8 bits.
    a[8] = static_cast<char>(
        static_cast<std::uint8_t>(RequestSum(Span(request)) + FrameSum(Span(a.substr(1, 7)))));
    return a;
}

std::string Cmd4AnswerTo(const std::string& request, const std::string& data, int status) {
    // The CMD4 answer is ESC, 4, the three echoed bytes, the data count, the data, status and
    // checksum, so n data bytes make n + 8 bytes in all.
    std::string a = Bytes({27, 4, request[2], request[3], request[4], static_cast<int>(data.size())}) + data;
    a += static_cast<char>(status);
    a +=
        static_cast<char>(static_cast<std::uint8_t>(RequestSum(Span(request)) + FrameSum(Span(a.substr(1)))));
    return a;
}

class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gw.Timeout = 1000;
        ASSERT_TRUE(gw.Open());
    }
    // StopPolling is shared by every test, and one of them sets it.
    void TearDown() override { StopPolling = 0; }

    ScriptedGateway peer;
    ZUL73GW gw{"127.0.0.1", peer.Peer.Port()};
};

} // namespace

TEST(GatewayFrames, TheRequestAndAnswerOfTheExample) {
    // The expected checksum 0x9D is the sum of the bytes after ESC: 3 + 5 + 0x11 + 1 + 0 + 0x83 =
    // 157.
    const auto frame = MakeCmd3Frame(5, 17, 1, 0, 0x83);
    EXPECT_EQ(std::string(frame.begin(), frame.end()),
              Bytes({0x1B, 0x03, 0x05, 0x11, 0x01, 0x00, 0x83, 0x9D}));
    const std::string answer = Bytes({0x1B, 0x00, 0x05, 0x11, 0x01, 0x34, 0x12, 0x41, 0x3B});
    // The answer's checksum 0x3B checks out: bytes 1 to 7 sum to 0x9E, and 0x9D + 0x9E = 0x13B,
    // kept to 8 bits.
    const Cmd3Answer a = CheckCmd3Answer(Span(answer), 5, 0x9D);
    EXPECT_EQ(a.Fault, FrameFault::None);
    EXPECT_EQ(a.First, 0x34);
    EXPECT_EQ(a.Second, 0x12);
    const std::uint8_t data[] = {1, 2};
    // A CMD4 frame is ESC, 4, id 9, then 5 and 24, the count 2, the data and a checksum of every
    // byte after ESC.
    const auto cmd4 = MakeCmd4Frame(9, 5, 24, data);
    EXPECT_EQ(std::string(cmd4.begin(), cmd4.end()),
              Bytes({27, 4, 9, 5, 24, 2, 1, 2, 4 + 9 + 5 + 24 + 2 + 1 + 2}));
}

TEST_F(GatewayTest, Cmd3SendsTheFrameAndTakesTheTwoDataBytes) {
    // With FrameId 4 the frame goes out with id 5, the example request.
    gw.FrameId = 4;
    peer.Set([](const std::string& r) {
        return std::vector<std::string>{Bytes({0x1B, 0x00, r[2], 0x11, 0x01, 0x34, 0x12, 0x41, 0x3B})};
    });
    std::uint8_t first = 0, second = 0;
    ASSERT_TRUE(gw.Cmd3(17, 1, 0, 0x83, first, second)) << gw.ErrorText();
    EXPECT_EQ(peer.Requests().at(0), Bytes({0x1B, 0x03, 0x05, 0x11, 0x01, 0x00, 0x83, 0x9D}));
    EXPECT_EQ(first, 0x34);
    EXPECT_EQ(second, 0x12);
    EXPECT_EQ(gw.LastError, 0);
    // Received counts the answer's 9 bytes.
    EXPECT_EQ(gw.Received, 9);
}

TEST_F(GatewayTest, Cmd3AnswerChecks) {
    struct Case {
        const char* What;
        std::function<std::string(const std::string&)> Answer;
        int Code;
    };
    // Status 0x3F means the device gave no answer, while 0x40 passes as 0x41 does.
    const Case cases[] = {
        {"status 0x3F", [](const std::string& r) { return Cmd3AnswerTo(r, 1, 2, 0x3F); },
         ZUL73GW::NoDeviceAnswer},
        {"status 0x40", [](const std::string& r) { return Cmd3AnswerTo(r, 1, 2, 0x40); }, 0},
        {"no ESC",
         [](const std::string& r) {
             std::string a = Cmd3AnswerTo(r, 1, 2, 0x41);
             a[0] = 0x1C;
             return a;
         },
         ZUL73GW::NoEsc},
        {"another id",
         [](const std::string& r) {
             std::string req = r;
             req[2] = static_cast<char>(req[2] + 1);
             return Cmd3AnswerTo(req, 1, 2, 0x41);
         },
         ZUL73GW::WrongId},
        {"checksum off by one",
         [](const std::string& r) {
             std::string a = Cmd3AnswerTo(r, 1, 2, 0x41);
             a[8] = static_cast<char>(a[8] + 1);
             return a;
         },
         ZUL73GW::BadChecksum},
        // The length is not compared: the missing checksum reads as 0 and is wrong.
        {"short", [](const std::string& r) { return Cmd3AnswerTo(r, 1, 2, 0x41).substr(0, 8); },
         ZUL73GW::BadChecksum},
    };
    // All cases run on one gw, so each case's frame takes the next id.
    for (const Case& c : cases) {
        peer.Set([&](const std::string& r) { return std::vector<std::string>{c.Answer(r)}; });
        std::uint8_t first = 0, second = 0;
        EXPECT_EQ(gw.Cmd3(17, 1, 0, 0x81, first, second), c.Code == 0) << c.What;
        EXPECT_EQ(gw.LastError, c.Code) << c.What;
    }
}

TEST_F(GatewayTest, Cmd4TakesTheAnsweredBytesAndChecksTheLength) {
    peer.Set(
        [](const std::string& r) { return std::vector<std::string>{Cmd4AnswerTo(r, "\x09\x08\x07", 0x41)}; });
    const std::uint8_t data[] = {1, 2, 3};
    std::uint8_t out[64] = {};
    int count = 0;
    ASSERT_TRUE(gw.Cmd4(5, 24, 3, data, count, out)) << gw.ErrorText();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[2], 7);

    // c = 4 but 13 bytes came.
    peer.Set(
        [](const std::string& r) { return std::vector<std::string>{Cmd4AnswerTo(r, "abcd", 0x41) + "x"}; });
    // "abcd" makes 12 bytes and the extra byte makes 13, a length the check refuses.
    EXPECT_FALSE(gw.Cmd4(5, 24, 3, data, count, out));
    EXPECT_EQ(gw.LastError, ZUL73GW::BadChecksum);
    // c = 64 in a datagram of 72 bytes: a count the gateway never sends.
    peer.Set([](const std::string& r) {
        return std::vector<std::string>{Cmd4AnswerTo(r, std::string(64, 'a'), 0x41)};
    });
    EXPECT_FALSE(gw.Cmd4(5, 24, 3, data, count, out));
    EXPECT_EQ(gw.LastError, ZUL73GW::BadChecksum);
    peer.Set([](const std::string& r) { return std::vector<std::string>{Cmd4AnswerTo(r, "ab", 0x3F)}; });
    EXPECT_FALSE(gw.Cmd4(5, 24, 3, data, count, out));
    EXPECT_EQ(gw.LastError, ZUL73GW::NoDeviceAnswer);
}

TEST_F(GatewayTest, Cmd4AboveSixtyFourBytesSendsNothingAndSaysWhy) {
    const std::vector<std::uint8_t> data(65, 1);
    std::uint8_t out[64] = {};
    int count = 0;
    // 65 bytes exceed the 64-byte limit and are refused before sending.
    EXPECT_FALSE(gw.Cmd4(5, 24, 65, data.data(), count, out));
    EXPECT_EQ(gw.LastError, ZUL73GW::TooMuchData);
    EXPECT_EQ(gw.ErrorText(), "Слишком много данных");
    // The pause gives any stray datagram time to arrive before checking that none did.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(GatewayTest, ALateAnswerOfAnEarlierFrameIsDroppedBeforeTheNextFrame) {
    std::uint8_t first = 0, second = 0;
    gw.Timeout = 100;
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second)); // nobody answers
    EXPECT_EQ(gw.LastError, ZUL73GW::TimedOut);
    EXPECT_EQ(gw.ErrorText(), "Таймаут");
    // The late answer of that frame arrives now.
    const std::string late = Cmd3AnswerTo(peer.Requests().at(0), 9, 9, 0x41);
    // The late answer goes straight to the client's local port, and Select confirms it is waiting
    // in the socket before the next Cmd3.
    ASSERT_TRUE(peer.Peer.SendTo(ntohs(gw.LocalAddress.sin_port), late));
    ASSERT_TRUE(gw.Select(true, false, false, 2000));
    gw.Timeout = 1000;
    peer.Set([](const std::string& r) { return std::vector<std::string>{Cmd3AnswerTo(r, 1, 2, 0x41)}; });
    // 1 and 2 rather than 9 and 9 show that the queued answer was discarded.
    ASSERT_TRUE(gw.Cmd3(17, 1, 0, 0x81, first, second)) << gw.ErrorText();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(GatewayTest, ALateAnswerArrivingAfterTheNextFrameWentOutIsDropped) {
    std::uint8_t first = 0, second = 0;
    gw.Timeout = 20;
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second)); // nobody answers
    EXPECT_EQ(gw.LastError, ZUL73GW::TimedOut);
    const std::string timedOut = peer.Requests().at(0);
    // The gateway answers the earlier frame only now that the next one has gone out, then the next one.
    peer.Set([&](const std::string& r) {
        // The earlier frame's answer arrives first, after the new frame is out, and is passed over
        // for the matching one.
        return std::vector<std::string>{Cmd3AnswerTo(timedOut, 9, 9, 0x41), Cmd3AnswerTo(r, 1, 2, 0x41)};
    });
    gw.Timeout = 5000;
    ASSERT_TRUE(gw.Cmd3(17, 1, 0, 0x81, first, second)) << gw.ErrorText();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // A frame that failed on another frame's answer is still waited for: its answer is dropped later too.
    peer.Set([](const std::string& r) {
        std::string other = r;
        other[2] = static_cast<char>(other[2] + 100);
        return std::vector<std::string>{Cmd3AnswerTo(other, 1, 2, 0x41)};
    });
    // The answer's id is 100 ahead, so the frame fails with WrongId.
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second));
    EXPECT_EQ(gw.LastError, ZUL73GW::WrongId);
    const std::string refused = peer.Requests().back();
    peer.Set([&](const std::string& r) {
        // The refused frame's own answer now comes first and is dropped, so that frame was still
        // counted as pending.
        return std::vector<std::string>{Cmd3AnswerTo(refused, 9, 9, 0x41), Cmd3AnswerTo(r, 3, 4, 0x41)};
    });
    ASSERT_TRUE(gw.Cmd3(17, 1, 0, 0x81, first, second)) << gw.ErrorText();
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
}

TEST_F(GatewayTest, LateAnswersDoNotHoldAnExchangePastItsTimeout) {
    std::uint8_t first = 0, second = 0;
    gw.Timeout = 20;
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second));
    const std::string timedOut = peer.Requests().at(0);
    // Only late answers of the earlier frame, many of them: the next frame still times out.
    peer.Set([&](const std::string&) {
        // 200 stale answers keep arriving, yet the wait still ends at the 20 ms timeout.
        return std::vector<std::string>(200, Cmd3AnswerTo(timedOut, 9, 9, 0x41));
    });
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second));
    EXPECT_EQ(gw.LastError, ZUL73GW::TimedOut);
}

TEST_F(GatewayTest, StoppingThePollingEndsAPendingExchange) {
    // With a 60 s timeout a prompt false shows that the stop ended the wait. Stopped has no text
    // of its own and gets the fallback.
    gw.Timeout = 60000;
    StopPolling = 1;
    std::uint8_t first = 0, second = 0;
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x81, first, second));
    EXPECT_EQ(gw.LastError, ZUL73GW::Stopped);
    EXPECT_EQ(gw.ErrorText(), "Неизвестная ошибка");
}

TEST_F(GatewayTest, FailuresBeforeTheAnswer) {
    std::uint8_t answer[9];
    // A zero-length request fails with NoData.
    EXPECT_FALSE(gw.Exchange(answer, 0, answer, 9));
    EXPECT_EQ(gw.LastError, ZUL73GW::NoData);
    // A closed link opens itself again; one that cannot open fails.
    gw.Close();
    peer.Set([](const std::string& r) { return std::vector<std::string>{Cmd3AnswerTo(r, 1, 2, 0x41)}; });
    std::uint8_t first = 0, second = 0;
    // Cmd3 on the closed link opens it again first.
    EXPECT_TRUE(gw.Cmd3(17, 1, 0, 0x81, first, second));
    // An empty host cannot open, so Cmd3 then reports NotOpen. Port 0 cannot open either.
    ZUL73GW nowhere("", 5000);
    EXPECT_FALSE(nowhere.Open());
    EXPECT_FALSE(nowhere.Cmd3(17, 1, 0, 0x81, first, second));
    EXPECT_EQ(nowhere.LastError, ZUL73GW::NotOpen);
    EXPECT_EQ(nowhere.ErrorText(), "Шлюз не открыт");
    EXPECT_FALSE(ZUL73GW("127.0.0.1", 0).Open());
}

TEST(GatewayErrors, TextTable) {
    const char* texts[] = {"Нет ошибок",
                           "Шлюз не открыт",
                           "Не удалось послать",
                           "Не удалось прочитать",
                           "Слишком много данных",
                           "Нет данных",
                           "Таймаут",
                           "Не найден ESC",
                           "Ошибка ID",
                           "Ошибка KS",
                           "Нет ZYL ответа"};
    // Codes 0 to 10 have their own texts, and any other code, such as 11 or -1, gets the fallback.
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(ZUL73GW::ErrorText(code), texts[code]) << code;
    EXPECT_EQ(ZUL73GW::ErrorText(11), "Неизвестная ошибка");
    EXPECT_EQ(ZUL73GW::ErrorText(-1), "Неизвестная ошибка");
}

TEST(GatewayTrace, AWrongChecksumIsTracedWithTheRequestsSum) {
    TempFolder folder;
    folder.Write("Debug/keep", "");
    ScriptedGateway peer;
    ZUL73GW gw("127.0.0.1", peer.Peer.Port());
    // Stream 3 is written to Debug/Stream3.log in CP1251, hence the conversion when reading it.
    gw.TraceStream = 3;
    // FrameId 4 makes this the example request, whose sum 157 the trace prints as ask.Ks.
    gw.FrameId = 4;
    peer.Set([](const std::string& r) {
        std::string a = Cmd3AnswerTo(r, 1, 2, 0x41);
        a[8] = static_cast<char>(a[8] + 1);
        return std::vector<std::string>{a};
    });
    std::uint8_t first = 0, second = 0;
    EXPECT_FALSE(gw.Cmd3(17, 1, 0, 0x83, first, second));
    const std::string log = Cp1251ToUtf8(folder.Read("Debug/Stream3.log"));
    // The exchange itself succeeds and is traced OK before the checksum check fails.
    EXPECT_NE(log.find(": EXCH OK\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": CMD3 Неправильная контрольная сумма ask.Ks=157\r\n"), std::string::npos) << log;

    peer.Set(
        [](const std::string& r) { return std::vector<std::string>{Cmd4AnswerTo(r, "abcd", 0x41) + "x"}; });
    int count = 0;
    std::uint8_t out[64];
    // With no data sent, the 4 bytes of "abcd" plus 8 give the expected 12, and the extra byte
    // makes 13.
    EXPECT_FALSE(gw.Cmd4(5, 24, 0, nullptr, count, out));
    EXPECT_NE(
        Cp1251ToUtf8(folder.Read("Debug/Stream3.log")).find("CMD4 Ошибка длины Received=13 ожидали=12\r\n"),
        std::string::npos);
}
