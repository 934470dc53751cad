/*
 * Builds access-block request packets in a fixed 255-byte buffer and checks their
 * acknowledgements. A request is first set up, with its data written by the caller, then stamped
 * with a sequence and check byte just before sending; the answer check needs the same code and
 * sequence.
 */
#include "devices/protocol/access_block_frames.h"

#include <algorithm>

namespace {

// Byte 0 holds the code, bytes 1..6 the address, 7 the sequence, 8-9 the value and 10 the length;
// data starts at 11.
constexpr std::size_t CodeOffset = 0;
constexpr std::size_t AddressOffset = 1;
constexpr std::size_t SequenceOffset = 7;
constexpr std::size_t ValueOffset = 8;
constexpr std::size_t LengthOffset = 10;

std::uint8_t ByteSum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

} // namespace

void FqteInitPacket(FqtePacket& packet, std::uint8_t code, const FqteMacAddress& address, std::uint16_t value,
                    std::size_t dataLength) {
    packet.fill(0);
    packet[CodeOffset] = code;
    std::copy(address.begin(), address.end(), packet.begin() + AddressOffset);
    packet[ValueOffset] = static_cast<std::uint8_t>(value);
    packet[ValueOffset + 1] = static_cast<std::uint8_t>(value >> 8);
    packet[LengthOffset] = static_cast<std::uint8_t>(std::min(dataLength, FqteMaxData));
}

std::size_t FqteDataLength(const FqtePacket& packet) {
    // The length byte may have been written by hand; the check byte must stay inside the buffer.
    return std::min<std::size_t>(packet[LengthOffset], FqteMaxData);
}

std::size_t FqtePacketLength(const FqtePacket& packet) {
    return FqteDataLength(packet) + FqteDataOffset + 1;
}

// Rewrites the length byte with the clamped value, so length and check offset agree. The check
// byte is minus the sum of the bytes before it: a sum of 0x34 gives 0xCC, and the whole packet
// then sums to 0.
void FqteSetChecksum(FqtePacket& packet) {
    const std::size_t checkOffset = FqteDataOffset + FqteDataLength(packet);
    packet[LengthOffset] = static_cast<std::uint8_t>(FqteDataLength(packet));
    const std::uint8_t sum = ByteSum(std::span<const std::uint8_t>(packet.data(), checkOffset));
    packet[checkOffset] = static_cast<std::uint8_t>(-sum);
}

std::size_t FqteStampPacket(FqtePacket& packet, std::uint8_t sequence) {
    // Stored before the check byte, which covers it.
    packet[SequenceOffset] = sequence;
    FqteSetChecksum(packet);
    return FqtePacketLength(packet);
}

bool FqteCheckAnswer(std::span<const std::uint8_t> answer, std::uint8_t code, std::uint8_t sequence) {
    if (answer.size() != FqteAnswerSize)
        return false;
    // Bytes 2 and 5 are checked only through the zero sum.
    return answer[0] == code && answer[1] == sequence && answer[3] == 'O' && answer[4] == 'K' &&
           ByteSum(answer) == 0;
}

void ClearMacAddress(FqteMacAddress& address) {
    address.fill(0);
}
