// The registered link: channel states, keep-alives, what the server sends, statistics, a server that
// drops and comes back, and sends that the socket takes only in part.
#include "core/record/point_list.h"
#include "core/files/serial_log.h"
#include "core/settings/settings.h"
#include "remote/monitoring/nz_control_commands.h"
#include "remote/monitoring/nz_link.h"
#include "tests/remote_monitoring/hex_bytes.h"
#include "tests/remote_monitoring/nz_link_fixture.h"

#include <cmath>
#include <map>

// The server's client id 7 is stamped on each state. Time, address and value arrive as the
// fixture's State built them.
TEST_F(NzLinkTest, ChannelStatesGoOutStampedWithTheClientId) {
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    EXPECT_TRUE(Link->SendChannelState(State(3, 4, 1)));
    SChannelState noAddress = State(0, 4, 2); // sent, but not kept for the resend
    EXPECT_TRUE(Link->SendChannelState(noAddress));
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.ChannelStates().size() == 2; }));
    const auto states = Server.ChannelStates();
    EXPECT_EQ(states[0].ClientId, 7);
    EXPECT_EQ(states[0].Address().Text(), "2.1.3.4");
    EXPECT_EQ(states[0].Time(), 45000.5);
    EXPECT_EQ(states[0].Value[0], 1);
    EXPECT_EQ(states[1].A3, 0);

    // The server drops the link; the next registration sends the kept states again with the new id.
    Server.SetClientId(9);
    Server.DropClient();
    ASSERT_TRUE(WaitLog("INFO\tDisconnect from Norvek server"));
    EXPECT_FALSE(Link->SendChannelState(State(3, 4, 5))); // held while disconnected
    EXPECT_FALSE(Link->SendChannelState(State(3, 6, 6)));
    Link->MillisecondsPerSecond = 1; // the next attempt after TestConnect (60 ms now)
    ASSERT_TRUE(WaitRegistered(2));
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.ChannelStates().size() == 4; }));
    const auto resent = Server.ChannelStates();
    std::map<std::string, SChannelState> byAddress;
    // Only the two kept addresses come again, keyed here by address because their order is not
    // checked. The state without an A3 sent earlier is not among them.
    for (std::size_t i = 2; i < resent.size(); ++i)
        byAddress[resent[i].Address().Text()] = resent[i];
    ASSERT_EQ(byAddress.size(), 2u);
    EXPECT_EQ(byAddress["2.1.3.4"].Value[0], 5); // the latest state only
    EXPECT_EQ(byAddress["2.1.3.4"].ClientId, 9);
    EXPECT_EQ(byAddress["2.1.3.6"].ClientId, 9);
    // Twenty more passes add no record: the kept states go once per registration, not on every
    // pass.
    ASSERT_TRUE(WaitPasses(20));
    EXPECT_EQ(Server.ChannelStates().size(), 4u);
    EXPECT_EQ(Server.Connections(), 2);
}

TEST_F(NzLinkTest, StatesReportedBeforeTheFirstRegistrationGoOutAfterIt) {
    Server.StopListening();
    StartLink(false);
    ASSERT_TRUE(WaitPasses(5));
    for (std::uint8_t v = 1; v <= 3; ++v)
        EXPECT_FALSE(Link->SendChannelState(State(8, 1, v)));
    EXPECT_FALSE(Link->SendChannelState(State(8, 2, 9)));
    Server.StartListening();
    ASSERT_TRUE(WaitRegistered());
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.ChannelStates().size() == 2; }));
    const auto states = Server.ChannelStates();
    EXPECT_EQ(states[0].Value[0], 3);
    EXPECT_EQ(states[1].Value[0], 9);
    for (const auto& s : states)
        EXPECT_EQ(s.ClientId, 7);
}

