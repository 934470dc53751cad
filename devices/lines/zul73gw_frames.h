#pragma once
// The CMD3 and CMD4 frames that the gateway and the network line head speak, byte for byte the same on
// UDP and on a serial port. A request ends with the sum of its bytes after ESC; an answer ends with the
// request's sum plus its own bytes after ESC. Pure: bytes in, values out.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::uint8_t FrameEsc = 27;
inline constexpr std::uint8_t Cmd3Code = 3;
inline constexpr std::uint8_t Cmd4Code = 4;
inline constexpr std::size_t Cmd3FrameSize = 8;
inline constexpr std::size_t Cmd3AnswerSize = 9;
inline constexpr std::size_t Cmd4MaxData = 64;       // request data bytes
inline constexpr std::size_t Cmd4MaxAnswerData = 63; // answer data bytes
inline constexpr std::size_t Cmd4AnswerHeadSize = 6; // ESC .. the count
inline constexpr std::size_t Cmd4AnswerBufferSize = 72;
// Answer status from which on the device answered.
inline constexpr std::uint8_t DeviceAnsweredStatus = 64;

// Which check an answer failed; each has its error code (FrameFaultCode).
enum class FrameFault {
    None,
    Esc,      // 7: the answer does not start with ESC
    Id,       // 8: another frame id
    Length,   // 9: a CMD4 answer whose length is not its count + 8
    Count,    // 9: a CMD4 answer count above 63
    Checksum, // 9: wrong answer checksum
    Status,   // 10: the device did not answer
};
int FrameFaultCode(FrameFault fault);

// Sum of the bytes modulo 256.
std::uint8_t FrameSum(std::span<const std::uint8_t> bytes);

std::array<std::uint8_t, Cmd3FrameSize> MakeCmd3Frame(std::uint8_t id, std::uint8_t address,
                                                      std::uint8_t command, std::uint8_t data,
                                                      std::uint8_t repeat);
// Data beyond Cmd4MaxData is not taken.
std::vector<std::uint8_t> MakeCmd4Frame(std::uint8_t id, std::uint8_t address, std::uint8_t command,
                                        std::span<const std::uint8_t> data);
// The checksum byte of a request frame.
std::uint8_t RequestSum(std::span<const std::uint8_t> frame);

struct Cmd3Answer {
    FrameFault Fault = FrameFault::None;
    std::uint8_t First = 0;  // answer byte 5: data low
    std::uint8_t Second = 0; // answer byte 6: data high
};
// Bytes missing from the answer read as 0. The two data bytes are given only on success.
Cmd3Answer CheckCmd3Answer(std::span<const std::uint8_t> answer, std::uint8_t id, std::uint8_t requestSum);

struct Cmd4Answer {
    FrameFault Fault = FrameFault::None;
    int Count = 0; // only on success
    std::array<std::uint8_t, Cmd4MaxData> Data{};
};
// The answer as received, whole: ESC, id, length, count, checksum, status in this order.
Cmd4Answer CheckCmd4Answer(std::span<const std::uint8_t> answer, std::uint8_t id, std::uint8_t requestSum);
// The first six bytes of an answer read from a serial port: ESC, id and the count.
FrameFault CheckCmd4AnswerHead(std::span<const std::uint8_t> head, std::uint8_t id);
