/*
 * These tests run TTCPClient against loopback listeners: connect, send, wait with Select, receive,
 * reconnect and close. After each call they check Error, SocketError (an errno value) and
 * LastCount. The codes seen are 0 for success and 1 for a missing socket or an unresolvable host.
 * Code 2 is an empty send, 3 is a failed or short send or receive, and -1 is a failed connect or
 * Available without a socket.
 */
#include "devices/transport/sockets_tcp_client.h"

#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Waits (as callers do) until count bytes are waiting.
bool WaitForBytes(TTCPClient& client, std::uint32_t count) {
    // Runs up to 200 rounds of at most 10 ms each, about two seconds. Select returns as soon as
    // data can be read, so waiting ends early.
    for (int i = 0; i < 200; ++i) {
        if (client.Available() >= count)
            return true;
        client.Select(true, false, false, 10);
    }
    return false;
}

} // namespace

TEST(TTCPClient, ExchangeWithAListener) {
    TcpListenerPeer listener;
    TTCPClient client;
    EXPECT_EQ(client.Error, 0);
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port())) << client.Error << " " << client.SocketError;
    EXPECT_TRUE(client.Connected);
    // A successful connect fills LocalAddress with a port the system assigned.
    EXPECT_NE(client.LocalAddress.sin_port, 0);
    ASSERT_TRUE(listener.Accept(2000));

    ASSERT_TRUE(client.Send("ping", 4));
    EXPECT_EQ(client.LastCount, 4);
    EXPECT_EQ(listener.Receive(4, 2000), "ping");

    // Nothing waiting: a receive does not block.
    char buffer[16];
    // With nothing waiting, Select times out and Recv returns at once with Error 3, SocketError
    // EAGAIN and LastCount 0, so receives never block.
    EXPECT_FALSE(client.Select(true, false, false, 50));
    EXPECT_FALSE(client.Recv(buffer, 4));
    EXPECT_EQ(client.Error, 3);
    EXPECT_EQ(client.SocketError, EAGAIN);
    EXPECT_EQ(client.LastCount, 0);

    ASSERT_TRUE(listener.Send("pong!"));
    ASSERT_TRUE(client.Select(true, false, false, 2000));
    // Select can report readable before all five bytes are in, so the count is awaited as well.
    ASSERT_TRUE(WaitForBytes(client, 5));
    EXPECT_EQ(client.Available(), 5u);
    EXPECT_TRUE(client.Recv(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "pong!");
    EXPECT_EQ(client.Error, 0);

    EXPECT_TRUE(client.Close());
    EXPECT_FALSE(client.Connected);
    EXPECT_EQ(client.Socket, -1);
    // An empty receive on the listener side means it saw the connection end.
    EXPECT_EQ(listener.Receive(1, 2000), ""); // the peer sees the end
}

TEST(TTCPClient, HostNameAndEmptyHost) {
    TcpListenerPeer listener;
    TTCPClient client;
    // An empty host and an unresolvable name both fail with Error 1 before any socket is made. A
    // name such as localhost is resolved.
    EXPECT_FALSE(client.Connect("", listener.Port()));
    EXPECT_EQ(client.Error, 1);
    EXPECT_EQ(client.Socket, -1);
    EXPECT_FALSE(client.Connect("no-such-host.invalid", listener.Port()));
    EXPECT_EQ(client.Error, 1);
    EXPECT_EQ(client.Socket, -1);
    EXPECT_TRUE(client.Connect("localhost", listener.Port()));
}

TEST(TTCPClient, RefusedConnection) {
    TTCPClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", UnusedTcpPort()));
    // A refused connect gives Error -1 with ECONNREFUSED, and the socket stays open.
    EXPECT_EQ(client.Error, -1);
    EXPECT_EQ(client.SocketError, ECONNREFUSED);
    EXPECT_FALSE(client.Connected);
    EXPECT_GE(client.Socket, 0); // kept until the next connect or close
    EXPECT_FALSE(client.Send("x", 1));
    // Because the socket still exists, Send fails with Error 3 here, not 1.
    EXPECT_EQ(client.Error, 3);
    client.Close();
    EXPECT_EQ(client.Socket, -1);
}