// While the server is silent a keep-alive goes once per TestConnect, not on every pass.
TEST_F(NzLinkTest, KeepAlivesGoOncePerTestConnectWhileTheServerIsSilent) {
    FreezeClock();
    Setup.TestConnect = 5;
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    ASSERT_TRUE(WaitPasses(20));
    EXPECT_EQ(Link->KeepAlivesSent(), 0u);

    // With TestConnect 5 the silence limit is 5000 ms of the frozen clock. 5001 ms sends the first
    // keep-alive. A further 5000 ms, measured from that keep-alive, sends nothing, and one more
    // millisecond sends the second, so the limit must be strictly exceeded.
    AdvanceTestClock(5001);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.KeepAlives() == 1; }));
    ASSERT_TRUE(WaitPasses(50));
    EXPECT_EQ(Link->KeepAlivesSent(), 1u);
    AdvanceTestClock(5000);
    ASSERT_TRUE(WaitPasses(50));
    EXPECT_EQ(Link->KeepAlivesSent(), 1u);
    AdvanceTestClock(1);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.KeepAlives() == 2; }));

    // Any record from the server starts the silence anew.
    const std::uint64_t received = Link->RecordsReceived();
    // The acknowledge restarts the silence: 5000 ms after it pass without a keep-alive, and the
    // third keep-alive needs one more millisecond.
    Server.Send(SAcknowledge{}.ToBytes());
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Link->RecordsReceived() > received; }));
    AdvanceTestClock(5000);
    ASSERT_TRUE(WaitPasses(50));
    EXPECT_EQ(Link->KeepAlivesSent(), 2u);
    AdvanceTestClock(1);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.KeepAlives() == 3; }));
    EXPECT_TRUE(Link->Registered());
}

// The command is executed only when RemoteControl is on, its A1 and A2 match this workstation's
// globals, and a point with its A3 and A4 is in PointList. The globals are saved so they can be
// restored at the end.
TEST_F(NzLinkTest, ControlCommandReachesTheMainWindowWhenAccepted) {
    const bool savedRemote = RemoteControl;
    const std::int16_t savedA1 = A1, savedA2 = A2;
    RemoteControl = true;
    A1 = 2;
    A2 = 1;
    auto lift = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    lift->A3 = 3;
    lift->A4 = 4;
    PointList.Add(lift);

    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    SControlCommand command;
    command.A1 = 2;
    command.A2 = 1;
    command.A3 = 3;
    command.A4 = 4;
    command.Code = 251;
    SControlCommand elsewhere = command;
    elsewhere.A1 = 5;
    Server.Send(elsewhere.ToBytes() + command.ToBytes());
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Link->RecordsReceived() >= 2; }));

    // Each call pops one queued command. The one for A1 5 is discarded with false, and the
    // matching one reaches Main with the lift point and code 251.
    EXPECT_FALSE(ExecuteNorvekCommand(*Link, *Main)); // for another workstation: dropped
    EXPECT_TRUE(ExecuteNorvekCommand(*Link, *Main));
    EXPECT_FALSE(ExecuteNorvekCommand(*Link, *Main)); // none left
    ASSERT_EQ(Main->Executed.size(), 1u);
    EXPECT_EQ(Main->Executed[0].first, lift);
    EXPECT_EQ(Main->Executed[0].second, 251);

    PointList.Clear();
    RemoteControl = savedRemote;
    A1 = savedA1;
    A2 = savedA2;
}

TEST_F(NzLinkTest, ServerTimeSetsTheClockOnlyWhenAskedAndWithinBounds) {
    FreezeClock();
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    const TDateTime now = Now();
    // Waits until the link counts one more received record, so each time record has been handled
    // before the checks that follow.
    auto sendTime = [&](TDateTime t) {
        const std::uint64_t received = Link->RecordsReceived();
        SServerTime time;
        time.Time = t;
        Server.Send(time.ToBytes());
        ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Link->RecordsReceived() > received; }));
    };

    sendTime(now + 0.125); // not asked for
    EXPECT_TRUE(Clock->Times().empty());
    // Even when not applied, the difference is logged: 0.125 day is 3 h, that is 10800000 ms.
    EXPECT_TRUE(WaitLog("INFO\tSync time with Norvek\tTIMEDIFF=10800000 msec"));

    // With UseServerTime on, a time 0.125 day behind is handed to the clock exactly as received.
    Setup.UseServerTime = true;
    sendTime(now - 0.125);
    ASSERT_EQ(Clock->Times().size(), 1u);
    EXPECT_EQ(Clock->Times()[0], now - 0.125);

    // None of these reaches the clock: two lie days away from now, one is NaN, and 1.0 and 80000.0
    // are far from the frozen now. The log line checked is for now + 3, which is 3 × 86400000 =
    // 259200000 ms.
    const TDateTime refused[] = {now + 3, now - 2, std::nan(""), 1.0, 80000.0};
    for (TDateTime t : refused)
        sendTime(t);
    EXPECT_EQ(Clock->Times().size(), 1u);
    EXPECT_TRUE(LogHas("ERROR\tServer time refused\tTIMEDIFF=259200000 msec"));
}

