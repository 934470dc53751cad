// The serial tunnel's datagrams, byte for byte, against a scripted converter on UDP loopback.
#include "devices/lines/remote_com.h"
#include "devices/lines/remote_com_frames.h"
#include "devices/lines/zul73gw_stop_polling.h"
#include "tests/support/loopback_peers.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Renders each byte as two uppercase hex digits so that datagrams compare as text. h has room for
// the two digits and the terminating NUL.
std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X", c);
        text += h;
    }
    return text;
}

// A converter that answers every command as a healthy one does; Answer can replace an answer.
class ScriptedConverter {
public:
    using Override = std::function<std::vector<std::string>(const TunnelHeader&, const std::string&,
                                                            std::vector<std::string>)>;

    // The peer's thread uses the members below: it ends first.
    ~ScriptedConverter() { Peer.Stop(); }
    // For each datagram the peer receives, the default answer is built before the lock is taken,
    // since Normal reads only its arguments. The request is then recorded under the lock. If an
    // override is set, it gets the header, the request and the default answers, and its result is
    // what goes back. The tests return an empty list to keep the converter silent and several
    // strings to answer with more than one datagram.
    ScriptedConverter() {
        Peer.Start([this](const Datagram& d) {
            TunnelHeader h;
            ReadTunnelHeader(d.Bytes, h);
            std::vector<std::string> answers = {Normal(h, d.Bytes)};
            std::lock_guard<std::mutex> lock(Lock);
            Seen.push_back(d.Bytes);
            return Answer ? Answer(h, d.Bytes, answers) : answers;
        });
    }

    // Echoes the command and packet number. Write and LineStatus get the status block alone. Read
    // gets the status block plus the byte count from the header's length. Transact gets the status
    // block plus the answer length carried in the request. Record gets the bare header, and every
    // other command gets the short size.
    static std::string Normal(const TunnelHeader& h, const std::string& request) {
        std::size_t size = TunnelShortSize;
        std::uint16_t length = 0;
        switch (h.Command) {
        case TunnelCommand::Write:
        case TunnelCommand::LineStatus:
            size = TunnelStatusSize;
            break;
        case TunnelCommand::Read:
            size = TunnelStatusSize + h.Length;
            length = h.Length;
            break;
        case TunnelCommand::Transact:
            // The answer length is the 32-bit field right after the 5-byte header. A request with
            // 04000000 there is answered with 4 data bytes.
            length = static_cast<std::uint16_t>(TunnelInt32(request, 5));
            size = TunnelStatusSize + length;
            break;
        case TunnelCommand::Record:
            size = TunnelHeaderSize;
            // RemoteRecord returns this length field, which is how the test sees 0x1234.
            length = 0x1234;
            break;
        default:
            break;
        }
        std::string answer = MakeTunnelDatagram({h.Command, h.PacketNumber, length}, size);
        if (size >= TunnelStatusSize) {
            // The status block starts at offset 5 with a result of 0, the value the client takes
            // for success. The values 0x10, 0x20 and 3 surface as ErrorWord, Status.Flags and
            // Status.InQueue.
            TunnelPortState state{0, 0x10, 0x20, 3, 0};
            PutTunnelPortState(answer, state);
            // Data bytes count up from 0xA0, so a read of 3 gets A0 A1 A2.
            for (std::size_t i = TunnelStatusSize; i < size; ++i)
                answer[i] = static_cast<char>(0xA0 + (i - TunnelStatusSize));
        }
        // Echoing the two 16-bit volumes at offset 5 makes SetRemoteVolume read back exactly the
        // values it sent.
        if (h.Command == TunnelCommand::SetVolume)
            answer.replace(5, 4, request.substr(5, 4));
        if (h.Command == TunnelCommand::GetVolume) {
            // GetRemoteVolume reads these two signed 16-bit values as mic 7 and aux -8.
            PutTunnelInt16(answer, 5, 7);
            PutTunnelInt16(answer, 7, -8);
        }
        return answer;
    }

