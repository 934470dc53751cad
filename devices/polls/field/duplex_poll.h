#pragma once
// The poll of a duplex data block (kind 12): the block is identified on every poll and, at the block's own
// period, the meter behind it is read into the record's table of 32 values (DuplexValues). PollDevice calls
// it on the polling thread with the block selected; false = the poll failed (PollDevice then clears
// DataValid). A read that finds a pause request between two of its exchanges ends as answered at once,
// with the values read so far.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ComThread;

// Device: the meter behind the block.
namespace DuplexMeter {
inline constexpr std::uint8_t FloatValues = 1; // identifier, then one query byte per value
inline constexpr std::uint8_t Tem05 = 2;       // registers read by the block itself
inline constexpr std::uint8_t Km5 = 3;         // 16-byte command packets
inline constexpr std::uint8_t Vist = 4;        // text commands and binary blocks
inline constexpr std::uint8_t Sku02 = 5;       // 34-byte requests, long and short frames
inline constexpr std::uint8_t HostLink = 6;    // C-mode Host Link "RR" word read
} // namespace DuplexMeter

// StatusByte of a Vist meter: how its last read went.
namespace VistStatus {
inline constexpr std::uint8_t Fine = 0;
inline constexpr std::uint8_t NotSent = 1;
inline constexpr std::uint8_t NoAnswer = 2;
inline constexpr std::uint8_t Started = 3;
inline constexpr std::uint8_t BadAnswer = 4; // too long, or not the letters of a block
inline constexpr std::uint8_t BadChecksum = 5;
inline constexpr std::uint8_t VdnRefused = 6;
} // namespace VistStatus

// A Tem05 meter is read at most once in this many polls of its block.
inline constexpr std::uint8_t Tem05MinReadPeriod = 10;

bool PollDuplexBlock(ComThread& thread);

// The reads of the meter types, thread.Current being the block.
bool ReadFloatMeter(ComThread& thread);
bool ReadTem05(ComThread& thread);
bool ReadKm5(ComThread& thread);
bool ReadVist(ComThread& thread);
bool ReadSku02(ComThread& thread);
bool ReadHostLink(ComThread& thread);

// One command and answer of a Km5 meter, up to tries times; the answer goes to the front of answer (72
// bytes). False also when a pause is asked for between two tries or more than five tries in a row bring
// nothing.
bool TbnExchange(ComThread& thread, const std::array<std::uint8_t, 16>& packet,
                 std::array<std::uint8_t, 72>& answer, int tries);

// The text commands and answers of a Vist meter; each sets StatusByte.
bool ViststrSendText(ComThread& thread, const std::string& text);
// Bytes up to and including '>', then a zero byte; false (status 4) when size - 1 bytes came first.
bool ViststrReceiveText(ComThread& thread, std::span<char> buffer);
bool ViststrExpectByte(ComThread& thread, std::uint8_t expected);
// "HPT", length n, checksum, type, n - 2 data bytes into data (256 bytes); dataCount: how many.
bool ViststrReceiveBlock(ComThread& thread, std::uint8_t& type, std::array<std::uint8_t, 256>& data,
                         std::size_t& dataCount);
// The version (first text: a number, '.', a number as hundredths) and the serial number (the number at the
// start of the third text) of the "/SYS SPC 0" block; false where the block does not hold one.
bool VistVersion(std::span<const std::uint8_t> data, float& version);
bool VistSerialNumber(std::span<const std::uint8_t> data, float& serial);

// One "RR" exchange of a Host Link controller: true once a carriage return ends an answer of more than
// two characters (answer: 256 bytes, cleared first).
bool RrExchange(ComThread& thread, const std::array<std::uint8_t, 17>& request,
                std::array<std::uint8_t, 256>& answer);
