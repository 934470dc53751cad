#pragma once
// 16-byte command packet and answer check of the KM-5 heat meter family.
//
// Packet: identifier (4 bytes, little-endian; 0 becomes "QRST"), command, nine zeros, XOR and 8-bit sum of
// bytes 0..13. Answer: 72 bytes for a command above 63, else 32; identifier, command, ..., XOR and sum of all
// bytes but the last two.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t TbnCommandSize = 16;
inline constexpr std::size_t TbnLongAnswerSize = 72;
inline constexpr std::size_t TbnShortAnswerSize = 32;
// Stands in for the identifier 0: the bytes 'Q' 'R' 'S' 'T'.
inline constexpr std::uint32_t TbnAnyIdentifier = 0x54535251;

using TbnPacket = std::array<std::uint8_t, TbnCommandSize>;

TbnPacket TbnCommand(std::uint32_t identifier, std::uint8_t command);
// Identifier of a packet (bytes 0..3, little-endian) and its command (byte 4).
std::uint32_t TbnPacketIdentifier(const TbnPacket& packet);
std::uint8_t TbnPacketCommand(const TbnPacket& packet);
// Length of the answer to a command.
std::size_t TbnAnswerSize(std::uint8_t command);
// The answer has the length of the command's answer, the expected identifier (0 accepts any), the command
// echoed at byte 4, and the XOR and the sum of the bytes before them as its last two bytes.
bool TbnAnswerOk(std::span<const std::uint8_t> answer, std::uint32_t expectedIdentifier,
                 std::uint8_t command);