    // An empty function brings back the default answers.
    void SetAnswer(Override answer) {
        std::lock_guard<std::mutex> lock(Lock);
        Answer = std::move(answer);
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(Lock);
        return Seen;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(Lock);
        Seen.clear();
    }
    // Waits until count requests came (they cross loopback a moment after the send).
    bool WaitForRequests(std::size_t count) {
        // 1000 tries of 5 ms each give up after about 5 seconds.
        for (int i = 0; i < 1000; ++i) {
            if (Requests().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    UdpPeer Peer;
    std::mutex Lock;
    std::vector<std::string> Seen;
    Override Answer;
};

class RemoteComTest : public ::testing::Test {
protected:
    // Port 2 and baud index 11 travel in the Open datagram, as the first test checks.
    void SetUp() override {
        com.Port = 2;
        com.BaudIndex = 11;
        ASSERT_TRUE(com.Open());
    }

    // Declared before com, so its port exists when com is built, and it still listens while com,
    // destroyed first, sends its Close.
    ScriptedConverter converter;
    TRemoteCOM com{"127.0.0.1", converter.Peer.Port()};
};

} // namespace

// The Open datagram is a 5-byte header followed by little-endian 32-bit fields. The header holds
// command 01, packet number 0000 and length 0000. Among the fields are Port, as 02000000, and
// BaudIndex 11, as 0B000000.
TEST_F(RemoteComTest, OpenSendsThePortSettingsAndNumbersEveryRequest) {
    EXPECT_TRUE(com.IsOpen());
    const auto open = converter.Requests().at(0);
    EXPECT_EQ(Hex(open), "0100000000"
                         "02000000"
                         "0B000000"
                         "00000000"
                         "02000000"
                         "00100000"
                         "00100000");
    ASSERT_TRUE(com.SetTimeout(250));
    // The third request, a write of 58 11.
    converter.Clear();
    const std::uint8_t bytes[] = {0x58, 0x11};
    ASSERT_TRUE(com.Write(bytes, 2));
    // The header is command 08, packet 0200 and length 0200, both little-endian and so 2, followed
    // by the data bytes 58 11.
    EXPECT_EQ(Hex(converter.Requests().at(0)), "08020002005811");
    EXPECT_EQ(com.BytesWritten, 2u);
    EXPECT_EQ(com.ErrorWord, 0x10u);
    EXPECT_EQ(com.Status.Flags, 0x20u);
    EXPECT_EQ(com.Status.InQueue, 3u);
    // PacketNumber holds the next number to use, since 0, 1 and 2 were taken by Open, SetTimeout
    // and the write.
    EXPECT_EQ(com.PacketNumber, 3);
}

TEST_F(RemoteComTest, ReadsCopyTheAnsweredBytes) {
    std::uint8_t buffer[3] = {};
    ASSERT_TRUE(com.Read(buffer, 3));
    EXPECT_EQ(buffer[0], 0xA0);
    EXPECT_EQ(buffer[2], 0xA2);
    EXPECT_EQ(com.BytesRead, 3u);
    std::uint8_t byte = 0;
    ASSERT_TRUE(com.GetByte(byte));
    EXPECT_EQ(byte, 0xA0);
    EXPECT_EQ(com.GetByteValue(), 0xA0);
    EXPECT_EQ(Hex(converter.Requests().at(1)), "0901000300"); // length field = bytes asked

    // Write then read: answer length, time-out, 0, purge flag, 0, then the request bytes.
    const std::uint8_t request[] = {'X', 0x11, 1, 0};
    std::uint8_t answer[4] = {};
    // Worked fields: the answer size 4 is 04000000, the time-out 300 (0x12C) is 2C010000, and the
    // purge flag true is 01000000.
    ASSERT_TRUE(com.Transact(request, 4, answer, 4, 300, true));
    EXPECT_EQ(Hex(converter.Requests().back()), "0A04000400"
                                                "04000000"
                                                "2C010000"
                                                "00000000"
                                                "01000000"
                                                "00000000"
                                                "58110100");
    EXPECT_EQ(answer[3], 0xA3);
    EXPECT_EQ(com.BytesWritten, 4u);
    EXPECT_EQ(com.BytesRead, 4u);

    // A converter that could not read reports a result other than 0: nothing is taken.
    converter.SetAnswer([](const TunnelHeader& h, const std::string&, std::vector<std::string> a) {
        // A result of 1 in the first field of the Read's status block marks the read as failed.
        if (h.Command == TunnelCommand::Read)
            PutTunnelInt32(a[0], 5, 1);
        return a;
    });
    EXPECT_FALSE(com.Read(buffer, 3));
    EXPECT_TRUE(com.Failed);
    EXPECT_EQ(com.BytesRead, 0u);
}

TEST_F(RemoteComTest, LengthsAboveOneThousandAreRefusedWithoutADatagram) {
    const std::vector<std::uint8_t> bytes(1001, 0x55);
    converter.Clear();
    // 1000 bytes are accepted and make a 5-byte header plus 1000 data bytes, 1005 in all.
    ASSERT_TRUE(com.Write(bytes.data(), 1000));
    EXPECT_EQ(converter.Requests().at(0).size(), 1005u);
    converter.Clear();
    std::vector<std::uint8_t> in(1001);
    // Lengths above 1000, a null buffer and a zero length all fail before sending, as the empty
    // request list at the end shows.
    EXPECT_FALSE(com.Write(bytes.data(), 1001));
    EXPECT_FALSE(com.Read(in.data(), 1001));
    EXPECT_FALSE(com.Transact(bytes.data(), 4, in.data(), 1001, 100, false));
    EXPECT_FALSE(com.Write(nullptr, 4));
    EXPECT_FALSE(com.Write(bytes.data(), 0));
    EXPECT_TRUE(converter.Requests().empty());
}

TEST_F(RemoteComTest, AStaleAnswerIsSkippedAndAShortDatagramEndsTheRequest) {
    converter.SetAnswer([](const TunnelHeader& h, const std::string&, std::vector<std::string> a) {
        // A copy carrying the previous packet number goes out first, then the real answer. GetByte
        // succeeds only by passing over the stale one.
        std::string stale = a[0];
        SetTunnelPacketNumber(stale, static_cast<std::uint16_t>(h.PacketNumber - 1));
        return std::vector<std::string>{stale, a[0]};
    });
    std::uint8_t byte = 0;
    ASSERT_TRUE(com.GetByte(byte));
    // A datagram of one byte is no answer: taken away, the wait goes on.
    converter.SetAnswer([](const TunnelHeader&, const std::string&, std::vector<std::string> a) {
        return std::vector<std::string>{std::string(1, '\x09'), a[0]};
    });
    ASSERT_TRUE(com.GetByte(byte));

    converter.SetAnswer([](const TunnelHeader&, const std::string&, std::vector<std::string>) {
        return std::vector<std::string>{std::string("\x09\x00\x00", 3)};
    });
    // The wait would outlast the test's time limit: the request ends at the short datagram.
    com.AnswerWaitMs = 600000;
    // With a 10-minute wait, a prompt false shows that the three-byte datagram ended the request.
    EXPECT_FALSE(com.GetByte(byte));

    converter.SetAnswer({});
    // With the default answers back, the tunnel works again after the failed request.
    EXPECT_TRUE(com.GetByte(byte));
}

TEST_F(RemoteComTest, ATimeOutTheConverterRefusesIsAFailure) {
    ASSERT_TRUE(com.SetTimeout(300));
    EXPECT_EQ(com.Timeout, 300);
    converter.SetAnswer([](const TunnelHeader& h, const std::string&, std::vector<std::string> a) {
        if (h.Command == TunnelCommand::SetTimeout)
            PutTunnelInt32(a[0], 5, 1);
        return a;
    });
    EXPECT_FALSE(com.SetTimeout(700));
    // Timeout changes only when the converter accepts the value, so it keeps 300.
    EXPECT_EQ(com.Timeout, 300);
}

TEST_F(RemoteComTest, ModemLinesVolumeAndRecording) {
    converter.Clear();
    ASSERT_TRUE(com.SetDtr(true));
    ASSERT_TRUE(com.SetRtsLine(false));
    ASSERT_TRUE(com.ClearBuffers());
    EXPECT_EQ(com.ModemStatus(), 0u);
    const auto r = converter.Requests();
    ASSERT_EQ(r.size(), 4u);
    // substr(10) skips the 5-byte header, which is ten hex digits, leaving the 32-bit argument.
    EXPECT_EQ(Hex(r[0]).substr(10), "05000000"); // set DTR
    EXPECT_EQ(Hex(r[1]).substr(10), "04000000"); // clear RTS
    EXPECT_EQ(Hex(r[2]).substr(0, 2), "07");
    EXPECT_EQ(Hex(r[2]).substr(10), "0D000000"); // abort writes, clear both queues
    EXPECT_EQ(Hex(r[3]), "0404000000");          // packet 4 after the open

    std::int16_t mic = 0, aux = 0;
    ASSERT_TRUE(com.GetRemoteVolume(mic, aux));
    EXPECT_EQ(mic, 7);
    EXPECT_EQ(aux, -8);
    mic = 100;
    aux = 200;
    // The echoed answer leaves mic and aux at the values sent.
    ASSERT_TRUE(com.SetRemoteVolume(mic, aux));
    EXPECT_EQ(mic, 100);
    EXPECT_EQ(aux, 200);
    EXPECT_EQ(com.RemoteRecord(true), 0x1234);
    // substr(6) skips the command and the packet number, so the flag true travels as the header's
    // length, 0100, that is 1.
    EXPECT_EQ(Hex(converter.Requests().back()).substr(6), "0100");
    EXPECT_EQ(com.InQueue(), 3u);
}

TEST_F(RemoteComTest, ClosedTunnelSendsNothing) {
    ASSERT_TRUE(com.Close());
    EXPECT_FALSE(com.IsOpen());
    // Close is command 02 with packet number 1 after Open's 0, and length 0.
    EXPECT_EQ(Hex(converter.Requests().back()), "0201000000");
    converter.Clear();
    std::uint8_t byte = 0;
    std::int16_t mic = 0, aux = 0;
    // Every call below fails without sending. RemoteRecord shows it with RecordFailed and
    // ModemStatus with 0, and closing a second time still succeeds.
    EXPECT_EQ(com.RemoteRecord(true), TRemoteCOM::RecordFailed);
    EXPECT_FALSE(com.SetTimeout(100));
    EXPECT_FALSE(com.PutByte(1));
    EXPECT_FALSE(com.GetByte(byte));
    EXPECT_FALSE(com.EscapeFunction(5));
    EXPECT_FALSE(com.Purge(8));
    EXPECT_FALSE(com.GetRemoteVolume(mic, aux));
    EXPECT_EQ(com.ModemStatus(), 0u);
    EXPECT_TRUE(com.Close());
    EXPECT_TRUE(converter.Requests().empty());
}

TEST(RemoteCom, TheDestructorClosesAnOpenTunnel) {
    ScriptedConverter converter;
    {
        TRemoteCOM com("127.0.0.1", converter.Peer.Port());
        ASSERT_TRUE(com.Open());
        // Opening again closes first.
        ASSERT_TRUE(com.Open());
    }
    // The destructor's Close crosses loopback after com is gone, so the test waits for all four
    // requests.
    ASSERT_TRUE(converter.WaitForRequests(4));
    const auto r = converter.Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0][0], TunnelCommand::Open);
    EXPECT_EQ(r[1][0], TunnelCommand::Close);
    EXPECT_EQ(r[2][0], TunnelCommand::Open);
    EXPECT_EQ(r[3][0], TunnelCommand::Close);
}

