#pragma once
// Datagrams of the serial tunnel to a serial-to-UDP converter. Every datagram starts with a 5-byte header
// (command, packet number, length; little-endian); the int32 fields of the command follow. Pure: bytes in,
// values out.
#include <cstdint>
#include <string>
#include <string_view>

namespace TunnelCommand {
inline constexpr std::uint8_t Open = 1;
inline constexpr std::uint8_t Close = 2;
inline constexpr std::uint8_t SetTimeout = 3;
inline constexpr std::uint8_t ModemStatus = 4;
inline constexpr std::uint8_t Escape = 5;
inline constexpr std::uint8_t LineStatus = 6;
inline constexpr std::uint8_t Purge = 7;
inline constexpr std::uint8_t Write = 8;
inline constexpr std::uint8_t Read = 9;
inline constexpr std::uint8_t Transact = 10;
inline constexpr std::uint8_t GetVolume = 11;
inline constexpr std::uint8_t SetVolume = 12;
inline constexpr std::uint8_t Record = 13;
} // namespace TunnelCommand

inline constexpr int TunnelHeaderSize = 5;
// Header and one int32 (a result, a time-out, a code) or two int16.
inline constexpr int TunnelShortSize = 9;
// Header, result, error word, status flags, input queue, output queue.
inline constexpr int TunnelStatusSize = 25;
// Header and the six port settings of an open.
inline constexpr int TunnelOpenSize = 29;
// Header and the five fields of a write-then-read before its request bytes.
inline constexpr int TunnelTransactHeadSize = 25;
// Bytes one write or read carries at most.
inline constexpr int TunnelMaxData = 1000;

struct TunnelHeader {
    std::uint8_t Command = 0;
    std::uint16_t PacketNumber = 0;
    std::uint16_t Length = 0; // data bytes, or the flag and the result of a recording command
};

// The port state of the answers to write, read, write-then-read and the status query.
struct TunnelPortState {
    std::int32_t Result = -1; // 0 = success
    std::uint32_t ErrorWord = 0;
    std::uint32_t StatusFlags = 0;
    std::uint32_t InQueue = 0;
    std::uint32_t OutQueue = 0;
};

// A datagram of size bytes (at least the header) with the header filled in.
std::string MakeTunnelDatagram(const TunnelHeader& header, std::size_t size);
// The header of a datagram; false when it is shorter than the header.
bool ReadTunnelHeader(std::string_view datagram, TunnelHeader& header);
void SetTunnelPacketNumber(std::string& datagram, std::uint16_t number);

void PutTunnelInt32(std::string& datagram, std::size_t offset, std::int32_t value);
void PutTunnelInt16(std::string& datagram, std::size_t offset, std::int16_t value);
// 0 for bytes past the end.
std::int32_t TunnelInt32(std::string_view datagram, std::size_t offset);
std::int16_t TunnelInt16(std::string_view datagram, std::size_t offset);

// The port state after the header; the fields past the end read 0 (Result -1 when even that is missing).
TunnelPortState ReadTunnelPortState(std::string_view datagram);
void PutTunnelPortState(std::string& datagram, const TunnelPortState& state);

// How an answer datagram waiting on the socket relates to the request: its size first (a datagram of 0 or 1
// byte is no answer, a shorter one ends the request), then, once received, command and packet number.
enum class TunnelAnswerCheck {
    Answer,       // the answer to the request
    NoAnswer,     // 0 or 1 byte: not an answer, dropped
    Short,        // more than 1 but fewer than the answer size
    WrongCommand, // another command: skipped
    WrongPacket,  // an answer to an earlier request: skipped
};
TunnelAnswerCheck CheckTunnelAnswerSize(std::size_t waiting, std::size_t answerSize);
TunnelAnswerCheck CheckTunnelAnswer(std::string_view answer, std::uint8_t command,
                                    std::uint16_t packetNumber);
