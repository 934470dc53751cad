// The device simulator as the workstation meets it: scenario files, and a plain serial port (no DTR) on
// its pseudo-terminal.
#include "core/record/graph_point.h"
#include "devices/lines/serial_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator.h"
#include "tests/support/device_simulator_scenario.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Sections end lines with CR LF except the last one, which uses bare LF, so both line endings are
// read. The line starting with ';' is a comment.
constexpr const char* Scenario = "[Simulator]\r\n"
                                 "Link=line.tty\r\n"
                                 "[LineController]\r\n"
                                 "; the line controller itself\r\n"
                                 "Version=33\r\n"
                                 "LineCurrent=120\r\n"
                                 "Registers=00 11 2a\r\n"
                                 "Query=01 05 06\r\n"
                                 "Fault=Wrong-Value\r\n"
                                 "[Device 1.17]\r\n"
                                 "Command1=12 34\r\n"
                                 "Command2.3=00 15\r\n"
                                 "Sequence5=01 00, 0A 00\r\n"
                                 "Parameter101=150\r\n"
                                 "Block=01 02 03 04 05 06 E1\r\n"
                                 "Delay=5\r\n"
                                 "[Device 2.3]\n"
                                 "Status=0\n";

} // namespace

TEST(SimScenarioFile, ReadsTheLineControllerAndItsDevices) {
    TempFolder folder;
    folder.Write("sim.ini", Scenario);
    SimScenario scenario;
    std::string error;
    ASSERT_TRUE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << error;
    // Link is relative to the scenario file's folder. It is compared as a path, because the loader
    // resolves it against that folder.
    EXPECT_EQ(std::filesystem::path(scenario.Link), std::filesystem::path(folder.File("line.tty")));
    const SimLineController& c = scenario.Controller;
    EXPECT_EQ(c.Version, 33);
    EXPECT_EQ(c.LineCurrent, 120);
    EXPECT_EQ(c.Registers[2], 0x2A);
    // The first byte of Query becomes QueryStatus and the other two become the Query word.
    EXPECT_EQ(c.QueryStatus, 1);
    EXPECT_EQ(c.Query, (SimWord{5, 6}));
    EXPECT_EQ(c.Fault, SimFault::WrongValue);
    ASSERT_EQ(c.Devices.size(), 2u);
    const SimDevice* d = c.FindDevice(1, 17);
    ASSERT_NE(d, nullptr);
    // Command1 has no parameter suffix, so it answers any parameter; 9 here.
    EXPECT_EQ(d->Answer(1, 9), (SimWord{0x12, 0x34}));
    // Command2.3 answers command 2 only for parameter 3; parameter 4 gets an empty word.
    EXPECT_EQ(d->Answer(2, 3), (SimWord{0x00, 0x15}));
    EXPECT_EQ(d->Answer(2, 4), (SimWord{}));
    // Parameter101=150 answers command 4 with parameter 101 as {1, 150}: the first byte is 1 and
    // the second is the decimal value. Parameter 102 is not set.
    EXPECT_EQ(d->Answer(4, 101), (SimWord{1, 150}));
    EXPECT_EQ(d->Answer(4, 102), (SimWord{}));
    EXPECT_EQ(d->Block[6], 0xE1);
    EXPECT_EQ(d->DelayMs, 5);
    // The device in the bare-LF section is read like the others.
    EXPECT_EQ(c.FindDevice(2, 3)->Status, 0);
}

