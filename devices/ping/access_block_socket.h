#pragma once
// The socket side of the access-block packets: sending with the socket's sequence counter and waiting for
// the block's answer. The packets themselves are built and checked by devices/access_block_frames.h.
#include "devices/protocol/access_block_frames.h"
#include "devices/transport/sockets_udp.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The status answer: code, sequence, one free byte, the 62-byte status record, check byte.
inline constexpr std::size_t FqteStatusAnswerSize = 66;
inline constexpr std::size_t FqteStatusRecordOffset = 3;
inline constexpr int FqteMinimumTries = 50;

using FqteStatusAnswer = std::array<std::uint8_t, FqteStatusAnswerSize>;

// False when the socket is not open. Otherwise the socket's sequence counter goes up by one, the packet
// is stamped with it and sent whole to the socket's peer; true when all of it went.
bool FqteSend(TUDP& socket, FqtePacket& packet);
// Up to max(tries, 50) checks 1 ms apart: once a datagram of at least size bytes waits, it is received;
// true when it was exactly size bytes.
bool FqteWaitData(TUDP& socket, std::uint8_t* buffer, int size, int tries);
// Waits for the 6-byte acknowledgement and checks it against the code and the socket's sequence number.
bool FqteReadAnswer(TUDP& socket, std::uint8_t code, int tries);
// Waits for the 66-byte status answer; true only when it echoes the code 'S' and the socket's sequence
// number and its bytes sum to 0.
bool FqteReadStatus(TUDP& socket, FqteStatusAnswer& answer, int tries);