TEST(RemoteCom, TheDestructorDoesNotWaitForASilentConverter) {
    ScriptedConverter converter;
    {
        TRemoteCOM com("127.0.0.1", converter.Peer.Port());
        ASSERT_TRUE(com.Open());
        converter.SetAnswer([](const TunnelHeader&, const std::string&, std::vector<std::string>) {
            return std::vector<std::string>{};
        });
        // Waiting out the attempts would outlast the test's time limit.
        com.AnswerWaitMs = 600000;
    }
    // The Close still goes out when no answer comes, and the destructor returns long before the
    // 10-minute wait.
    ASSERT_TRUE(converter.WaitForRequests(2));
    EXPECT_EQ(converter.Requests()[1][0], TunnelCommand::Close);
}

TEST(RemoteCom, StoppingThePollingEndsAPendingExchange) {
    ScriptedConverter converter;
    TRemoteCOM com("127.0.0.1", converter.Peer.Port());
    ASSERT_TRUE(com.Open());
    converter.SetAnswer([](const TunnelHeader&, const std::string&, std::vector<std::string>) {
        return std::vector<std::string>{};
    });
    com.AnswerWaitMs = 600000;
    // StopPolling is set only once GetByte's request, the second after Open, has reached the
    // converter, so the stop lands while the answer is awaited.
    std::thread stopper([&] {
        if (converter.WaitForRequests(2))
            StopPolling = 1;
    });
    std::uint8_t byte = 0;
    EXPECT_FALSE(com.GetByte(byte));
    stopper.join();
    EXPECT_EQ(StopPolling.load(), 1);
    // While the stop stands nothing waits; sending still happens.
    EXPECT_FALSE(com.GetByte(byte));
    EXPECT_TRUE(converter.WaitForRequests(3));
    // The flag is shared, so resetting it keeps later tests from being stopped.
    StopPolling = 0;
}

TEST(RemoteCom, TracesTheExchangesIntoTheLinesStream) {
    TempFolder folder;
    folder.Write("Debug/keep", "");
    ScriptedConverter converter;
    TRemoteCOM com("127.0.0.1", converter.Peer.Port());
    // Trace stream 2 writes Debug/Stream2.log.
    com.TraceStream = 2;
    ASSERT_TRUE(com.Open());
    // Purge is answered first by a copy with command 3, then by the real answer. The log must show
    // the wrong one rejected while command 7 is awaited, and then the exchange OK.
    converter.SetAnswer([](const TunnelHeader& h, const std::string&, std::vector<std::string> a) {
        std::string other = a[0];
        other[0] = 3;
        return h.Command == TunnelCommand::Purge ? std::vector<std::string>{other, a[0]} : a;
    });
    ASSERT_TRUE(com.Purge(8));
    const std::string log = folder.Read("Debug/Stream2.log");
    EXPECT_NE(log.find(": PGD out=29 in=9\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": PGD OK\r\n"), std::string::npos);
    EXPECT_NE(log.find(": PGD Wrong cmd=3 (waiting 7)\r\n"), std::string::npos) << log;
}
