// The socket half of the access-block packets against a peer on 127.0.0.1.
#include "devices/ping/access_block_socket.h"
#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Builds the block's acknowledgement the way the peer does, for answers the test sends itself; the
// check byte makes the six bytes sum to 0 modulo 256.
std::string Ack(std::uint8_t code, std::uint8_t sequence) {
    std::string ack = {static_cast<char>(code), static_cast<char>(sequence), 0, 'O', 'K', 0};
    const unsigned sum = std::accumulate(ack.begin(), ack.end(), 0u,
                                         [](unsigned s, char c) { return s + static_cast<std::uint8_t>(c); });
    ack.back() = static_cast<char>(-static_cast<int>(sum));
    return ack;
}

// Output packet with code 'N', a cleared MAC address and two data bytes {1, 30}, which puts 14
// bytes on the wire.
FqtePacket OutputPacket() {
    FqtePacket packet;
    FqteMacAddress none;
    ClearMacAddress(none);
    FqteInitPacket(packet, 'N', none, 0, 2);
    packet[FqteDataOffset] = 1;
    packet[FqteDataOffset + 1] = 30;
    return packet;
}

struct Exchange : ::testing::Test {
    // Local port 0 lets the system choose one; OwnPort reads the bound port back so the peer knows
    // where to answer.
    Exchange() { EXPECT_TRUE(Socket.Open("127.0.0.1", 0, "127.0.0.1", Peer.Port())); }
    std::uint16_t OwnPort() const { return ntohs(Socket.LocalAddress.sin_port); }

    UdpPeer Peer;
    TUDP Socket{false, true};
};

} // namespace

// A failed send must not use up a sequence number.
TEST(AccessBlockSocket, SendOnAClosedSocketFailsAndKeepsTheSequence) {
    TUDP socket(false, true);
    socket.Sequence = 9;
    FqtePacket packet = OutputPacket();
    EXPECT_FALSE(FqteSend(socket, packet));
    EXPECT_EQ(socket.Sequence, 9);
}

// 255 wraps to 0, and byte 7 of the datagram carries the stamped value; 12 header and check bytes
// plus 2 data bytes make 14.
TEST_F(Exchange, SendStampsTheNextSequenceAndSendsThePacketsLength) {
    Socket.Sequence = 255;
    FqtePacket packet = OutputPacket();
    ASSERT_TRUE(FqteSend(Socket, packet));
    EXPECT_EQ(Socket.Sequence, 0);
    const auto got = Peer.Receive(5000);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->Bytes.size(), 14u);
    EXPECT_EQ(got->Bytes[7], 0);
    const unsigned sum = std::accumulate(got->Bytes.begin(), got->Bytes.end(), 0u,
                                         [](unsigned s, char c) { return s + static_cast<std::uint8_t>(c); });
    EXPECT_EQ(sum % 256, 0u);
}

TEST_F(Exchange, ReadAnswerTakesOnlyTheAcknowledgementOfTheLastPacket) {
    struct Case {
        const char* Title;
        std::string Answer; // empty = none
        bool Accepted;
    };
    FqtePacket packet = OutputPacket();
    // Each round sends anew, so the awaited sequence moves on and an answer left over from an
    // earlier round cannot match it.
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(FqteSend(Socket, packet));
        ASSERT_TRUE(Peer.Receive(5000));
        // Read after the send, so this is the sequence the send just stamped.
        const std::uint8_t seq = Socket.Sequence;
        std::string tooLong = Ack('N', seq) + '\0';
        const Case cases[] = {{"right", Ack('N', seq), true},
                              {"earlier sequence", Ack('N', static_cast<std::uint8_t>(seq - 1)), false},
                              {"other code", Ack('O', seq), false},
                              {"seven bytes", tooLong, false}};
        const Case& c = cases[round];
        SCOPED_TRACE(c.Title);
        ASSERT_TRUE(Peer.SendTo(OwnPort(), c.Answer));
        EXPECT_EQ(FqteReadAnswer(Socket, 'N', 2000), c.Accepted);
    }
    // Silence: false after the tries.
    ASSERT_TRUE(FqteSend(Socket, packet));
    EXPECT_FALSE(FqteReadAnswer(Socket, 'N', 0));
}
