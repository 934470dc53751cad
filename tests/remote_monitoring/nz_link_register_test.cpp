// Connecting, registering and fetching the tree, and the ways a registration fails.
#include "tests/remote_monitoring/hex_bytes.h"
#include "tests/remote_monitoring/nz_link_fixture.h"

namespace {

SConfigA1 Item1(std::uint16_t a1, const char* name) {
    SConfigA1 r;
    r.A1 = a1;
    r.Name = name;
    return r;
}

SConfigA4 Item4(std::uint16_t a3, std::uint16_t a4) {
    SConfigA4 r;
    r.A1 = 2;
    r.A2 = 1;
    r.A3 = a3;
    r.A4 = a4;
    r.DType = 24;
    r.Subsystem = 5;
    r.Name = "Лифт";
    return r;
}

} // namespace

TEST_F(NzLinkTest, RegistersSetsUpAndFetchesTheTreeInOrder) {
    SConfigA2 a2;
    a2.A1 = 2;
    a2.A2 = 1;
    a2.Name = "Диспетчерская";
    SConfigA3 a3;
    a3.A1 = 2;
    a3.A2 = 1;
    a3.A3 = 20;
    Server.SetTree({Item1(9, "Район 9"), Item1(2, "Район 2")}, {a2}, {a3},
                   {Item4(1, 10), Item4(1, 9), Item4(2, 3)});
    Server.SetServerTime(45000.5);
    StartLink();
    ASSERT_TRUE(WaitRegistered());
    EXPECT_EQ(Link->ClientId(), 7);
    EXPECT_TRUE(Link->TreeReceived());

    // Exactly one register record, carrying the setup's login and password.
    const auto registers = Server.RegisterRecords();
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers[0].Byte1, 2);
    EXPECT_EQ(registers[0].Login, "LIFT");
    EXPECT_EQ(registers[0].Password, "Секрет-17");
    EXPECT_EQ(registers[0].Byte62, 7);
    EXPECT_EQ(registers[0].Byte63, 14);
    // The client setup and the 8 bytes of the client address 0.0.0.0.
    ASSERT_EQ(Server.ClientSetups().size(), 1u);
    EXPECT_EQ(ToHex(Server.ClientSetups()[0]), "0C 01 01 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Server.Queries(), (std::vector<std::uint8_t>{3, 4, 5, 33}));

    const auto a1List = Link->TagTree().A1.Snapshot();
    ASSERT_EQ(a1List.size(), 2u);
    EXPECT_EQ(a1List[0].Name, "Район 2"); // sorted
    EXPECT_EQ(Link->TagTree().A2.Snapshot().at(0).Name, "Диспетчерская");
    const auto a4List = Link->TagTree().A4.Snapshot();
    ASSERT_EQ(a4List.size(), 3u);
    EXPECT_EQ(a4List[0].Address().Text(), "2.1.1.9");
    EXPECT_EQ(a4List[1].Address().Text(), "2.1.1.10");

    EXPECT_TRUE(LogHas("INFO\tNorvek thread started\tReqConfig=Yes"));
    EXPECT_TRUE(LogHas("INFO\tConnect to Norvek OK\tHOST=127.0.0.1"));
    EXPECT_TRUE(LogHas("INFO\tRegister in Norvek server OK\tID=7 TIMEDIFF="));
    // The counts match the tree the server was given: 2, 1, 1 and 3 entries.
    EXPECT_TRUE(LogHas("INFO\tTag tree received\tA1=2 A2=1 A3=1 A4=3"));
    // Destroying the link disconnects and ends its thread, both logged, and the password appears
    // nowhere in the log.
    Link.reset();
    EXPECT_TRUE(LogHas("INFO\tDisconnect from Norvek server\t"));
    EXPECT_TRUE(LogHas("INFO\tNorvek thread stoped\t"));
    EXPECT_FALSE(LogHas("Секрет"));
}

TEST_F(NzLinkTest, WithoutTreeRequestNoQueriesGoAndClientIdZeroIsValid) {
    // A client id of 0 still counts as a registration. Without the tree request no query is sent
    // and TreeReceived stays false.
    Server.SetClientId(0);
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    EXPECT_EQ(Link->ClientId(), 0);
    EXPECT_TRUE(Link->Registered());
    EXPECT_FALSE(Link->TreeReceived());
    EXPECT_TRUE(Server.Queries().empty());
    EXPECT_TRUE(LogHas("ReqConfig=No"));
}

