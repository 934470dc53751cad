// The simulator's scripted answers that the end-to-end scenario plays: fast block reads in turn, answers
// that start again or keep the last, and service registers set from the scenario file.
#include "tests/support/device_simulator_scenario.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Block = std::array<std::uint8_t, 7>;

// Loads a scenario that holds only device 0.1 with the given keys and returns a copy of that
// device. A failed load is reported through EXPECT, and a device that is not found gives a default
// SimDevice.
SimDevice LoadDevice(const std::string& keys) {
    TempFolder folder;
    // The section [Device 0.1] is the one FindDevice(0, 1) is expected to find below.
    folder.Write("sim.ini", "[Device 0.1]\r\n" + keys);
    SimScenario scenario;
    std::string error;
    EXPECT_TRUE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << error;
    const SimDevice* device = scenario.Controller.FindDevice(0, 1);
    return device ? *device : SimDevice{};
}

TEST(SimulatorSequences, BlockReadsInTurnStartAgainOrKeepTheLast) {
    // Two seven-byte blocks separated by a comma; they differ only in the sixth byte, 00 at rest
    // and 01 in fault.
    const std::string blocks = "BlockSequence=82 00 00 00 00 00 E0, 82 00 00 00 00 01 E0\r\n";
    const Block rest = {0x82, 0, 0, 0, 0, 0, 0xE0};
    const Block fault = {0x82, 0, 0, 0, 0, 1, 0xE0};

    // Without Repeat the sequence starts again after its last block: rest, fault, then rest again.
    SimDevice again = LoadDevice(blocks);
    EXPECT_EQ(again.ReadBlock(), rest);
    EXPECT_EQ(again.ReadBlock(), fault);
    EXPECT_EQ(again.ReadBlock(), rest);

    // With Repeat=0 the last answer is kept once the sequence is used up, for the blocks and for
    // the register answers of Sequence5, which Reply(5, 0) gives.
    SimDevice kept = LoadDevice(blocks + "Repeat=0\r\nSequence5=01 00, 0A 00\r\n");
    EXPECT_EQ(kept.ReadBlock(), rest);
    EXPECT_EQ(kept.ReadBlock(), fault);
    EXPECT_EQ(kept.ReadBlock(), fault);
    EXPECT_EQ(kept.Reply(5, 0), (SimWord{1, 0}));
    EXPECT_EQ(kept.Reply(5, 0), (SimWord{0x0A, 0}));
    EXPECT_EQ(kept.Reply(5, 0), (SimWord{0x0A, 0}));

    // Without a sequence the fixed block answers.
    SimDevice fixed = LoadDevice("Block=01 02 03 04 05 06 E1\r\n");
    EXPECT_EQ(fixed.ReadBlock(), (Block{1, 2, 3, 4, 5, 6, 0xE1}));
}

// The seven bytes after the letter of the fast block read of line 0, address.
std::string FastBlockRead(SimLineController& controller, std::uint8_t address) {
    // Feeds the request one byte at a time: the line byte with the flag true, the letter F, then
    // the address. The reply is expected from the last Feed.
    LineControllerEngine engine(controller);
    engine.Feed(0, true);
    engine.Feed('F', false);
    const std::vector<SimOutput> out = engine.Feed(address, false);
    // Only an eight-byte reply counts; its first byte is dropped and the seven block bytes are
    // returned, anything else gives an empty string.
    return out.empty() || out[0].Bytes.size() != 8 ? std::string() : out[0].Bytes.substr(1);
}

TEST(SimulatorSequences, ASilentDevicesBlockIsNotReady) {
    SimLineController controller;
    SimDevice& answering = controller.Device(0, 1);
    answering.BlockSequence = {{0x82, 0, 0, 0, 0, 0, 0xE0}};
    SimDevice& silent = controller.Device(0, 2);
    // Status 0 makes the device silent, and it is given a real block so that the zeros below
    // cannot come from an empty Block.
    silent.Status = 0;
    silent.Block = {0x82, 0, 0, 0, 0, 0, 0xE0};
    EXPECT_EQ(FastBlockRead(controller, 1), std::string("\x82\0\0\0\0\0\xE0", 7));
    EXPECT_EQ(FastBlockRead(controller, 2), std::string(7, '\0'));
    // Address 3 has no device and answers the same seven zeros as the silent one.
    EXPECT_EQ(FastBlockRead(controller, 3), std::string(7, '\0'));
}

TEST(SimulatorSequences, ServiceRegistersComeFromTheScenario) {
    const SimDevice device = LoadDevice("Register83=3\r\nRegister0=255\r\n");
    EXPECT_EQ(device.ServiceRegisters[83], 3);
    EXPECT_EQ(device.ServiceRegisters[0], 255);
    // A register not named in the file stays 0.
    EXPECT_EQ(device.ServiceRegisters[84], 0);
}

TEST(SimulatorSequences, RefusesWhatItCannotRead) {
    // Each case pairs bad keys with a text the error must contain: a six-byte block, a trailing
    // comma, an empty sequence, Repeat=2, register number 256 and register value 300.
    const std::pair<const char*, const char*> cases[] = {
        {"BlockSequence=82 00 00 00 00 00\n", "BlockSequence"},
        {"BlockSequence=82 00 00 00 00 00 E0,\n", "BlockSequence"},
        {"BlockSequence=\n", "BlockSequence"},
        {"Repeat=2\n", "Repeat"},
        {"Register256=1\n", "Register256"},
        {"Register83=300\n", "Register83"},
    };
    for (const auto& [keys, where] : cases) {
        TempFolder folder;
        folder.Write("sim.ini", std::string("[Device 0.1]\n") + keys);
        SimScenario scenario;
        std::string error;
        EXPECT_FALSE(LoadSimScenario(folder.File("sim.ini"), scenario, error)) << keys;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

TEST(SimulatorSequences, TheEndToEndScenarioLoads) {
    SimScenario scenario;
    std::string error;
    // The fixture's scenario file is the one the end-to-end run plays; its Port 0 is also what
    // WorkstationRun::Start writes.
    ASSERT_TRUE(LoadSimScenario(std::string(APP_DEVSIM_FIXTURE) + "/devsim.ini", scenario, error)) << error;
    EXPECT_EQ(scenario.Transport, SimLink::Converter);
    EXPECT_EQ(scenario.Port, 0);
    const SimDevice* lift = scenario.Controller.FindDevice(0, 1);
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->Repeat);
    // Fifty blocks, with the last one kept because Repeat is off.
    EXPECT_EQ(lift->BlockSequence.size(), 50u);
}

} // namespace
