/*
 * Exercises MTCPServer and the sockets it accepts over loopback, with TTCPClient as the peer.
 * Listen binds and listens; Accept does not block and returns nullptr when no client waits, so
 * every test retries it in a loop. The accepted MSocket's Send, Recv, Select and Available set
 * LastResult, LastCount and LastError after each call; only complete transfers add to BytesSent
 * and BytesReceived. LastResult 0 is success, 1 no socket or already listening, 2 an empty address
 * lookup or a zero length, 3 a failed or short transfer and 5 a failed bind. Errors use the
 * Winsock numbers that SocketErrorFromErrno maps errno to.
 */
#include "devices/transport/tcp_server.h"

#include "devices/transport/sockets_tcp_client.h"
#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives the port the system chose after a Listen on port 0, converted from network byte order.
std::uint16_t PortOf(const MSocket& socket) {
    return ntohs(socket.LocalAddress().sin_port);
}

// Waits as the connection threads do (Select, then Available) until count bytes are waiting.
bool WaitForBytes(MSocket& socket, std::uint32_t count) {
    // Up to 500 rounds of a 10 ms Select, about five seconds in all.
    for (int i = 0; i < 500; ++i) {
        if (socket.Available() >= count)
            return true;
        socket.Select(true, false, false, 10);
    }
    return false;
}

// The listening server and one client connected to it, accepted.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server.Listen("127.0.0.1", 0)) << Server.LastResult() << " " << Server.ErrorText();
        ASSERT_TRUE(Client.Connect("127.0.0.1", PortOf(Server)));
        // Accept does not block, so it is retried until the connection shows up.
        for (int i = 0; i < 50 && !Accepted; ++i)
            Accepted = Server.Accept();
        ASSERT_TRUE(Accepted);
    }

    MTCPServer Server;
    TTCPClient Client;
    // Owned here; it stays null until Accept returns a socket.
    std::unique_ptr<MSocket> Accepted;
};

} // namespace

