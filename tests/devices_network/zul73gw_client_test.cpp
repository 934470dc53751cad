// The gateway's text commands over TCP: against the simulated gateway, and against a scripted peer for the
// replies the simulator does not make.
#include "devices/lines/zul73gw_client.h"
#include "devices/lines/zul73gw_client_reply.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// A peer that greets (or not), then answers each command line with the next reply.
class ScriptedTextPeer {
public:
    // The script runs on its own thread. It accepts within 5 s and greets unless the greeting is
    // empty. For each reply it reads one command line byte by byte up to its '\n' and answers it.
    // A receive that comes back empty after 3 s ends the script early.
    ScriptedTextPeer(std::string greeting, std::vector<std::string> replies) {
        Thread = std::thread([this, greeting = std::move(greeting), replies = std::move(replies)] {
            if (!Peer.Accept(5000))
                return;
            if (!greeting.empty())
                Peer.Send(greeting);
            for (const std::string& reply : replies) {
                std::string line;
                while (line.empty() || line.back() != '\n') {
                    const std::string got = Peer.Receive(1, 3000);
                    if (got.empty())
                        return;
                    line += got;
                }
                Received += line;
                Peer.Send(reply);
            }
            Received += Peer.Receive(64, 5000); // until the client closes
        });
    }
    // Joining here keeps the thread from outliving Peer and Received.
    ~ScriptedTextPeer() { Join(); }
    // Received is read only after the join, once the thread no longer writes it. Later calls
    // return the same text.
    std::string Join() {
        if (Thread.joinable())
            Thread.join();
        return Received;
    }

    TcpListenerPeer Peer;
    std::thread Thread;
    std::string Received;
};

} // namespace

TEST(GatewayReplies, CodeTextAndNumber) {
    // The whole code must stand at the start, so a two-digit or empty reply does not match.
    EXPECT_TRUE(Z73ReplyIs("200 5001\r\n", "200"));
    EXPECT_FALSE(Z73ReplyIs("20", "200"));
    EXPECT_FALSE(Z73ReplyIs("", "200"));
    // The text is what follows the code and its space. Without a space it is empty, and the
    // optional limit cuts it, here 40 letters to 31.
    EXPECT_EQ(Z73ReplyText("200 1 2 3\r\n"), "1 2 3\r\n");
    EXPECT_EQ(Z73ReplyText("200"), "");
    EXPECT_EQ(Z73ReplyText("200 " + std::string(40, 'a'), 31), std::string(31, 'a'));
    EXPECT_EQ(Z73ReplyNumber("241 57\r\n"), 57);
    EXPECT_EQ(Z73ReplyNumber("500 -3"), -3);
    // A missing number reads as 0, and an overflowing one clamps to the int maximum 2147483647.
    EXPECT_EQ(Z73ReplyNumber("200 x"), 0);
    EXPECT_EQ(Z73ReplyNumber("200 99999999999"), 2147483647);
}

TEST(GatewayTextCommands, AgainstTheSimulatedGateway) {
    NetSimOptions options;
    options.Link = SimLink::Gateway;
    options.GatewayLines = 2;
    NetDeviceSimulator sim(options);
    sim.ChangeNet([](SimNetState& n) {
        n.Gateway.Sdp = "10 20 30";
        n.Gateway.VoiceStates[1] = {242, 15};
    });
    Z73Client client("127.0.0.1", sim.TextPort());
    ASSERT_TRUE(client.IsConnected());
    int port = 0;
    ASSERT_TRUE(client.GetLinePort(1, port));
    EXPECT_EQ(port, sim.UdpPort(1));
    ASSERT_TRUE(client.GetLinePort(5, port)); // the exchange worked; no port for that line
    EXPECT_EQ(port, 0);
    std::string text;
    ASSERT_TRUE(client.GetSdp(text));
    EXPECT_EQ(text, "10 20 30\r\n");
    text = "1 2 3";
    // SetSdp appends CRLF to the text it sends, while the simulator stores it without.
    ASSERT_TRUE(client.SetSdp(text));
    EXPECT_EQ(text, "1 2 3\r\n");
    EXPECT_EQ(sim.NetSnapshot().Gateway.Sdp, "1 2 3");
    ASSERT_TRUE(client.GetVersion(text));
    EXPECT_EQ(text, "ZUL73GW 1.0\r\n");
    int state = -1, level = -1;
    ASSERT_TRUE(client.GetVoiceState(1, state, level));
    EXPECT_EQ(state, 2);
    EXPECT_EQ(level, 15);
    ASSERT_TRUE(client.SetVoiceDirection(1, true));
    EXPECT_TRUE(sim.NetSnapshot().Gateway.Transmit.at(1));
    ASSERT_TRUE(client.SetVoiceDirection(1, false));
    EXPECT_FALSE(sim.NetSnapshot().Gateway.Transmit.at(1));
    EXPECT_FALSE(client.SetVoiceDirection(7, false)); // 501

    // A text that would end the command early is refused without sending.
    text = "1 2 3\r\ngetver";
    // The embedded CRLF would make the gateway read getver as a second command.
    EXPECT_FALSE(client.SetSdp(text));
    EXPECT_EQ(sim.NetSnapshot().Gateway.Sdp, "1 2 3");
    ASSERT_TRUE(client.GetSdp(text)); // the link is still in step
    EXPECT_EQ(text, "1 2 3\r\n");
}

