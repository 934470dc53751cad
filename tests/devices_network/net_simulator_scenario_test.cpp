// Scenario files choosing the simulator's network side, and the gateway a scenario describes.
#include "devices/lines/zul73gw_client.h"
#include "devices/protocol/lift_block.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/device_simulator_scenario.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

TEST(NetSimScenario, ReadsTheTransportPortsAndDataAnswers) {
    TempFolder folder;
    folder.Write("sim.ini", "[Simulator]\r\n"
                            "Transport=Gateway\r\n"
                            "Port=0\r\n"
                            "TextPort=0\r\n"
                            "[Device 1.17]\r\n"
                            "Command1=12 34\r\n"
                            "Data24=09 08\r\n");
    SimScenario scenario;
    std::string error;
    ASSERT_TRUE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << error;
    EXPECT_EQ(scenario.Transport, SimLink::Gateway);
    // Devices are keyed by line and address, the two numbers of the "[Device 1.17]" section name.
    const SimDevice* d = scenario.Controller.FindDevice(1, 17);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Data.at(24), (std::vector<std::uint8_t>{9, 8}));

    // The gateway of that scenario: line 1 on its own UDP port, found through the text commands.
    NetSimOptions options;
    options.Link = scenario.Transport;
    options.GatewayLines = 2;
    NetDeviceSimulator sim(options, scenario.Controller);
    Z73Client client("127.0.0.1", sim.TextPort());
    int port = 0;
    ASSERT_TRUE(client.GetLinePort(1, port));
    LIFTBLOCK block;
    // Kind 2 is the gateway, so the block talks to the port just found.
    block.Init(2, "127.0.0.1", port, false);
    ASSERT_TRUE(block.Open(1));
    block.Address = 17;
    block.RequestCommand = 1;
    ASSERT_TRUE(block.Exchange()) << block.ErrorText();
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
    // Line 0 of the gateway has no device 17.
    LIFTBLOCK line0;
    line0.Init(2, "127.0.0.1", sim.UdpPort(0), false);
    ASSERT_TRUE(line0.Open(0));
    line0.Address = 17;
    EXPECT_FALSE(line0.Exchange());
    EXPECT_EQ(line0.Error, LineError::NoDeviceAnswer);
}

TEST(NetSimScenario, RefusesWhatItCannotRead) {
    // Each case pairs a file text with the prefix its error message must start with, the section
    // and key that failed.
    const std::pair<const char*, const char*> cases[] = {
        {"[Simulator]\nTransport=tcp\n", "[Simulator] Transport"},
        {"[Simulator]\nPort=70000\n", "[Simulator] Port"},
        {"[Simulator]\nTextPort=x\n", "[Simulator] TextPort"},
        {"[Device 1.17]\nData24=1 2 zz\n", "[Device 1.17] Data24"},
        {"[Device 1.17]\nData300=01\n", "[Device 1.17] Data300"},
    };
    // Each case gets a fresh folder and scenario, so nothing read by one case leaks into the next.
    for (const auto& [text, where] : cases) {
        TempFolder folder;
        folder.Write("sim.ini", text);
        SimScenario scenario;
        std::string error;
        EXPECT_FALSE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << text;
        // rfind with position 0 only looks at the start, so this is a prefix check.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }
}
