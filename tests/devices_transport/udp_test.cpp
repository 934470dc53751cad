/*
 * These tests drive TUDP against UdpPeer endpoints on loopback. They cover connected, unconnected
 * and unbound sockets, sending and receiving datagrams, peeking, waiting with Select and the
 * CheckAvailable count rule. Flushing queued datagrams up to FlushLimit is checked, as are open
 * failures and their stage codes and the throwing mode. Each call leaves Error, and where the
 * system failed also SocketError, for the test to compare.
 */
#include "devices/transport/sockets_udp.h"

#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The port in LocalAddress is in network byte order and is converted for comparison with peer
// ports.
std::uint16_t LocalPort(const TUDP& udp) {
    return ntohs(udp.LocalAddress.sin_port);
}

// Waits (as callers do) until a datagram is waiting.
bool WaitForData(TUDP& udp) {
    // A single Select with a 2 s wait, which is true once a datagram can be read.
    return udp.Select(true, false, false, 2000);
}

} // namespace

TEST(TUDP, ConnectedExchangeWithAPeer) {
    UdpPeer peer;
    TUDP udp;
    EXPECT_EQ(udp.Sequence, 0);
    // Local port 0 lets the system pick one. The stranger check below shows the socket is
    // connected to the peer.
    ASSERT_TRUE(udp.Open("127.0.0.1", 0, "127.0.0.1", peer.Port())) << udp.Error;
    EXPECT_TRUE(udp.IsOpen());
    EXPECT_NE(LocalPort(udp), 0);
    EXPECT_EQ(udp.LocalAddress.sin_family, AF_INET);

    ASSERT_TRUE(udp.Send("hello", 5));
    EXPECT_EQ(udp.BytesSent, 5u);
    auto got = peer.Receive(2000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Bytes, "hello");
    EXPECT_EQ(got->FromPort, LocalPort(udp));

    // Nothing waiting: the wait times out without an error and a receive does not block.
    EXPECT_FALSE(udp.Select(true, false, false, 50));
    EXPECT_EQ(udp.Error, 0);
    char buffer[16] = {};
    // With nothing waiting, Recv fails at once with Error 4 and LastCount 0.
    EXPECT_FALSE(udp.Recv(buffer, 4));
    EXPECT_EQ(udp.Error, 4);
    EXPECT_EQ(udp.LastCount, 0);

    ASSERT_TRUE(peer.SendTo(LocalPort(udp), "world"));
    ASSERT_TRUE(WaitForData(udp));
    EXPECT_EQ(udp.Available(), 5u);
    // With true as the third argument Recv peeks: the data is copied and the datagram stays
    // queued.
    EXPECT_TRUE(udp.Recv(buffer, 5, true)); // peek leaves it waiting
    EXPECT_EQ(udp.Available(), 5u);
    EXPECT_TRUE(udp.Recv(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(udp.LastCount, 5);
    // The peek is counted too, so 5 from the peek plus 5 from the real receive give 10.
    EXPECT_EQ(udp.BytesReceived, 10u);
    EXPECT_TRUE(udp.Select(false, true, false, 0));

    // A datagram from another sender does not reach a connected socket.
    UdpPeer stranger;
    ASSERT_TRUE(stranger.SendTo(LocalPort(udp), "nope"));
    // The connected socket filters datagrams from other addresses, so nothing becomes readable.
    EXPECT_FALSE(udp.Select(true, false, false, 100));

    EXPECT_TRUE(udp.Close());
    EXPECT_FALSE(udp.IsOpen());
    // Close on a closed socket still returns true.
    EXPECT_TRUE(udp.Close());
}

TEST(TUDP, UnconnectedSocketNeedsSendTo) {
    UdpPeer peer;
    TUDP bound;
    ASSERT_TRUE(bound.Open("", 0, "127.0.0.1", 0)); // empty local name: any interface
    // Opened with remote port 0, Send fails with Error 2 and a socket error set.
    EXPECT_FALSE(bound.Send("x", 1));
    EXPECT_EQ(bound.Error, 2);
    EXPECT_NE(bound.SocketError, 0);

    TUDP unbound;
    // OpenUnbound fills RemoteAddress from the remote host and port, and SendTo sends to that
    // stored address.
    ASSERT_TRUE(unbound.OpenUnbound("0.0.0.0", 0, "127.0.0.1", peer.Port()));
    EXPECT_EQ(ntohs(unbound.RemoteAddress.sin_port), peer.Port());
    ASSERT_TRUE(unbound.SetBroadcast(true));
    ASSERT_TRUE(unbound.SendTo("abc", 3, unbound.RemoteAddress));
    auto got = peer.Receive(2000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Bytes, "abc");

    ASSERT_TRUE(peer.SendTo(got->FromPort, "reply"));
    ASSERT_TRUE(WaitForData(unbound));
    char buffer[5];
    sockaddr_in sender{};
    // RecvFrom fills sender with the peer's loopback address and port.
    EXPECT_TRUE(unbound.RecvFrom(buffer, 5, sender));
    EXPECT_EQ(ntohs(sender.sin_port), peer.Port());
    EXPECT_EQ(ntohl(sender.sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST(TUDP, ReceiveCountsMustMatch) {
    UdpPeer peer;
    // The second constructor argument set to true turns CheckAvailable on. A receive asking for
    // more than Available then fails with Error 3 before reading, so the datagram stays queued.
    TUDP udp(false, true);
    ASSERT_TRUE(udp.Open("127.0.0.1", 0, "127.0.0.1", peer.Port()));
    char buffer[16];
    std::memset(buffer, '.', sizeof buffer);

    // Check available: 9 asked, 5 waiting: nothing read.
    ASSERT_TRUE(peer.SendTo(LocalPort(udp), "12345"));
    ASSERT_TRUE(WaitForData(udp));
    EXPECT_FALSE(udp.Recv(buffer, 9));
    EXPECT_EQ(udp.Error, 3);
    EXPECT_EQ(buffer[0], '.');
    EXPECT_EQ(udp.Available(), 5u);

    // Without the check the datagram is read, but the count differs.
    udp.CheckAvailable = false;
    EXPECT_FALSE(udp.Recv(buffer, 9));
    EXPECT_EQ(udp.Error, 5);
    EXPECT_EQ(udp.LastCount, 5);
    EXPECT_EQ(std::string(buffer, 5), "12345");

    // A datagram larger than the buffer: a failed receive, nothing written past the buffer, datagram gone.
    ASSERT_TRUE(peer.SendTo(LocalPort(udp), "0123456789"));
    ASSERT_TRUE(WaitForData(udp));
    std::memset(buffer, '.', sizeof buffer);
    EXPECT_FALSE(udp.Recv(buffer, 4));
    // This uses the same Error 4 as an empty queue, and SocketError EMSGSIZE tells the two apart.
    EXPECT_EQ(udp.Error, 4);
    EXPECT_EQ(udp.SocketError, EMSGSIZE);
    EXPECT_EQ(udp.LastCount, 0);
    EXPECT_EQ(buffer[4], '.');
    EXPECT_EQ(udp.Available(), 0u);

    // A zero-length request is refused with Error 1.
    EXPECT_FALSE(udp.Recv(buffer, 0));
    EXPECT_EQ(udp.Error, 1);
}

TEST(TUDP, FlushDropsEveryWaitingDatagram) {
    UdpPeer peer;
    TUDP udp;
    ASSERT_TRUE(udp.Open("127.0.0.1", 0, "127.0.0.1", peer.Port()));
    // Flush returns how many datagrams it took, and BytesFlushed holds their total size.
    EXPECT_EQ(udp.Flush(), 0);
    EXPECT_EQ(udp.BytesFlushed, 0);

    ASSERT_TRUE(peer.SendTo(LocalPort(udp), "abc"));
    // An empty datagram counts as one receive but adds no bytes, so the three give 3 + 0 + 5 = 8.
    ASSERT_TRUE(peer.SendTo(LocalPort(udp), ""));
    ASSERT_TRUE(peer.SendTo(LocalPort(udp), "defgh"));
    // Datagrams may still be on their way: flush until all three are gone (or the safety net passes).
    int receives = 0, bytes = 0;
    for (int i = 0; i < 100 && receives < 3; ++i) {
        udp.Select(true, false, false, 20);
        // BytesFlushed covers only the latest Flush, so the loop adds it up call by call.
        receives += udp.Flush();
        bytes += udp.BytesFlushed;
    }
    EXPECT_EQ(receives, 3);
    EXPECT_EQ(bytes, 8);
    EXPECT_FALSE(udp.Select(true, false, false, 0));
}

TEST(TUDP, FlushStopsAtItsLimit) {
    UdpPeer peer;
    TUDP udp;
    ASSERT_TRUE(udp.Open("127.0.0.1", 0, "127.0.0.1", peer.Port()));
    // Flush stops after FlushLimit datagrams. Five queued give 3, then the remaining 2, then 0.
    udp.FlushLimit = 3;
    // Loopback queues a datagram within the sender's call.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(peer.SendTo(LocalPort(udp), "x"));
    EXPECT_EQ(udp.Flush(), 3);
    EXPECT_EQ(udp.BytesFlushed, 3);
    EXPECT_EQ(udp.Flush(), 2);
    EXPECT_EQ(udp.Flush(), 0);
}

TEST(TUDP, OpenFailures) {
    UdpPeer peer;
    TUDP udp;
    // Each failing stage has its own code: a null local name gives 1, an unresolvable local host 2
    // and an unresolvable remote host 3.
    EXPECT_FALSE(udp.Open(nullptr, 0, "127.0.0.1", 0));
    EXPECT_EQ(udp.Error, 1);
    EXPECT_FALSE(udp.Open("no-such-host.invalid", 0, "127.0.0.1", 0));
    EXPECT_EQ(udp.Error, 2);
    EXPECT_FALSE(udp.Open("127.0.0.1", 0, "no-such-host.invalid", 1));
    EXPECT_EQ(udp.Error, 3);
    EXPECT_FALSE(udp.IsOpen());

    // The peer holds the port: bind fails and no socket is left.
    EXPECT_FALSE(udp.Open("127.0.0.1", peer.Port(), "127.0.0.1", 0));
    // A failed bind gives Error 6 and closes the socket again, so Socket returns to -1.
    EXPECT_EQ(udp.Error, 6);
    EXPECT_EQ(udp.SocketError, EADDRINUSE);
    EXPECT_FALSE(udp.IsOpen());
    EXPECT_EQ(udp.Socket, -1);

    ASSERT_TRUE(udp.Open("localhost", 0, "localhost", peer.Port()));
    // Open on an open socket fails with Error 1 and leaves the first socket open.
    EXPECT_FALSE(udp.Open("127.0.0.1", 0, "127.0.0.1", 0));
    EXPECT_EQ(udp.Error, 1);
    EXPECT_TRUE(udp.IsOpen());

    TUDP closed;
    // Each call on a never-opened TUDP sets Error 1, and Available returns 0.
    EXPECT_EQ(closed.Available(), 0u);
    EXPECT_EQ(closed.Error, 1);
    EXPECT_FALSE(closed.Send("x", 1));
    EXPECT_EQ(closed.Error, 1);
    EXPECT_FALSE(closed.SetBroadcast(true));
    EXPECT_EQ(closed.Error, 1);
    EXPECT_FALSE(closed.Select(true, false, false, 10));
    EXPECT_EQ(closed.Error, 1);
}

TEST(TUDP, ThrowOnErrorRaisesWithTheCode) {
    // With true as the first constructor argument, a failing call throws TSocketError carrying the
    // code and also sets Error.
    TUDP udp(true);
    try {
        udp.Send("x", 1);
        FAIL() << "no exception";
    } catch (const TSocketError& e) {
        EXPECT_EQ(e.Error, 1);
        EXPECT_EQ(udp.Error, 1);
    }
}

TEST(TUDP, ScriptedPeerAnswersFromItsThread) {
    UdpPeer peer;
    // The peer sends each returned string as its own datagram. One request brings two replies, so
    // Handled counts 1.
    peer.Start([](const Datagram& d) { return std::vector<std::string>{"re:" + d.Bytes, "second"}; });
    TUDP udp;
    ASSERT_TRUE(udp.Open("127.0.0.1", 0, "127.0.0.1", peer.Port()));
    ASSERT_TRUE(udp.Send("q1", 2));
    char buffer[6];
    ASSERT_TRUE(WaitForData(udp));
    ASSERT_TRUE(udp.Recv(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "re:q1");
    ASSERT_TRUE(WaitForData(udp));
    ASSERT_TRUE(udp.Recv(buffer, 6));
    EXPECT_EQ(std::string(buffer, 6), "second");
    peer.Stop();
    EXPECT_EQ(peer.Handled(), 1);
}
