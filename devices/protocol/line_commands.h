#pragma once
// Compound operations on a lift block's device: controller parameters, configuration bytes, 16-bit words,
// the reset and voice commands, and the service dialogue of the lift controller (a byte-by-byte exchange
// carried by the alternating commands 20 and 21).
//
// Every function takes a LIFTBLOCK whose device is already selected (SelectDevice) and whose line the
// caller holds for the whole call. They stop at the first failing request or echo check; the block's Error
// then tells why (LineError codes; NoAck for a missing acknowledgement or a wrong service echo).
#include "devices/protocol/lift_block.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

// Waits between the steps of a sequence. The default sleeps; a worker thread passes one that also ends
// early when it is told to stop, tests one that only records.
using LinePause = std::function<void(std::chrono::milliseconds)>;
void SleepLinePause(std::chrono::milliseconds time);

// Bytes of the service dialogue.
namespace ServiceCode {
inline constexpr std::uint8_t F0 = 0xF0; // select a register for writing; starts reset and stop
inline constexpr std::uint8_t F1 = 0xF1; // read a register
inline constexpr std::uint8_t F2 = 0xF2; // confirm the selected register
inline constexpr std::uint8_t F3 = 0xF3; // value for the selected register
inline constexpr std::uint8_t F4 = 0xF4;
inline constexpr std::uint8_t F5 = 0xF5; // word address, high byte
inline constexpr std::uint8_t F6 = 0xF6; // word value, low byte
inline constexpr std::uint8_t F7 = 0xF7; // word value, high byte: writes the word
inline constexpr std::uint8_t F8 = 0xF8; // word address, low byte
inline constexpr std::uint8_t F9 = 0xF9;
inline constexpr std::uint8_t Reset = 0xFA;
inline constexpr std::uint8_t Stop = 0xFB;
inline constexpr std::uint8_t Dump = 0xFC;
inline constexpr std::uint8_t FF = 0xFF;
inline constexpr std::uint8_t End = 'A';
} // namespace ServiceCode

inline constexpr auto WordWritePause = std::chrono::milliseconds(8); // after a word was written
inline constexpr std::uint8_t RelayRegister = 45; // service register with the relays in bits 0 and 1
inline constexpr std::size_t DumpHalfSize = 96;
using DumpHalf = std::array<std::uint8_t, DumpHalfSize>;

// True when bit 0 of the answer high byte is set; otherwise error NoAck.
bool CheckAck(LIFTBLOCK& block);

// Plain commands.
// Command 4: controller parameter n (101 program version, 108 and 109 extra state bytes); 0 on failure.
std::uint8_t ReadParameter(LIFTBLOCK& block, std::uint8_t n);
// Command 7, 20 times: the mean of the answer lows; 0 as soon as one request fails.
std::uint8_t MeasureLineLevel(LIFTBLOCK& block);
// Command 12 with 77 on the serial kinds; true without sending on the network kinds.
bool Command12(LIFTBLOCK& block);
// Command 58 (voice mode) on the network kinds; false without sending on the serial kinds.
bool SetNetVoiceMode(LIFTBLOCK& block, bool on);
bool Command90(LIFTBLOCK& block, std::uint8_t n);
// Command 100: the configuration byte (answer high); 0 on failure.
std::uint8_t ReadConfigByte(LIFTBLOCK& block, std::uint8_t index);
// Commands 100 (index) then 101 (value).
bool WriteConfigByte(LIFTBLOCK& block, std::uint8_t index, std::uint8_t value);
// Commands 120 (address high) and 121 (address low); value 0 on failure.
bool ReadWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t& value);
// Reads first; writes with 122 (value high) and 123 (value low) only when the word differs.
bool WriteWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t value,
               const LinePause& pause = SleepLinePause);
// Command 3 with 32, a wait of 10 s, command 3 with 0; no wait when the first command fails.
bool HardResetLiftController(LIFTBLOCK& block, const LinePause& pause = SleepLinePause);
// The same with a 2 s wait, serial kinds only.
bool ResetPulseShort(LIFTBLOCK& block, const LinePause& pause = SleepLinePause);

// Service dialogue.
// Command 19 up to 10 times; the next step goes with command 20.
bool ServiceSync(LIFTBLOCK& block);
// One byte with the current service command, which then alternates. Without noAck the answer must carry
// the acknowledgement.
bool ServiceStep(LIFTBLOCK& block, std::uint8_t byte, bool noAck);
// Each of these starts with its own ServiceSync.
bool ResetLiftController(LIFTBLOCK& block);
bool StopLift(LIFTBLOCK& block);
bool ServiceF4(LIFTBLOCK& block);
// The register's value; 0 on failure, the error left in the block.
std::uint8_t ServiceRead(LIFTBLOCK& block, std::uint8_t reg);
bool ServiceWrite(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t value);
bool ReadServiceByte(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t& value);
bool WriteServiceByte(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t value);
// The word's value; 0 on failure, the error left in the block.
std::uint16_t ServiceReadWord(LIFTBLOCK& block, std::uint16_t address);
// Reads first and writes only when the word differs.
bool ServiceWriteWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t value,
                      const LinePause& pause = SleepLinePause);
// Memory bytes 00..5F into first, 80..DF into second, byte 60 into extra.
bool ReadDump(LIFTBLOCK& block, DumpHalf& first, DumpHalf& second, std::uint8_t& extra);

// Relays in register 45.
bool SetRelay1(LIFTBLOCK& block, bool on);
bool SetRelay2(LIFTBLOCK& block, bool on);
// Writes relay 1 (and relay 2 as read) with every echo checked.
bool SwitchRelay1Checked(LIFTBLOCK& block, bool on);
// 0 or 1; 2 when the register could not be read.
std::uint8_t GetRelay1(LIFTBLOCK& block);
std::uint8_t GetRelay2(LIFTBLOCK& block);
