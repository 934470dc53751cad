#pragma once
// Blocks that sit on a line besides the lift blocks, as their firmware answers: put one on a simulated
// device's Behaviour and change it (and read what it recorded) inside DeviceSimulator::Change.
//
// The blocks of kinds 6, 7, 8, 13 and 14 put their first data byte (d1 of the workstation's request form)
// first on the wire; those of kinds 19, 22 and 23 put it second.
#include "tests/support/device_simulator_engine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Kind 6: four 16-bit channels, command 2 with the channel number.
class SimAnalogBlock : public SimBehaviour {
public:
    std::array<std::uint16_t, 4> Channels{};
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 7: eight outputs (active-low on the wire: the block reports and takes their inverse), eight inputs,
// a temperature, eight configuration bytes and an identification byte.
class SimQemBlock : public SimBehaviour {
public:
    std::uint8_t Ident = 0x21;
    std::uint8_t Outputs = 0; // bit n: output n on
    std::uint8_t Inputs = 0;
    std::uint8_t Temperature = 0;
    std::array<std::uint8_t, 8> Config{};
    // What the workstation did: command 3 (outputs set) and 4 (configuration read) requests.
    int OutputCommands = 0;
    int ConfigReads = 0;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 8: eight inputs (bit 5 smoke-sensor fault, bit 6 smoke), the block's temperature and five
// temperature sensors (command 1 with n x 32 reads sensor n). Parameter 1 switches the smoke sensor off
// for a reset: it then reports no smoke.
class SimConcentrator : public SimBehaviour {
public:
    std::uint8_t Inputs = 0;
    std::uint8_t Temperature = 0;
    std::array<std::uint8_t, 5> SensorTemperatures{};
    int SmokeResetRequests = 0;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 13: five level states and a temperature, command 3.
class SimLevelMeter : public SimBehaviour {
public:
    std::uint8_t States = 0;
    std::uint8_t Temperature = 0;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 14: two status bytes (second bit 4: a call to the dispatcher; first bit 4: tripped), command 2;
// command 1 acknowledges.
class SimCallPoint : public SimBehaviour {
public:
    std::uint8_t Status1 = 0;
    std::uint8_t Status2 = 0;
    int Acknowledgements = 0;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 23: the buttons (bits 0..6) and temperature (command 1), and the lamps the workstation lit
// (command 3) and set blinking (command 4).
class SimPanelBlock : public SimBehaviour {
public:
    std::uint8_t Buttons = 0;
    std::uint8_t Temperature = 0;
    std::uint8_t Lit = 0;
    std::uint8_t Blinking = 0;
    bool SilentLamps = false; // the lamp commands go unanswered
    int LampCommands = 0;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};
