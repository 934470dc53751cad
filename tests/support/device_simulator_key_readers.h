#pragma once
// Blocks with a touch-key reader, as their firmware answers: put one on a simulated device's Behaviour and
// change it (and read what it recorded) inside DeviceSimulator::Change. A presented key stays until the
// workstation answers it; the answers (1: let in, 0: not) are kept in KeyAnswers.
#include "tests/support/device_simulator_engine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using SimKeyCode = std::array<std::uint8_t, 8>; // ROM order: family, serial number, CRC

// Kind 19, access-block concentrator: eight inputs of two bits (bit 0 state, bit 1 fault) behind an event
// counter that counts their changes, status flags (bit 4 inputs not valid, bit 5 temperature wanted; bit 6
// is set while a key is presented), a temperature, a reset order (command 11 with 50) and the key (command
// 16 with 0..3, answered with command 15).
class SimFqtConcentrator : public SimBehaviour {
public:
    std::array<std::uint8_t, 8> InputStatus{};
    std::uint8_t EventCounter = 0;
    std::uint8_t Flags = 0;
    std::uint8_t Temperature = 0;
    std::optional<SimKeyCode> Key;
    // What the workstation did.
    int InputReads = 0;
    int Resets = 0;
    int TemperatureReads = 0;
    int KeyReads = 0;
    std::vector<std::uint8_t> KeyAnswers;

    // Input n changes: the event counter counts it.
    void SetInput(std::size_t n, std::uint8_t status);
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// Kind 22, emergency-communication block: two status bytes (command 16; first bit 4 a call; second bit 0
// is set while a key is presented), the key (command 20 with 0..3, answered with command 19).
class SimEmergencyBlock : public SimBehaviour {
public:
    std::uint8_t Status1 = 0;
    std::uint8_t Status2 = 0;
    std::optional<SimKeyCode> Key;
    // The key request with this parameter goes unanswered (-1: none).
    int SilentKeyPart = -1;
    int KeyReads = 0;
    std::vector<std::uint8_t> KeyAnswers;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};

// The reader of a lift block: a block with digital sound gives the key with command 16 (parameters 0..3,
// code bytes 2i in data low and 2i + 1 in data high) and its reader number with parameter 5; the other
// blocks give it with command 90 (parameters 108, 110, 112, 114: bytes 6-7, 4-5, 2-3, 0-1, the higher in
// data high). Command 15 answers the key. The block's other commands are left to the device's tables
// (Telemetry bit 6, the presented key, is the test's to set in command 2).
class SimLiftKeyReader : public SimBehaviour {
public:
    std::optional<SimKeyCode> Key;
    std::uint8_t ReaderNumber = 0;
    int KeyReads = 0;
    std::vector<std::uint8_t> KeyAnswers;
    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;
};