TEST(GatewayTextCommands, VoiceStatesByCode) {
    // Reply codes map to states: 241 gives 1, 500 gives 3 and 240 gives 0. The last has no number,
    // so its level is 0.
    ScriptedTextPeer peer("220 hello\r\n", {"241 57\r\n", "500 42\r\n", "240\r\n"});
    {
        Z73Client client("127.0.0.1", peer.Peer.Port());
        ASSERT_TRUE(client.IsConnected());
        int state = -1, level = -1;
        ASSERT_TRUE(client.GetVoiceState(0, state, level));
        EXPECT_EQ(state, 1);
        EXPECT_EQ(level, 57);
        ASSERT_TRUE(client.GetVoiceState(0, state, level));
        EXPECT_EQ(state, 3);
        EXPECT_EQ(level, 42);
        ASSERT_TRUE(client.GetVoiceState(2, state, level));
        EXPECT_EQ(state, 0);
        EXPECT_EQ(level, 0);
    }
    EXPECT_EQ(peer.Join(), "getad 1\r\ngetad 1\r\ngetad 3\r\nquit\r\n");
}

TEST(GatewayTextCommands, WithoutGreetingNothingIsSent) {
    ScriptedTextPeer peer("", {});
    {
        // Deferred skips connecting in the constructor, and the 50 ms ReplyWaitMs bounds the wait
        // for a greeting that never comes.
        Z73Client client("127.0.0.1", peer.Peer.Port(), Z73Client::Deferred);
        client.ReplyWaitMs = 50;
        EXPECT_FALSE(client.Connect());
        EXPECT_FALSE(client.IsConnected());
        int port = -1, state = -1, level = -1;
        std::string text;
        EXPECT_FALSE(client.GetLinePort(0, port));
        // The failed calls still set their outputs: port 0, state 3 and level 0.
        EXPECT_EQ(port, 0);
        EXPECT_FALSE(client.GetSdp(text));
        EXPECT_FALSE(client.GetVoiceState(0, state, level));
        EXPECT_EQ(state, 3);
        EXPECT_EQ(level, 0);
    }
    // Only the farewell: the TCP connection stood.
    EXPECT_EQ(peer.Join(), "quit\r\n");
}

TEST(GatewayTextCommands, AnOverlongReplyStaysInsideTheBuffer) {
    // Four hundred digits overflow client.Reply, so the stored reply is cut short.
    const std::string longReply = "200 " + std::string(400, '7') + "\r\n";
    ScriptedTextPeer peer("220 hello\r\n", {longReply});
    Z73Client client("127.0.0.1", peer.Peer.Port());
    ASSERT_TRUE(client.IsConnected());
    std::string text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(client.GetVersion(text));
    // The stored reply fills Reply but one byte. GetVersion's text is that minus the four
    // characters of "200 ".
    EXPECT_EQ(client.ReplyText().size(), client.Reply.size() - 1);
    EXPECT_EQ(text, std::string(client.Reply.size() - 1 - 4, '7'));
}

TEST(GatewayTextCommands, DeferredConnectAndARefusedOne) {
    // Nothing listens on this port, so the connection made at construction fails.
    Z73Client refused("127.0.0.1", UnusedTcpPort(), 500);
    EXPECT_FALSE(refused.IsConnected());
    EXPECT_FALSE(refused.Tcp.Connected);

    NetSimOptions options;
    options.Link = SimLink::Gateway;
    NetDeviceSimulator sim(options);
    Z73Client client("127.0.0.1", sim.TextPort(), Z73Client::Deferred);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_LT(client.Tcp.Socket, 0); // no I/O yet
    int port = 0;
    // Before Connect, the command fails.
    EXPECT_FALSE(client.GetLinePort(0, port));
    ASSERT_TRUE(client.Connect(1000));
    ASSERT_TRUE(client.GetLinePort(0, port));
    EXPECT_EQ(port, sim.UdpPort(0));
}

// A reply line that comes in two pieces is read whole: neither the first piece nor, for the next command,
// the rest of it passes for a reply.
TEST(GatewayTextCommands, AReplyInPiecesIsReadToItsLineEnd) {
    TcpListenerPeer peer;
    std::thread gateway([&] {
        if (!peer.Accept(5000) || !peer.Send("220 hello\r\n"))
            return;
        // Each reply goes out as "200 " and, 50 ms later, the port with its CRLF.
        for (const char* port : {"45123", "45124"}) {
            std::string line;
            while (line.empty() || line.back() != '\n') {
                const std::string got = peer.Receive(1, 3000);
                if (got.empty())
                    return;
                line += got;
            }
            peer.Send("200 ");
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the rest in a segment of its own
            peer.Send(std::string(port) + "\r\n");
        }
        peer.Receive(64, 5000); // until the client closes
    });
    {
        Z73Client client("127.0.0.1", peer.Port());
        ASSERT_TRUE(client.IsConnected());
        int port = 0;
        EXPECT_TRUE(client.GetLinePort(2, port));
        EXPECT_EQ(port, 45123);
        // 45124 for the second line shows that the first reply's tail was not taken for this one.
        EXPECT_TRUE(client.GetLinePort(3, port));
        EXPECT_EQ(port, 45124);
    }
    gateway.join();
}
