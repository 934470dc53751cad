#pragma once
// UDP packets of the Ethernet access blocks: building a request and checking its 6-byte acknowledgement.
// Pure: the socket side (send with the socket's sequence counter, wait for the answer) calls these.
//
// Packet: code, 6-byte hardware address, sequence, 16-bit value (low byte first), data length n (<= 243),
// n data bytes, check byte; all n + 12 bytes sum to 0 modulo 256.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t FqtePacketSize = 255;
inline constexpr std::size_t FqteMaxData = 243;
inline constexpr std::size_t FqteDataOffset = 11;
inline constexpr std::size_t FqteAnswerSize = 6;

using FqtePacket = std::array<std::uint8_t, FqtePacketSize>;
using FqteMacAddress = std::array<std::uint8_t, 6>;

// Zeroes the packet, then stores code, address, value and data length (cut to 243). The caller writes the
// data at FqteDataOffset.
void FqteInitPacket(FqtePacket& packet, std::uint8_t code, const FqteMacAddress& address, std::uint16_t value,
                    std::size_t dataLength);
// Data length held in the packet, never above 243.
std::size_t FqteDataLength(const FqtePacket& packet);
// Bytes to send: data length + 12.
std::size_t FqtePacketLength(const FqtePacket& packet);
// Stores the check byte after the data.
void FqteSetChecksum(FqtePacket& packet);
// Stores the sequence number and the check byte; returns the bytes to send.
std::size_t FqteStampPacket(FqtePacket& packet, std::uint8_t sequence);
// True for exactly 6 bytes: code and sequence echoed at 0 and 1, 'O' 'K' at 3 and 4, byte sum 0.
bool FqteCheckAnswer(std::span<const std::uint8_t> answer, std::uint8_t code, std::uint8_t sequence);
void ClearMacAddress(FqteMacAddress& address);
