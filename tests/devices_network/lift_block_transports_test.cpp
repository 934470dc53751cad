// The requests of a line (selection, status request, command, data exchange) over the converter, the
// gateway and the network line head, each against the device simulator.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "network_line_fixture.h"
#include "tests/support/temp_folder.h"

INSTANTIATE_TEST_SUITE_P(Transports, NetworkLine, ::testing::Values(ConverterKind, GatewayKind, HeadKind),
                         KindName);

TEST_P(NetworkLine, DeviceSelectionSendsWhatTheLineNeedsOnce) {
    AddDevice(0, 17);
    ASSERT_TRUE(block.SelectDevice(*LiftOn(0, 17, 5, 0x20, 3)));
    EXPECT_EQ(block.Address, 17);
    EXPECT_EQ(block.Threshold, 0x20);
    // The serial line selects the line and sends all three; the others carry the threshold alone.
    EXPECT_EQ(sim.Requests(), Serial() ? (Requests{"SEL 00", "I 05", "1 20", "E 03"}) : (Requests{"1 20"}));
    EXPECT_EQ(sim.Snapshot().Threshold, 0x20);

    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*LiftOn(0, 17, 5, 0x20, 3)));
    EXPECT_TRUE(sim.Requests().empty());
    ASSERT_TRUE(block.SelectDevice(*LiftOn(0, 17, 5, 0x30, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"1 30"}));
}

TEST_P(NetworkLine, StatusRequestsTakeTheDevicesAnswer) {
    AddDevice(0, 17, 0x12, 0x34);
    sim.Change([](SimLineController& c) { c.Device(0, 17).Commands[2] = {0x56, 0x78}; });
    Select(0);
    Target();
    ASSERT_TRUE(block.Exchange()) << block.ErrorText();
    EXPECT_EQ(block.Error, LineError::None);
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
    block.RequestCommand = 2;
    ASSERT_TRUE(block.ExchangeZ()) << block.ErrorText();
    EXPECT_EQ(block.AnswerLow, 0x56);
    EXPECT_EQ(block.AnswerHigh, 0x78);
    EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 00", "Z 11 02 00"}));
    for (std::uint8_t protocolX : {0, 1}) {
        block.ProtocolX = protocolX;
        ASSERT_TRUE(block.SendCommandAuto(0, 1, 1));
        EXPECT_EQ(block.AnswerHigh, 0x12) << int(protocolX);
        EXPECT_EQ(block.AnswerLow, 0x34) << int(protocolX);
    }
}

TEST_P(NetworkLine, DeviceStatusesGiveTheirErrors) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    Target();
    // status, error on the serial line, error on the network lines (the device did not answer)
    const std::uint8_t table[][3] = {{0, 2, 2}, {2, 8, 2}, {3, 5, 2}, {4, 9, 2}};
    for (const auto& row : table) {
        sim.Change([&](SimLineController& c) { c.Device(0, 17).Status = row[0]; });
        EXPECT_FALSE(block.Exchange()) << int(row[0]);
        EXPECT_EQ(block.Error, Serial() ? row[1] : row[2]) << int(row[0]);
    }
    block.Address = 18; // nobody there
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(block.ErrorText(), "Нет ZYL ответа");
}

TEST_P(NetworkLine, CommandsAndTheirAttempts) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    block.Attempts = 4;
    sim.Change([](SimLineController& c) { c.Device(0, 17).Status = 0; });
    EXPECT_FALSE(block.SendCommand(7, 1, 3));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    if (Serial()) {
        EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 07", "X 11 01 07", "X 11 01 07"}));
    } else {
        // One request; the line controller repeats on its line as the repeat byte asks.
        EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 07"}));
        EXPECT_EQ(sim.Snapshot().Attempts, 3);
    }
    EXPECT_EQ(block.Attempts, 4);

    sim.ClearRequests();
    sim.Change([](SimLineController& c) { c.Device(0, 17).Status = 1; });
    ASSERT_TRUE(block.SendCommandZ(2, 1, 0));
    EXPECT_EQ(sim.Requests(), (Requests{"Z 11 01 02"}));
    EXPECT_EQ(block.AnswerLow, 0x12);
    EXPECT_EQ(block.AnswerHigh, 0x34);
}

TEST_P(NetworkLine, TheLineControllersVersion) {
    sim.Change([](SimLineController& c) { c.Version = 0x21; });
    EXPECT_EQ(block.GetVersionMajor(), 2);
    EXPECT_EQ(block.GetVersionMinor(), 1);
    EXPECT_EQ(block.Error, LineError::None);
}

