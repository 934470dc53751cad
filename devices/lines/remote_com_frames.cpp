/*
 * Encodes and decodes tunnel datagrams in little-endian order, one byte at a time. Every access
 * goes through Byte and PutByte: reads past the end give 0 and writes past the end are ignored, so
 * a short datagram yields zeros instead of faulting. Answers are checked in two steps:
 * CheckTunnelAnswerSize on the waiting size before receiving, then CheckTunnelAnswer on the
 * received header.
 */
#include "devices/lines/remote_com_frames.h"

namespace {

// The port state follows the header: result at 5, error word at 9, flags at 13, input queue at 17
// and output queue at 21..24, 25 bytes in all.
constexpr std::size_t ResultOffset = 5;

std::uint8_t Byte(std::string_view data, std::size_t offset) {
    return offset < data.size() ? static_cast<std::uint8_t>(data[offset]) : 0;
}

void PutByte(std::string& data, std::size_t offset, std::uint8_t value) {
    if (offset < data.size())
        data[offset] = static_cast<char>(value);
}

} // namespace

std::string MakeTunnelDatagram(const TunnelHeader& header, std::size_t size) {
    // A size below 5 is raised to the header size.
    std::string datagram(size < TunnelHeaderSize ? TunnelHeaderSize : size, '\0');
    datagram[0] = static_cast<char>(header.Command);
    SetTunnelPacketNumber(datagram, header.PacketNumber);
    // Low byte first: a length of 300 is stored as 0x2C, 0x01.
    PutByte(datagram, 3, static_cast<std::uint8_t>(header.Length & 0xFF));
    PutByte(datagram, 4, static_cast<std::uint8_t>(header.Length >> 8));
    return datagram;
}

bool ReadTunnelHeader(std::string_view datagram, TunnelHeader& header) {
    if (datagram.size() < static_cast<std::size_t>(TunnelHeaderSize))
        return false;
    header.Command = Byte(datagram, 0);
    header.PacketNumber = static_cast<std::uint16_t>(Byte(datagram, 1) | Byte(datagram, 2) << 8);
    header.Length = static_cast<std::uint16_t>(Byte(datagram, 3) | Byte(datagram, 4) << 8);
    return true;
}

void SetTunnelPacketNumber(std::string& datagram, std::uint16_t number) {
    PutByte(datagram, 1, static_cast<std::uint8_t>(number & 0xFF));
    PutByte(datagram, 2, static_cast<std::uint8_t>(number >> 8));
}

void PutTunnelInt32(std::string& datagram, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // For example, -2 is stored as FE FF FF FF.
    for (std::size_t i = 0; i < 4; ++i)
        PutByte(datagram, offset + i, static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutTunnelInt16(std::string& datagram, std::size_t offset, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    PutByte(datagram, offset, static_cast<std::uint8_t>(v & 0xFF));
    PutByte(datagram, offset + 1, static_cast<std::uint8_t>(v >> 8));
}

std::int32_t TunnelInt32(std::string_view datagram, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(Byte(datagram, offset + i)) << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::int16_t TunnelInt16(std::string_view datagram, std::size_t offset) {
    return static_cast<std::int16_t>(Byte(datagram, offset) | Byte(datagram, offset + 1) << 8);
}

TunnelPortState ReadTunnelPortState(std::string_view datagram) {
    TunnelPortState state;
    // Fewer than 9 bytes give the defaults, with Result -1. Between 9 and 25 bytes, the fields
    // past the end read 0.
    if (datagram.size() < ResultOffset + 4)
        return state;
    state.Result = TunnelInt32(datagram, ResultOffset);
    state.ErrorWord = static_cast<std::uint32_t>(TunnelInt32(datagram, ResultOffset + 4));
    state.StatusFlags = static_cast<std::uint32_t>(TunnelInt32(datagram, ResultOffset + 8));
    state.InQueue = static_cast<std::uint32_t>(TunnelInt32(datagram, ResultOffset + 12));
    state.OutQueue = static_cast<std::uint32_t>(TunnelInt32(datagram, ResultOffset + 16));
    return state;
}

void PutTunnelPortState(std::string& datagram, const TunnelPortState& state) {
    PutTunnelInt32(datagram, ResultOffset, state.Result);
    PutTunnelInt32(datagram, ResultOffset + 4, static_cast<std::int32_t>(state.ErrorWord));
    PutTunnelInt32(datagram, ResultOffset + 8, static_cast<std::int32_t>(state.StatusFlags));
    PutTunnelInt32(datagram, ResultOffset + 12, static_cast<std::int32_t>(state.InQueue));
    PutTunnelInt32(datagram, ResultOffset + 16, static_cast<std::int32_t>(state.OutQueue));
}

TunnelAnswerCheck CheckTunnelAnswerSize(std::size_t waiting, std::size_t answerSize) {
    if (waiting <= 1)
        return TunnelAnswerCheck::NoAnswer;
    // A datagram longer than answerSize still counts as an answer.
    if (waiting < answerSize)
        return TunnelAnswerCheck::Short;
    return TunnelAnswerCheck::Answer;
}

TunnelAnswerCheck CheckTunnelAnswer(std::string_view answer, std::uint8_t command,
                                    std::uint16_t packetNumber) {
    TunnelHeader header;
    // Fewer than 5 bytes cannot hold a header.
    if (!ReadTunnelHeader(answer, header))
        return TunnelAnswerCheck::Short;
    if (header.Command != command)
        return TunnelAnswerCheck::WrongCommand;
    if (header.PacketNumber != packetNumber)
        return TunnelAnswerCheck::WrongPacket;
    return TunnelAnswerCheck::Answer;
}