TEST(MTCPServer, ListensAndAcceptsClients) {
    MTCPServer server;
    EXPECT_EQ(server.LastResult(), 0);
    EXPECT_FALSE(server.IsOpen());
    ASSERT_TRUE(server.Listen("127.0.0.1", 0));
    EXPECT_TRUE(server.IsOpen());
    const std::uint16_t port = PortOf(server);
    ASSERT_NE(port, 0);
    // LocalAddressText has the form "address:port".
    EXPECT_EQ(server.LocalAddressText(), "127.0.0.1:" + std::to_string(port));

    TTCPClient a, b;
    ASSERT_TRUE(a.Connect("127.0.0.1", port));
    // "localhost" reaches the same loopback listener.
    ASSERT_TRUE(b.Connect("localhost", port));
    std::vector<std::unique_ptr<MSocket>> accepted;
    for (int i = 0; i < 100 && accepted.size() < 2; ++i)
        if (auto socket = server.Accept())
            accepted.push_back(std::move(socket));
    ASSERT_EQ(accepted.size(), 2u);
    // Accept order is not fixed, so both lists are sorted before they are compared.
    std::vector<std::string> peers = {accepted[0]->PeerAddressText(), accepted[1]->PeerAddressText()};
    std::sort(peers.begin(), peers.end());
    std::vector<std::string> expected = {"127.0.0.1:" + std::to_string(ntohs(a.LocalAddress.sin_port)),
                                         "127.0.0.1:" + std::to_string(ntohs(b.LocalAddress.sin_port))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(peers, expected);
    EXPECT_TRUE(accepted[0]->IsOpen());
}

TEST(MTCPServer, AcceptWithNobodyWaiting) {
    MTCPServer server;
    ASSERT_TRUE(server.Listen("0.0.0.0", 0));
    EXPECT_EQ(server.LocalAddressText().substr(0, 8), "0.0.0.0:");
    EXPECT_EQ(server.Accept(), nullptr);
    // When no client is waiting, Accept returns nullptr without any error.
    EXPECT_EQ(server.LastResult(), 0);
    EXPECT_EQ(server.LastError(), 0);
}

TEST(MTCPServer, APortAnotherProgramHolds) {
    TcpListenerPeer other;
    for (const char* address : {"127.0.0.1", "0.0.0.0"}) {
        MTCPServer server;
        EXPECT_FALSE(server.Listen(address, other.Port())) << address;
        // A bind on a port held elsewhere gives result 5 and WsaAddressInUse, which is 10048 in
        // the text table below.
        EXPECT_EQ(server.LastResult(), 5);
        EXPECT_EQ(server.LastError(), WsaAddressInUse);
        EXPECT_EQ(server.ErrorText(), "Адрес или порт уже используется в системе");
        EXPECT_EQ(server.Handle(), -1);
        EXPECT_FALSE(server.IsOpen());
    }
}

TEST(MTCPServer, APortJustLeftCanBeTakenAgain) {
    std::uint16_t port = 0;
    {
        MTCPServer first;
        ASSERT_TRUE(first.Listen("127.0.0.1", 0));
        port = PortOf(first);
        TTCPClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", port));
        std::unique_ptr<MSocket> accepted;
        for (int i = 0; i < 50 && !accepted; ++i)
            accepted = first.Accept();
        ASSERT_TRUE(accepted);
        // Listen on the same port must still succeed even though the closed server-side connection
        // lingers.
        accepted->Close(); // the server closes first: its side lingers in TIME_WAIT
    }
    MTCPServer again;
    EXPECT_TRUE(again.Listen("127.0.0.1", port)) << again.ErrorText();
}

TEST(MTCPServer, ListenRefusals) {
    MTCPServer server;
    // An empty address is refused before any lookup, with result 1.
    EXPECT_FALSE(server.Listen("", 0));
    EXPECT_EQ(server.LastResult(), 1);

    EXPECT_FALSE(server.Listen("no-such-host.invalid", 0));
    EXPECT_EQ(server.LastResult(), 2);
    // A failed host lookup gives result 2 with an error in the 11001..11004 range.
    EXPECT_GE(server.LastError(), 11001);
    EXPECT_LE(server.LastError(), 11004);
    EXPECT_EQ(server.Handle(), -1);

    // An address that is not ours: bind fails.
    EXPECT_FALSE(server.Listen("203.0.113.77", 0));
    EXPECT_EQ(server.LastResult(), 5);
    EXPECT_EQ(server.LastError(), 10049);

    // A second Listen leaves the first socket listening.
    ASSERT_TRUE(server.Listen("127.0.0.1", 0));
    const int handle = server.Handle();
    const std::uint16_t port = PortOf(server);
    // A second Listen on a listening server gives result 1, keeps the handle and keeps accepting.
    EXPECT_FALSE(server.Listen("127.0.0.1", 0));
    EXPECT_EQ(server.LastResult(), 1);
    EXPECT_EQ(server.Handle(), handle);
    EXPECT_TRUE(server.IsOpen());
    TTCPClient client;
    EXPECT_TRUE(client.Connect("127.0.0.1", port));
    std::unique_ptr<MSocket> accepted;
    for (int i = 0; i < 50 && !accepted; ++i)
        accepted = server.Accept();
    EXPECT_TRUE(accepted);

    // Close succeeds again on a closed server; Accept then returns nullptr with result 1.
    EXPECT_TRUE(server.Close());
    EXPECT_EQ(server.LastResult(), 0);
    EXPECT_FALSE(server.IsOpen());
    EXPECT_TRUE(server.Close());
    EXPECT_EQ(server.Accept(), nullptr);
    EXPECT_EQ(server.LastResult(), 1);
}

TEST_F(ConnectionTest, ExchangeAndCounters) {
    ASSERT_TRUE(Client.Send("hello", 5));
    // Recv does not block, so the test first waits until all five bytes are available.
    ASSERT_TRUE(WaitForBytes(*Accepted, 5));
    EXPECT_EQ(Accepted->Available(), 5u);
    char buffer[16] = {};
    ASSERT_TRUE(Accepted->Recv(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(Accepted->BytesReceived(), 5);
    EXPECT_EQ(Accepted->LastCount(), 5);
    EXPECT_EQ(Accepted->LastResult(), 0);

    ASSERT_TRUE(Accepted->Send("answer", 6));
    EXPECT_EQ(Accepted->BytesSent(), 6);
    EXPECT_EQ(Accepted->LastCount(), 6);
    // The first Select waits up to 2000 ms for the reply to start; the loop below waits for all
    // six bytes.
    ASSERT_TRUE(Client.Select(true, false, false, 2000));
    char reply[6];
    for (int i = 0; i < 500 && Client.Available() < 6; ++i)
        Client.Select(true, false, false, 10);
    ASSERT_TRUE(Client.Recv(reply, 6));
    EXPECT_EQ(std::string(reply, 6), "answer");

    // Select for writing answers at once; for reading only when something came.
    EXPECT_TRUE(Accepted->Select(false, true, false, 1));
    // Nothing was sent to the accepted side, so the read Select times out; a timeout leaves
    // LastError at 0.
    EXPECT_FALSE(Accepted->Select(true, false, false, 1));
    EXPECT_EQ(Accepted->LastError(), 0);
}

TEST_F(ConnectionTest, ShortAndEmptyTransfers) {
    char buffer[16];
    // Nothing asked.
    EXPECT_FALSE(Accepted->Send("x", 0));
    // A zero length gives result 2 for both Send and Recv, and no counter moves.
    EXPECT_EQ(Accepted->LastResult(), 2);
    EXPECT_EQ(Accepted->BytesSent(), 0);
    EXPECT_FALSE(Accepted->Recv(buffer, 0));
    EXPECT_EQ(Accepted->LastResult(), 2);

    // Nothing waiting: the receive does not block.
    EXPECT_FALSE(Accepted->Recv(buffer, 4));
    EXPECT_EQ(Accepted->LastResult(), 3);
    // LastCount is -1 when the system receive itself failed.
    EXPECT_EQ(Accepted->LastCount(), -1);
    EXPECT_EQ(Accepted->LastError(), WsaWouldBlock);

    // Fewer bytes than asked: false, the bytes are in the buffer, the counter unchanged.
    ASSERT_TRUE(Client.Send("abc", 3));
    ASSERT_TRUE(WaitForBytes(*Accepted, 3));
    std::memset(buffer, 0, sizeof buffer);
    // Ten bytes were asked and three came, so Recv gives result 3 with LastCount 3, and
    // BytesReceived stays 0.
    EXPECT_FALSE(Accepted->Recv(buffer, 10));
    EXPECT_EQ(Accepted->LastResult(), 3);
    EXPECT_EQ(Accepted->LastCount(), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(Accepted->BytesReceived(), 0);
}

TEST_F(ConnectionTest, AClientThatCloses) {
    Client.Close();
    // The end of the stream makes the socket readable; the receive moves nothing and is no socket error.
    ASSERT_TRUE(Accepted->Select(true, false, false, 2000));
    char buffer[4];
    EXPECT_FALSE(Accepted->Recv(buffer, 4));
    EXPECT_EQ(Accepted->LastResult(), 3);
    // LastCount 0 is the end of the stream.
    EXPECT_EQ(Accepted->LastCount(), 0);
    EXPECT_EQ(Accepted->LastError(), 0);

    // Writing to the gone client fails sooner or later, without a signal that would end the program.
    bool failed = false;
    // The first sends may succeed into the socket buffers before the reset arrives, so up to 100
    // tries are made with 10 ms waits between them.
    for (int i = 0; i < 100 && !failed; ++i) {
        failed = !Accepted->Send("data", 4);
        if (!failed)
            Accepted->Select(true, false, false, 10);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(Accepted->LastResult(), 3);
    // The failure is either a reset (10054) or a closing connection (10058), depending on timing.
    EXPECT_TRUE(Accepted->LastError() == WsaConnectionReset || Accepted->LastError() == 10058)
        << Accepted->LastError();
    EXPECT_FALSE(Accepted->ErrorText().empty());
}

TEST_F(ConnectionTest, ALargeSendWaitsForRoom) {
    // 8 MiB exceeds the socket buffers, so Send must wait while the reader thread drains the
    // client side.
    const std::string data(8 * 1024 * 1024, 'd');
    std::string received;
    std::thread reader([&] {
        char chunk[65536];
        while (received.size() < data.size()) {
            // The reader stops after 5 s without data, when a readable socket has nothing
            // available (closed), or when Recv fails.
            if (!Client.Select(true, false, false, 5000))
                break;
            const std::uint32_t waiting = Client.Available();
            if (waiting == 0)
                break; // closed
            const int n = static_cast<int>(std::min<std::uint32_t>(waiting, sizeof chunk));
            if (!Client.Recv(chunk, n))
                break;
            received.append(chunk, static_cast<std::size_t>(n));
        }
    });
    // Send returns only after the whole buffer is out, with LastCount equal to the full length.
    EXPECT_TRUE(Accepted->Send(data.data(), static_cast<int>(data.size())));
    EXPECT_EQ(Accepted->LastCount(), static_cast<int>(data.size()));
    reader.join();
    EXPECT_EQ(received.size(), data.size());
    EXPECT_EQ(Accepted->BytesSent(), static_cast<int>(data.size()));
}

TEST_F(ConnectionTest, ASendNobodyReadsGivesUp) {
    // Nobody reads 64 MiB, so Send gives up once no room appears within SendTimeout.
    Accepted->SendTimeout = 200;
    const std::string data(64 * 1024 * 1024, 'd');
    EXPECT_FALSE(Accepted->Send(data.data(), static_cast<int>(data.size())));
    EXPECT_EQ(Accepted->LastResult(), 3);
    EXPECT_GT(Accepted->LastCount(), 0);
    // Part of the data went out: LastCount lies strictly between 0 and the size, yet BytesSent
    // stays 0 because the transfer was not complete.
    EXPECT_LT(Accepted->LastCount(), static_cast<int>(data.size()));
    EXPECT_EQ(Accepted->LastError(), WsaWouldBlock);
    EXPECT_EQ(Accepted->BytesSent(), 0);
}

TEST_F(ConnectionTest, CloseIsHarmlessTwice) {
    EXPECT_TRUE(Accepted->Close());
    EXPECT_EQ(Accepted->LastResult(), 0);
    EXPECT_FALSE(Accepted->IsOpen());
    // A closed socket reports handle -1.
    EXPECT_EQ(Accepted->Handle(), -1);
    EXPECT_TRUE(Accepted->Close());
    // The client sees the end.
    ASSERT_TRUE(Client.Select(true, false, false, 2000));
    char buffer[1];
    EXPECT_FALSE(Client.Recv(buffer, 1));
    // On TTCPClient LastCount is a field; 0 means the server closed its end.
    EXPECT_EQ(Client.LastCount, 0);

    // Without a socket every operation says so.
    EXPECT_FALSE(Accepted->Send("x", 1));
    EXPECT_EQ(Accepted->LastResult(), 1);
    EXPECT_FALSE(Accepted->Recv(buffer, 1));
    EXPECT_EQ(Accepted->LastResult(), 1);
    // Available returns 0 on a closed socket and also sets result 1.
    EXPECT_EQ(Accepted->Available(), 0u);
    EXPECT_EQ(Accepted->LastResult(), 1);
    EXPECT_FALSE(Accepted->Select(true, true, true, 1));
    EXPECT_EQ(Accepted->LastResult(), 1);
}

TEST(MSocket, WithoutAHandle) {
    MSocket socket;
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(socket.Close());
    EXPECT_EQ(socket.LastResult(), 0);
    EXPECT_EQ(socket.PeerAddressText(), "0.0.0.0:0");
    EXPECT_EQ(socket.ErrorText(), "");
}

TEST(MSocket, ErrorTexts) {
    struct Case {
        std::int32_t Error;
        const char* Text;
    };
    const Case cases[] = {
        {0, ""},
        {10035, "Неблокирующая операция выполняется"},
        {10038, "Неверный идентификатор сокета"},
        {10048, "Адрес или порт уже используется в системе"},
        {10050, "Сеть умерла"},
        {10051, "Сеть недоступна"},
        {10053, "Соединение закрыто из-за ошибки"},
        {10054, "Соединение закрыто удаленной стороной"},
        {10055, "Сетевой буфер переполнен"},
        {10058, "Обмен невозможен - соединение закрывается"},
        {10060, "Таймаут подключения"},
        {10061, "Удаленный узел отклонил соединение"},
        {10064, "Удаленный узел не существует"},
        {11001, "Имя узла не найдено"},
        {11004, "Не удается получить IP адрес по имени узла"},
        {10013, "Код ошибки: 10013"},
        {-5, "Код ошибки: -5"},
    };
    // Known codes map to fixed texts; any other code, such as 10013 or -5, becomes "Код ошибки:
    // N".
    for (const Case& c : cases)
        EXPECT_EQ(SocketErrorText(c.Error), c.Text) << c.Error;

    // Known errno values map to Winsock numbers, and an unmapped one such as ENOENT passes through
    // unchanged.
    EXPECT_EQ(SocketErrorFromErrno(EADDRINUSE), 10048);
    EXPECT_EQ(SocketErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(SocketErrorFromErrno(EAGAIN), 10035);
    EXPECT_EQ(SocketErrorFromErrno(EACCES), 10013);
    EXPECT_EQ(SocketErrorFromErrno(ENOENT), ENOENT);
}

TEST(MTCPServer, AnAcceptLoopSeesItsStopRequest) {
    MTCPServer server;
    ASSERT_TRUE(server.Listen("127.0.0.1", 0));
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    // Accept does not block, so the loop checks stop between calls; each accepted socket is
    // counted and then dropped at once.
    std::thread listener([&] {
        while (!stop)
            if (auto socket = server.Accept())
                ++accepted;
    });
    std::vector<std::unique_ptr<TTCPClient>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<TTCPClient>());
        ASSERT_TRUE(clients.back()->Connect("127.0.0.1", PortOf(server)));
    }
    // Waits up to about five seconds for all five clients before asking the loop to stop.
    for (int i = 0; i < 500 && accepted < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    listener.join();
    EXPECT_EQ(accepted.load(), 5);
}