TEST_P(NetworkLine, DataFramesReachTheDeviceOnTheNetworkLines) {
    sim.Change([](SimLineController& c) { c.Device(0, 17).Data[24] = {9, 8}; });
    const std::vector<std::uint8_t> data = {1, 2, 3};
    std::array<std::uint8_t, LIFTBLOCK::MaxFrameData> out{};
    int count = -1;
    if (Serial()) {
        block.Error = 5;
        EXPECT_FALSE(block.ExchangeData(17, 24, data, count, out));
        EXPECT_EQ(block.Error, 5);
        EXPECT_TRUE(sim.Requests().empty());
        return;
    }
    ASSERT_TRUE(block.ExchangeData(17, 24, data, count, out)) << block.ErrorText();
    ASSERT_EQ(count, 2);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 8);
    // A command the device has no data for answers none.
    ASSERT_TRUE(block.ExchangeData(17, 25, {}, count, out));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sim.Requests(), (Requests{"CMD4 11 18: 01 02 03", "CMD4 11 19:"}));

    // Nobody at the address; too much data is refused without sending.
    EXPECT_FALSE(block.ExchangeData(18, 24, data, count, out));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    const std::vector<std::uint8_t> tooMany(65, 0);
    sim.ClearRequests();
    EXPECT_FALSE(block.ExchangeData(17, 24, tooMany, count, out));
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_P(NetworkLine, TheLineKindMakesItsTransport) {
    // The same line made from its kind, host and port, as the registry makes it.
    NetDeviceSimulator other(SimOptionsFor(kind));
    other.Change([](SimLineController& c) { c.Version = 0x35; });
    if (kind == HeadKind)
        SetSerialDevicePath(ComNumber + 1, other.SlavePath());
    LIFTBLOCK made;
    made.Init(kind, "127.0.0.1", other.UdpPort(), false);
    ASSERT_TRUE(made.Open(kind == HeadKind ? ComNumber : 0));
    EXPECT_TRUE(made.IsOpen());
    EXPECT_EQ(made.GetVersionMajor(), 3);
    EXPECT_EQ(made.Error, LineError::None);
}

// [Setup] LocalNetInterface, as "Lift.ini" holds it while the lines are made.
class LocalInterfaceSetting {
public:
    explicit LocalInterfaceSetting(const std::string& address)
        : Old_(MainSettingsFile), Ini_(Folder_.Path() + "/Lift.ini", true) {
        Ini_.WriteString("Setup", "LocalNetInterface", address);
        MainSettingsFile = &Ini_;
    }
    ~LocalInterfaceSetting() { MainSettingsFile = Old_; }

private:
    TFastIniFile* Old_;
    TempFolder Folder_;
    TFastIniFile Ini_;
};

TEST(LineUdpLinks, BindToTheLocalInterfaceSetting) {
    // Converter, gateway and the line head over UDP: a line made from its kind binds its socket to the
    // setting; an address of no interface here cannot be bound.
    for (int kind : {ConverterKind, GatewayKind, 4}) {
        NetDeviceSimulator sim(SimOptionsFor(kind == 4 ? GatewayKind : kind));
        {
            LocalInterfaceSetting setting("192.0.2.1"); // TEST-NET-1: no interface of this machine
            LIFTBLOCK made;
            made.Init(kind, "127.0.0.1", sim.UdpPort(), false);
            EXPECT_FALSE(made.Open(0)) << kind;
        }
        LocalInterfaceSetting setting("127.0.0.2");
        LIFTBLOCK made;
        made.Init(kind, "127.0.0.1", sim.UdpPort(), false);
        EXPECT_TRUE(made.Open(0)) << kind;
    }
    // The converter and the gateway answer from there.
    for (int kind : {ConverterKind, GatewayKind}) {
        NetDeviceSimulator sim(SimOptionsFor(kind));
        sim.Change([](SimLineController& c) { c.Device(0, 17).Commands[1] = {0x12, 0x34}; });
        LocalInterfaceSetting setting("127.0.0.2");
        LIFTBLOCK made;
        made.Init(kind, "127.0.0.1", sim.UdpPort(), false);
        ASSERT_TRUE(made.Open(kind == ConverterKind ? 3 : 0)) << kind;
        ASSERT_TRUE(made.SelectRay(0));
        made.Address = 17;
        made.RequestCommand = 1;
        ASSERT_TRUE(made.Exchange()) << kind << " " << made.ErrorText();
        EXPECT_EQ(made.AnswerLow, 0x34);
    }
}

TEST(GatewayLineWithoutPort, AsksTheGatewayForItOnItsOwnThreadBeforeOpening) {
    NetSimOptions options = SimOptionsFor(GatewayKind);
    options.GatewayLines = 3;
    NetDeviceSimulator sim(options);
    sim.Change([](SimLineController& c) { c.Device(2, 17).Commands[1] = {0x12, 0x34}; });
    auto owned = std::make_unique<GatewayLineTransport>("127.0.0.1", 0);
    GatewayLineTransport* transport = owned.get();
    transport->TextPort = sim.TextPort();
    LIFTBLOCK line;
    line.Init(GatewayKind, std::move(owned), false);
    // Opening does no network wait: without its port the line stays closed.
    EXPECT_FALSE(line.Open(2));
    EXPECT_EQ(line.GetPortNumber(), 2);
    ASSERT_TRUE(line.FindPort(line.GetPortNumber()));
    EXPECT_EQ(transport->Gateway().UdpPort, sim.UdpPort(2));
    ASSERT_TRUE(line.Open(line.GetPortNumber()));
    line.Address = 17;
    line.RequestCommand = 1;
    ASSERT_TRUE(line.Exchange()) << line.ErrorText();
    EXPECT_EQ(line.AnswerLow, 0x34);

    // A gateway whose text interface is not there leaves the line without its port.
    GatewayLineTransport nowhere("127.0.0.1", 0);
    nowhere.TextPort = UnusedTcpPort();
    EXPECT_FALSE(nowhere.FindPort(0));
    EXPECT_FALSE(nowhere.Open(0));
}
