/*
 * Builds the 16-byte command packet and checks answers to it. Both directions use CheckBytes for
 * the XOR and the modulo-256 sum over all bytes but the last two, and the identifier is read and
 * written little-endian. TbnAnswerSize ties the command number to the exact answer length that
 * TbnAnswerOk requires.
 */
#include "devices/protocol/tbn_frames.h"

namespace {

constexpr std::size_t CommandOffset = 4;
constexpr std::uint8_t LastShortCommand = 63;

struct XorAndSum {
    std::uint8_t Xor = 0, Sum = 0;
};

XorAndSum CheckBytes(std::span<const std::uint8_t> bytes) {
    XorAndSum check;
    for (std::uint8_t b : bytes) {
        check.Xor ^= b;
        check.Sum = static_cast<std::uint8_t>(check.Sum + b);
    }
    return check;
}

std::uint32_t LittleEndianU32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

TbnPacket TbnCommand(std::uint32_t identifier, std::uint8_t command) {
    TbnPacket packet{};
    // The packet never carries 0 as identifier, while TbnAnswerOk takes an expected 0 as accepting
    // any identifier.
    if (identifier == 0)
        identifier = TbnAnyIdentifier;
    for (std::size_t i = 0; i < 4; ++i)
        packet[i] = static_cast<std::uint8_t>(identifier >> (8 * i));
    packet[CommandOffset] = command;
    // The packet was value-initialised, so bytes 5..13 are zero and enter the check as zeros.
    const XorAndSum check = CheckBytes(std::span<const std::uint8_t>(packet).first(TbnCommandSize - 2));
    packet[TbnCommandSize - 2] = check.Xor;
    packet[TbnCommandSize - 1] = check.Sum;
    return packet;
}

std::uint32_t TbnPacketIdentifier(const TbnPacket& packet) {
    return LittleEndianU32(packet);
}

std::uint8_t TbnPacketCommand(const TbnPacket& packet) {
    return packet[CommandOffset];
}

std::size_t TbnAnswerSize(std::uint8_t command) {
    // Command 63 gets the 32-byte answer and command 64 the 72-byte one.
    return command > LastShortCommand ? TbnLongAnswerSize : TbnShortAnswerSize;
}

bool TbnAnswerOk(std::span<const std::uint8_t> answer, std::uint32_t expectedIdentifier,
                 std::uint8_t command) {
    const std::size_t length = TbnAnswerSize(command);
    if (answer.size() != length)
        return false;
    // Reading bytes 0..3 is within bounds, since the length check above guarantees at least 32
    // bytes.
    if (expectedIdentifier != 0 && LittleEndianU32(answer) != expectedIdentifier)
        return false;
    if (answer[CommandOffset] != command)
        return false;
    const XorAndSum check = CheckBytes(answer.first(length - 2));
    return answer[length - 2] == check.Xor && answer[length - 1] == check.Sum;
}
