// Letter commands and queries of the line controller itself on a serial line.
#include "simulated_line.h"

#include "tests/support/temp_folder.h"

#include <string>
#include <vector>

using Requests = std::vector<std::string>;

TEST_F(SimulatedLine, EchoedSettingsReachTheLineController) {
    // Each setter sends a letter with its value and checks the echo, so the log shows threshold
    // "1", attempts "E", pulse width "I" and audio channel "C".
    EXPECT_TRUE(block.SetThreshold(0x20));
    EXPECT_TRUE(block.SetAttempts(3));
    EXPECT_TRUE(block.SetPulseWidth(5));
    EXPECT_TRUE(block.SetAudioChannel(2));
    EXPECT_EQ(block.Error, LineError::None);
    EXPECT_EQ(block.AudioChannel, 2);
    EXPECT_EQ(sim.Requests(), (Requests{"1 20", "E 03", "I 05", "C 02"}));
    // The snapshot shows that the simulator stored each value, not just that it echoed it.
    const SimLineController state = sim.Snapshot();
    EXPECT_EQ(state.Threshold, 0x20);
    EXPECT_EQ(state.Attempts, 3);
    EXPECT_EQ(state.PulseWidth, 5);
    EXPECT_EQ(state.AudioChannel, 2);
}

TEST_F(SimulatedLine, EchoFaults) {
    const std::pair<SimFault, std::uint8_t> cases[] = {{SimFault::Silent, LineError::NoRsAnswer},
                                                       {SimFault::Truncate, LineError::NoRsAnswer},
                                                       {SimFault::WrongLetter, LineError::BadRsByte},
                                                       {SimFault::WrongValue, LineError::BadRsByte}};
    // The short timeout keeps the Silent and Truncate cases from waiting out the default.
    com->SetTimeout(ShortTimeoutMs);
    for (const auto& [fault, error] : cases) {
        sim.Change([&](SimLineController& c) { c.Fault = fault; });
        EXPECT_FALSE(block.SetPulseWidth(9)) << static_cast<int>(fault);
        EXPECT_EQ(block.Error, error) << static_cast<int>(fault);
    }
}

TEST_F(SimulatedLine, QueriesOfTheLineController) {
    // Version 0x3A splits into major 3 (high nibble) and minor 10 (low nibble).
    sim.Change([](SimLineController& c) {
        c.Version = 0x3A;
        c.LineCurrent = 120;
        c.Registers[7] = 0x55;
        c.Memory[0x1234] = 0xA5;
        c.LineTestResult = 0xF0;
    });
    EXPECT_EQ(block.GetVersionMajor(), 3);
    EXPECT_EQ(block.GetVersionMinor(), 10);
    EXPECT_EQ(block.TestLink(), 120);
    std::uint8_t value = 0;
    EXPECT_TRUE(block.ReadLineRegister(7, value));
    EXPECT_EQ(value, 0x55);
    EXPECT_TRUE(block.ReadLineMemory(0x1234, value));
    EXPECT_EQ(value, 0xA5);
    // Register value 0xF0 read as a signed byte is -16.
    EXPECT_EQ(block.LineTest(17, 1, 0), -16);
    EXPECT_EQ(block.Error, LineError::None);
    // Each version call sends its own "V 00", so the version is not cached. The memory address
    // 0x1234 goes low byte first as "D 34 12".
    EXPECT_EQ(sim.Requests(), (Requests{"V 00", "V 00", "J 00", "M 07", "D 34 12", "T 11 01 00"}));
}

TEST_F(SimulatedLine, QueryFaults) {
    struct Case {
        SimFault Fault;
        std::uint8_t Error;
    };
    const Case cases[] = {{SimFault::Silent, LineError::NoRsAnswer},
                          {SimFault::Truncate, LineError::NoRsAnswer},
                          {SimFault::WrongLetter, LineError::BadRsByte}};
    sim.Change([](SimLineController& c) { c.Registers[1] = 9; });
    com->SetTimeout(ShortTimeoutMs);
    // Every failing query resets the caller's value to 0, and TestLink and LineTest return 0 while
    // Error keeps the fault's code.
    for (const Case& c : cases) {
        sim.Change([&](SimLineController& s) { s.Fault = c.Fault; });
        std::uint8_t value = 1;
        EXPECT_FALSE(block.ReadLineRegister(1, value)) << static_cast<int>(c.Fault);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(block.Error, c.Error) << static_cast<int>(c.Fault);
        EXPECT_EQ(block.TestLink(), 0);
        EXPECT_EQ(block.Error, c.Error);
        EXPECT_EQ(block.LineTest(1, 1, 0), 0);
        EXPECT_EQ(block.Error, c.Error);
        EXPECT_FALSE(block.ReadLineMemory(0x10, value));
        EXPECT_EQ(block.Error, c.Error);
        // The half-read memory request is dropped by the line controller before the next test.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
}

TEST_F(SimulatedLine, FastBlockRead) {
    AddDevice(0, 17);
    Select(0);
    std::array<std::uint8_t, 7> bytes{};
    sim.Change([](SimLineController& c) { c.Device(0, 17).Block = {1, 2, 3, 4, 5, 6, 0xE0}; });
    EXPECT_TRUE(block.ReadBlock(17, bytes));
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 0xE0}));
    sim.Change([](SimLineController& c) { c.Device(0, 17).Block[6] = 0xDF; });
    // A last byte of 0xDF makes ReadBlock return false without an error, but it still copies the
    // bytes, as bytes[6] shows.
    EXPECT_FALSE(block.ReadBlock(17, bytes));
    EXPECT_EQ(block.Error, LineError::None);
    EXPECT_EQ(bytes[6], 0xDF);
    EXPECT_EQ(sim.Requests(), (Requests{"F 11", "F 11"}));

    // A short answer fails with error 1 and leaves the caller's bytes alone.
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Truncate; });
    com->SetTimeout(ShortTimeoutMs);
    bytes = {};
    EXPECT_FALSE(block.ReadBlock(17, bytes));
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 7>{}));
    sim.Change([](SimLineController& c) { c.Fault = SimFault::WrongLetter; });
    // A wrong letter fails with BadRsByte.
    EXPECT_FALSE(block.ReadBlock(17, bytes));
    EXPECT_EQ(block.Error, LineError::BadRsByte);
}

TEST_F(SimulatedLine, TraceFileWhenDebugIsOn) {
    TempFolder folder;
    // Writing a file under Debug makes sure the Debug folder exists for the trace.
    folder.Write("Debug/keep", "");
    auto port = std::make_unique<COM>(std::make_unique<PtySerialDevice>(lines));
    LIFTBLOCK traced;
    traced.Init(0, std::make_unique<SerialLineTransport>(std::move(port)), true);
    // Channel index 2 makes the trace file Stream3.log.
    traced.SetChannelIndex(2);
    EXPECT_EQ(traced.ChannelIndex, 2);
    com->Close(); // the pseudo-terminal takes one opener at a time
    ASSERT_TRUE(traced.Open(ComNumber - 1));
    EXPECT_EQ(traced.GetPortNumber(), ComNumber - 1);
    EXPECT_TRUE(traced.SetThreshold(7));
    // The failure message prints the whole trace file.
    EXPECT_NE(folder.Read("Debug/Stream3.log").find("G=31"), std::string::npos)
        << folder.Read("Debug/Stream3.log");
}