// A refused registration is logged without the password and tried again only after TestConnect.
TEST_F(NzLinkTest, RefusedRegistrationWaitsTestConnectBeforeTheNextAttempt) {
    FreezeClock();
    // A negative id refuses the registration. On the frozen clock, 50 passes and then 59999 ms
    // bring no second attempt; one more millisecond, 60000 in all, brings it.
    Server.SetClientId(-5);
    StartLink();
    ASSERT_TRUE(WaitLog("ERROR\tRegistering in Norvek server\tLOGIN=LIFT"));
    EXPECT_FALSE(LogHas("Секрет"));
    EXPECT_FALSE(LogHas("PASS"));
    ASSERT_TRUE(WaitPasses(50));
    EXPECT_EQ(Server.Registrations(), 1);
    EXPECT_FALSE(Link->Registered());

    Server.SetClientId(3);
    AdvanceTestClock(59999);
    ASSERT_TRUE(WaitPasses(50));
    EXPECT_EQ(Server.Registrations(), 1);
    AdvanceTestClock(1);
    ASSERT_TRUE(WaitRegistered());
    EXPECT_EQ(Link->ClientId(), 3);
    EXPECT_EQ(Server.Registrations(), 2);
}

TEST_F(NzLinkTest, RegistrationFailuresAreLoggedAndTheConnectionClosed) {
    struct Row {
        const char* Name;
        MonitoringServer::Misbehaviour Misbehaviour;
        const char* Logged;
    };
    const Row rows[] = {
        {"silent", MonitoringServer::Misbehaviour::SilentToRegister,
         "ERROR\tNorvek server not responding\tTIME=60 msec"},
        {"short answer", MonitoringServer::Misbehaviour::ShortRegisterReply,
         "ERROR\tNorvek server not responding\tTIME=60 msec"},
        {"no setup acknowledge", MonitoringServer::Misbehaviour::NoSetupAcknowledge,
         "ERROR\tNorvek server not responding\tERR=1 msec"},
        {"no tree acknowledge", MonitoringServer::Misbehaviour::NoQueryAcknowledge,
         "ERROR\tNorvek server not responding\tERR=2 msec"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The log is emptied for each row so WaitLog cannot match a line left by the previous one.
        Folder.Write("Norvek.log", "");
        // Each wait lasts TimeOut 60 ms. The silent and short replies log that TIME, while the
        // missing setup and tree acknowledges log ERR 1 and 2.
        Setup.TimeOut = 60;
        Server.SetMisbehaviour(row.Misbehaviour);
        const int connections = Server.Connections();
        StartLink();
        ASSERT_TRUE(WaitLog(row.Logged));
        // After each failure the link closes its socket: one connection per row and no counted
        // registration.
        ASSERT_TRUE(MonitoringServer::WaitFor([&] { return !Server.ClientConnected(); }));
        EXPECT_FALSE(Link->Registered());
        EXPECT_EQ(Link->Registrations(), 0u);
        EXPECT_EQ(Server.Connections(), connections + 1);
        // The link is destroyed before the next row, so each row starts a fresh one.
        Link.reset();
    }
}

TEST_F(NzLinkTest, NoServerIsSilentAndRetriedEveryPass) {
    // With nothing listening, the failed connects are retried every pass and log no ERROR.
    Server.StopListening();
    StartLink();
    ASSERT_TRUE(WaitPasses(20));
    EXPECT_FALSE(Link->Registered());
    EXPECT_FALSE(LogHas("ERROR"));
    Server.StartListening();
    ASSERT_TRUE(WaitRegistered());
}

TEST_F(NzLinkTest, StopAskedForDuringARegistrationEndsTheThread) {
    // The 600000 ms TimeOut keeps the link waiting for the register reply. Terminate ends it
    // during that wait, with no not-responding error and the stop logged.
    Setup.TimeOut = 600000;
    Server.SetMisbehaviour(MonitoringServer::Misbehaviour::SilentToRegister);
    StartLink();
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.Registrations() == 1; }));
    Link->Terminate();
    Link->WaitFor();
    EXPECT_TRUE(Link->Finished());
    EXPECT_FALSE(LogHas("not responding"));
    EXPECT_TRUE(LogHas("INFO\tNorvek thread stoped\t"));
}