TEST(SimScenarioFile, RefusesWhatItCannotRead) {
    // Each pair holds a text that must be refused and the section and key the error message has to
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"[Device 1.17]\nCommand1=12\n", "[Device 1.17] Command1"},
        {"[Device 1.17]\nCommand1=12 345\n", "[Device 1.17] Command1"},
        {"[Device 1.17]\nCommand1.x=12 34\n", "[Device 1.17] Command1.x"},
        {"[Device 1.17]\nSequence5=01 00, 0A\n", "[Device 1.17] Sequence5"},
        {"[Device 1.17]\nSequence5=\n", "[Device 1.17] Sequence5"},
        {"[Device 1.17]\nSequence300=01 00\n", "[Device 1.17] Sequence300"},
        {"[Device 1.17]\nBlock=01 02\n", "[Device 1.17] Block"},
        {"[Device 1.17]\nStatus=256\n", "[Device 1.17] Status"},
        {"[Device 1.17]\nColour=1\n", "[Device 1.17] Colour"},
        {"[Device 1]\n", "[Device 1]"},
        {"[LineController]\nFault=sometimes\n", "[LineController] Fault"},
        {"[LineController]\nVersion=0x21\n", "[LineController] Version"},
        {"[Simulator]\nLink=../tty\n", "[Simulator] Link"},
        {"[Lines]\n", "[Lines]"},
    };
    // Each case gets a fresh folder, so no file is left over from an earlier case.
    for (const auto& [text, where] : cases) {
        TempFolder folder;
        folder.Write("sim.ini", text);
        SimScenario scenario;
        std::string error;
        EXPECT_FALSE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
    SimScenario scenario;
    std::string error;
    EXPECT_FALSE(LoadSimScenario("/nonexistent/sim.ini", scenario, error));
    // The missing-file failure counts only if the path really does not exist.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/sim.ini"));
}

TEST(SimScenarioFile, TheDemoScenarioLoads) {
    // Three parent_path steps go from the source file to its folder, then to tests, then to the
    // project root, where the demo folder lies.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    SimScenario scenario;
    std::string error;
    ASSERT_TRUE(LoadSimScenario((root / "demo" / "devsim.ini").string(), scenario, error)) << error;
    EXPECT_FALSE(scenario.Controller.Devices.empty());
    // The demo's line is a converter line on a fixed port, as its "Cmv.ini" names it.
    EXPECT_EQ(scenario.Transport, SimLink::Converter);
    EXPECT_EQ(scenario.Port, 47020);
}

// A port that has no modem lines, as on the demo: the simulator tells the select byte by its value.
TEST(SimulatorWithoutDtr, AnswersALiftBlockFromAScenario) {
    TempFolder folder;
    folder.Write("sim.ini", Scenario);
    SimScenario scenario;
    std::string error;
    ASSERT_TRUE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << error;
    // The scenario's Wrong-Value fault would break the echo checks, so it is turned off before the
    // simulator starts.
    scenario.Controller.Fault = SimFault::None;
    DeviceSimulator sim(scenario.Controller);
    constexpr int comNumber = 10;
    // The simulator's pseudo-terminal is mapped as COM10, and Open takes the zero-based index 9.
    SetSerialDevicePath(comNumber, sim.SlavePath());

    auto port = std::make_unique<COM>();
    port->Timeout = 1000; // a safety net; the simulator answers at once
    LIFTBLOCK block;
    block.Init(0, std::make_unique<SerialLineTransport>(std::move(port)), false);
    ASSERT_TRUE(block.Open(comNumber - 1));
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    point->Luch = 1;
    point->Adr = 17;
    point->Porog = 0x20;
    point->PulseWidth = 5;
    point->Attem = 2;
    // Going by the "X" requests below, this attribute makes SendCommandAuto use the 'X' form.
    point->Attrib = LIFTBLOCK::ProtocolXAttrib;
    ASSERT_TRUE(block.SelectDevice(*point));
    EXPECT_EQ(block.Error, LineError::None);
    ASSERT_TRUE(block.SendCommandAuto(0, 1, 0));
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
    // Parameter 101 goes out as 0x65 in "X 11 04 65", and the answer {1, 150} comes from
    // Parameter101.
    ASSERT_TRUE(block.SendCommand(101, 4, 0));
    EXPECT_EQ(block.AnswerHigh, 1);
    EXPECT_EQ(block.AnswerLow, 150);
    std::array<std::uint8_t, 7> bytes{};
    EXPECT_TRUE(block.ReadBlock(17, bytes));
    // Version 33 is 0x21, and its high nibble gives major 2.
    EXPECT_EQ(block.GetVersionMajor(), 2);
    // TestLink returns the scenario's LineCurrent of 120.
    EXPECT_EQ(block.TestLink(), 120);
    EXPECT_EQ(sim.Requests(), (std::vector<std::string>{"SEL 01", "I 05", "1 20", "E 02", "X 11 01 00",
                                                        "X 11 04 65", "F 11", "V 00", "J 00"}));
    // Removes the COM10 mapping so it does not reach other tests.
    ClearSerialDevicePaths();
}
