#pragma once
// Meters wired to a duplex data block (SimDataBlock::Meter), each speaking its own protocol. Silent makes
// one say nothing; the other faults are named per meter.
#include "tests/support/device_simulator_duplex.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The four bytes of a value of a type-1 meter (exponent byte = the float's biased exponent + 2).
std::array<std::uint8_t, 4> EncodeDeviceFloat(float value);

// Type 1: three address bytes (the first with bits 7 and 6 set) select it and it answers one byte; then each
// query byte 0x80 + j brings value j in four bytes.
class SimFloatMeter : public SimMeter {
public:
    std::uint32_t Id = 0;
    std::array<float, 10> Values{};
    bool Silent = false;
    bool ShortValues = false; // each value loses its last byte
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override;

private:
    std::vector<std::uint8_t> Address_;
    bool Selected_ = false;
};

// Type 3, "КМ-5": 16-byte packets (identifier little-endian, or "QRST" for any meter; command; XOR and sum
// of bytes 0..13) answered with 72 bytes for a command above 63, else 32: its identifier, the command, the
// data, XOR and sum.
class SimKm5Meter : public SimMeter {
public:
    std::uint32_t Id = 0;
    // Answer bytes from offset 5 on, by command; missing bytes are 0.
    std::map<std::uint8_t, std::vector<std::uint8_t>> Data;
    bool Silent = false;
    int BadChecks = 0;                  // this many answers come with a wrong sum
    std::vector<std::uint8_t> Commands; // packets taken
    // Called with the command of each packet taken, under the simulator's lock.
    std::function<void(std::uint8_t)> OnCommand;
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override;

private:
    std::vector<std::uint8_t> Packet_;
};

// Type 4, "ВИС.Т-НС": commands end in a carriage return; text answers end in '>', and binary blocks are
// "HPT", length (data + 2), checksum (type + data), type, data.
class SimVistMeter : public SimMeter {
public:
    std::uint8_t Call = 1; // "CALL n": answers for its number and for 255
    std::uint8_t Vdn = 0;  // "HL0[call:vdn]"
    bool TakesVdn = true;  // "VDN n" changes it
    int Ver = 5;           // "VER"
    std::string VersionText = "V2.05";
    std::string SerialText = "123456";
    std::vector<std::uint8_t> Current; // "/MON G" data
    std::vector<std::uint8_t> Totals;  // "/MON C" data
    std::string Date = "17.05.24";
    std::string Time = "10:30:15";
    bool Silent = false;
    bool BadChecksum = false;
    std::vector<std::string> Commands; // command lines taken
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override;

private:
    std::string Line_;
};

// A value block of the Vist meter: numbers (none: absent) of sizes[i] bytes each (data bytes big-endian and
// a scale byte), value i = number / 10^scale.
std::vector<std::uint8_t> VistValueBlock(std::span<const std::uint8_t> sizes,
                                         const std::vector<std::optional<std::int64_t>>& numbers,
                                         std::uint8_t scale);

// Type 5, "SKU-02": 34-byte requests (command 32: the long frame, 40: the short frame) for its identifier.
class SimSku02Meter : public SimMeter {
public:
    std::uint32_t Id = 0;
    std::vector<std::uint8_t> LongFrame;  // 114 bytes, as sent
    std::vector<std::uint8_t> ShortFrame; // 42 bytes
    bool Silent = false;
    std::vector<std::uint8_t> Commands;
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override;

private:
    std::vector<std::uint8_t> Request_;
};
// Puts the frame marks, the length number at 13..16 (80 for the long frame, 8 for the short one) and the
// check of a long (114) or short (42) frame whose fields are written.
void FinishSku02Frame(std::span<std::uint8_t> frame);

// Type 6, a controller speaking the C-mode Host Link frame: "@uuRR" reads of its words from 226.
class SimHostLinkController : public SimMeter {
public:
    std::uint8_t Unit = 0;
    std::array<std::uint16_t, 6> Words{};
    std::string EndCode = "00";
    bool Silent = false;
    std::vector<std::string> Requests; // frames taken, without the carriage return
    void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) override;

private:
    std::string Line_;
};