TEST_F(NzLinkTest, GarbageEmptiesTheInputAndUnknownRecordsAreSkipped) {
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    SControlCommand command;
    command.Code = 1;
    std::uint64_t received = Link->RecordsReceived();
    // These 3 bytes start no known record. The link logs their size and empties its input instead
    // of waiting on them.
    Server.Send(HexBytes("EE 01 02"));
    ASSERT_TRUE(WaitLog("ERROR\tMusor in input buffer\tSYZE=3 bytes"));
    // A record of known size that is not handled is reported and the next one is read.
    Server.Send(HexBytes("06 00x6") + command.ToBytes());
    // Waits for two more records: the unhandled id 6 and the command queued after it.
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Link->RecordsReceived() >= received + 2; }));
    EXPECT_TRUE(LogHas("ERROR\tUnknown command\tstructID=6 SYZE="));
    SControlCommand popped;
    ASSERT_TRUE(Link->PopControlCommand(popped));
    EXPECT_EQ(popped.Code, 1);

    // A channel state from the server is only logged.
    received = Link->RecordsReceived();
    SChannelState state = State(3, 4, 1);
    state.ClientId = 12;
    Server.Send(state.ToBytes());
    // The logged line carries the sender's id 12 and the address and DType from the fixture's
    // State. The link stays registered.
    ASSERT_TRUE(WaitLog("WARNING\tNZProcess()::NZ_ChannelState\tID=12 ADDR=2.1.3.4 DTYPE=24 STATE=0"));
    EXPECT_TRUE(Link->Registered());
}

// A StatPeriod below 30 is raised to 30 in Setup itself, and TestConnect 100000 keeps keep-alives
// out of the way. 29999 ms posts nothing, 30000 posts one snapshot, and each further 30000 ms
// posts one more.
TEST_F(NzLinkTest, StatisticsSnapshotEveryStatPeriodOfAtLeastThirtySeconds) {
    FreezeClock();
    Setup.StatPeriod = 10;
    Setup.TestConnect = 100000;
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    ASSERT_TRUE(WaitPasses(5));
    EXPECT_EQ(Setup.StatPeriod, 30);
    AdvanceTestClock(29999);
    ASSERT_TRUE(WaitPasses(20));
    EXPECT_EQ(Main->PostCount(), 0u);
    AdvanceTestClock(1);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Main->PostCount() == 1; }));
    EXPECT_EQ(Main->Posted[0], (std::pair<WPARAM, LPARAM>{0, MC_STATISTICS_SNAPSHOT}));
    AdvanceTestClock(30000);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Main->PostCount() == 2; }));
}

TEST_F(NzLinkTest, ServerDroppingAndComingBack) {
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    // With one millisecond per second the reconnect attempts come quickly. While nothing listens,
    // the link stays unregistered through twenty passes, then registers as the server's second
    // connection and sends normally.
    Link->MillisecondsPerSecond = 1;
    Server.StopListening();
    Server.DropClient();
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return !Link->Registered(); }));
    ASSERT_TRUE(WaitPasses(20));
    EXPECT_FALSE(Link->Registered());
    Server.StartListening();
    ASSERT_TRUE(WaitRegistered(2));
    EXPECT_EQ(Server.Connections(), 2);
    EXPECT_TRUE(Link->SendChannelState(State(1, 1, 1)));
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.ChannelStates().size() == 1; }));
}