TEST(TTCPClient, ConnectGivesUpAfterItsTimeout) {
    // A listener whose queue is full and that never accepts: further handshakes go unanswered.
    TcpListenerPeer listener(0);
    // The results of these four connects are ignored. They are there only to fill the listener's
    // queue, each with a 20 ms limit.
    TTCPClient fillers[4];
    for (TTCPClient& f : fillers) {
        f.ConnectTimeout = 20;
        f.Connect("127.0.0.1", listener.Port());
    }
    TTCPClient client;
    // Far below the system's own two minutes, which would outlast the test's time limit.
    client.ConnectTimeout = 50;
    const bool connected = client.Connect("127.0.0.1", listener.Port());
    // The test is skipped rather than failed where the stack completes the handshake anyway.
    if (connected)
        GTEST_SKIP() << "this network stack accepts past a full queue";
    EXPECT_EQ(client.Error, -1);
    EXPECT_EQ(client.SocketError, ETIMEDOUT);
}

TEST(TTCPClient, PeerClosesMidRead) {
    TcpListenerPeer listener;
    TTCPClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port()));
    ASSERT_TRUE(listener.Accept(2000));
    ASSERT_TRUE(listener.Send("abcd"));
    listener.CloseClient();
    ASSERT_TRUE(WaitForBytes(client, 4));

    char buffer[10];
    // Ten bytes are asked and four were buffered before the close. Recv fails with Error 3 but
    // still stores the four bytes and sets LastCount 4.
    EXPECT_FALSE(client.Recv(buffer, 10));
    EXPECT_EQ(client.Error, 3);
    EXPECT_EQ(client.LastCount, 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");

    // Then the end of the stream: ready to read, nothing comes, no socket error.
    EXPECT_TRUE(client.Select(true, false, false, 2000));
    EXPECT_EQ(client.Available(), 0u);
    // At the end of the stream Recv gets zero bytes and fails with Error 3 while SocketError stays
    // 0. That tells an orderly close apart from a socket error.
    EXPECT_FALSE(client.Recv(buffer, 10));
    EXPECT_EQ(client.Error, 3);
    EXPECT_EQ(client.LastCount, 0);
    EXPECT_EQ(client.SocketError, 0);

    // Sending to the closed peer fails sooner or later, without killing the program.
    bool failed = false;
    // The first sends can still succeed before the peer's reset comes back, so sending is retried
    // up to 50 times, 10 ms apart.
    for (int i = 0; i < 50 && !failed; ++i) {
        failed = !client.Send("more", 4);
        if (!failed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(client.Error, 3);
    EXPECT_TRUE(client.SocketError == EPIPE || client.SocketError == ECONNRESET) << client.SocketError;
}

TEST(TTCPClient, ANewConnectClosesTheOldSocket) {
    TcpListenerPeer first, second;
    TTCPClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", first.Port()));
    ASSERT_TRUE(first.Accept(2000));
    // Connecting while already connected closes the first socket, which the first listener sees as
    // the end of the stream.
    ASSERT_TRUE(client.Connect("127.0.0.1", second.Port()));
    EXPECT_EQ(first.Receive(1, 2000), "");
    ASSERT_TRUE(second.Accept(2000));
    ASSERT_TRUE(client.Send("x", 1));
    EXPECT_EQ(second.Receive(1, 2000), "x");
}

TEST(TTCPClient, CallsWithoutASocket) {
    TTCPClient client;
    char buffer[4];
    EXPECT_FALSE(client.Send("x", 1));
    EXPECT_EQ(client.Error, 1);
    EXPECT_FALSE(client.Recv(buffer, 4));
    EXPECT_EQ(client.Error, 1);
    // Without a socket, Available sets Error -1 while Send and Recv set 1. Select fails and leaves
    // a nonzero SocketError.
    EXPECT_EQ(client.Available(), 0u);
    EXPECT_EQ(client.Error, -1);
    EXPECT_FALSE(client.Select(true, false, false, 10));
    EXPECT_NE(client.SocketError, 0);
    EXPECT_TRUE(client.Close());

    TcpListenerPeer listener;
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port()));
    // A zero-length send is refused with Error 2 even on a live connection.
    EXPECT_FALSE(client.Send("", 0));
    EXPECT_EQ(client.Error, 2);
}