// The socket takes only part of the output while the server does not read: the rest follows from the
// first unsent byte, so every record arrives once, whole and in order.
TEST_F(NzLinkTest, PartialSendsGoOnFromTheFirstUnsentByte) {
    MonitoringServer slow(4096);
    Setup.Port = slow.Port();
    // The link is built directly, with the arguments StartLink(false) would use, because it must
    // point at this second server's port. SendBufferBytes 4096 keeps its socket output small.
    Link = std::make_unique<TNZThread>(true, false, Setup, Main, Clock);
    Link->SendBufferBytes = 4096;
    Link->Start();
    ASSERT_TRUE(WaitRegistered());
    slow.PauseReading(true);
    constexpr int Count = 4500;
    for (int i = 0; i < Count; ++i)
        ASSERT_TRUE(Link->SendChannelState(State(static_cast<std::uint16_t>(1 + i / 100),
                                                 static_cast<std::uint16_t>(1 + i % 100),
                                                 static_cast<std::uint8_t>(i))));
    // The socket fills while the server is paused, until at least one send was taken only in part;
    // reading then resumes.
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Link->PartialSends() > 0; }));
    slow.PauseReading(false);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return slow.ChannelStates().size() >= Count; }, 30000));
    const auto states = slow.ChannelStates();
    ASSERT_EQ(states.size(), static_cast<std::size_t>(Count));
    // Order, content and client id of every state show that no byte was lost or sent twice, and
    // zero unknown records show nothing was misframed.
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(states[i].A3, 1 + i / 100) << i;
        ASSERT_EQ(states[i].A4, 1 + i % 100) << i;
        ASSERT_EQ(states[i].Value[0], static_cast<std::uint8_t>(i)) << i;
        ASSERT_EQ(states[i].ClientId, 7) << i;
    }
    EXPECT_EQ(slow.UnknownRecords(), 0);
    EXPECT_TRUE(Link->Registered());
}

// The senders of the polling threads reach the server through the running link.
TEST_F(NzLinkTest, ObjectSendersGoThroughTheStartedLink) {
    const std::int16_t savedA1 = A1, savedA2 = A2;
    A1 = 2;
    A2 = 1;
    Setup.TimeOut = 2000;
    // StartNorvekLink sets the global link that NorvekThread returns. NorvekSendObjectEvent builds
    // the state from the globals A1 and A2, the point's A3 and A4, and the type 24 it is given.
    auto link = StartNorvekLink(Setup, Main, Clock);
    ASSERT_EQ(NorvekThread(), link);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return link->Registered(); }));
    auto lift = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    lift->A3 = 5;
    lift->A4 = 6;
    lift->PictureIndex = 2;
    NorvekSendObjectEvent(*lift, 24, 2);
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return Server.ChannelStates().size() == 1; }));
    const SChannelState s = Server.ChannelStates()[0];
    EXPECT_EQ(s.Address().Text(), "2.1.5.6");
    EXPECT_EQ(s.DType, 24);
    EXPECT_EQ(s.State, NzState::SwitchedOff); // a new record is switched off
    EXPECT_EQ(s.Value[0], 2);
    EXPECT_EQ(s.ClientId, 7);

    // StopNorvekLink clears both the global link and its sink, and the link's thread has finished
    // by the time it returns.
    StopNorvekLink();
    EXPECT_EQ(NorvekThread(), nullptr);
    EXPECT_EQ(NorvekLinkSink(), nullptr);
    EXPECT_TRUE(link->Finished());
    NorvekSendObjectEvent(*lift, 24, 3); // nothing to send it to
    A1 = savedA1;
    A2 = savedA2;
}

TEST(NzMainWindowStandIn, DoesNothingSaysNotAvailableOnceAndNeverSucceeds) {
    TempFolder folder;
    SERIAL_LOG log("Kavlo.log");
    log.Open();
    SerialLog = &log;
    NzMainWindowStandIn standIn;
    // Every call fails, but the not-available line reaches SerialLog only once: a second search
    // past the first hit must find nothing. SerialLog is detached before Close so nothing writes
    // into a closed log.
    EXPECT_FALSE(standIn.PostCommand(0, MC_STATISTICS_SNAPSHOT));
    EXPECT_FALSE(standIn.ExecuteControlCommand(nullptr, 255));
    EXPECT_FALSE(standIn.PostCommand(0, MC_STATISTICS_SNAPSHOT));
    SerialLog = nullptr;
    log.Close();
    const std::string text = folder.Read("Kavlo.log");
    const auto first = text.find("not available");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("not available", first + 1), std::string::npos);
}
