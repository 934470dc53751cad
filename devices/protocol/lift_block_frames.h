#pragma once
// Frames between the workstation and a serial line controller: the request letters, the request bytes and
// the checks of the answers. Pure: bytes in, values out. A check looks at the length and the letter before
// it reads a byte; a short answer is error 1, a wrong letter, a wrong status or a long answer error 4.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace LineLetter {
inline constexpr std::uint8_t Exchange = 'X';     // request with the "CRC" exchange protocol
inline constexpr std::uint8_t ExchangeZ = 'Z';    // request with the older protocol
inline constexpr std::uint8_t QueryZ = 'z';       // one byte: ask the line controller for its answer
inline constexpr std::uint8_t Threshold = '1';    // receive threshold of the line
inline constexpr std::uint8_t Attempts = 'E';     // attempt count of the line controller
inline constexpr std::uint8_t PulseWidth = 'I';   // pulse width on the line
inline constexpr std::uint8_t AudioChannel = 'C'; // audio-channel mode
inline constexpr std::uint8_t TestLink = 'J';     // line measurement
inline constexpr std::uint8_t Version = 'V';      // version: major in the high nibble
inline constexpr std::uint8_t Register = 'M';     // a register of the line controller
inline constexpr std::uint8_t Memory = 'D';       // a byte of the line controller's memory
inline constexpr std::uint8_t BlockRead = 'F';    // fast block read of one device
inline constexpr std::uint8_t LineTest = 'T';     // line quality test
} // namespace LineLetter

inline constexpr std::size_t RequestFrameSize = 4; // letter, address, command, parameter
inline constexpr std::size_t AnswerFrameSize = 4;  // letter, status, two data bytes
inline constexpr std::size_t LetterAnswerSize = 2; // letter, one byte
inline constexpr std::size_t BlockSize = 7;        // bytes of a fast block read
inline constexpr std::size_t BlockAnswerSize = 1 + BlockSize;

using RequestFrame = std::array<std::uint8_t, RequestFrameSize>;

// 'X' or 'Z' request: letter, address, command, parameter.
RequestFrame MakeRequestFrame(std::uint8_t letter, std::uint8_t address, std::uint8_t command,
                              std::uint8_t parameter);

// Error code of an answer status: 'X' knows 0..4, 'Z' and 'z' know 0..2.
std::uint8_t AnswerStatusError(std::uint8_t letter, std::uint8_t status);

// Answer to 'X', 'Z' or 'z': letter, status, then the data bytes in the order they came ('X': data high
// first; 'Z' and 'z': data low first). Status and data are read only from a whole answer.
struct LineAnswer {
    std::uint8_t Error = 0;
    std::uint8_t Status = 0;
    std::uint8_t First = 0;
    std::uint8_t Second = 0;
};
LineAnswer CheckLineAnswer(std::uint8_t letter, std::span<const std::uint8_t> answer);

// Answer to a letter command: the letter, then one byte (an echoed value or a result).
struct LetterAnswer {
    std::uint8_t Error = 0;
    std::uint8_t Value = 0;
};
LetterAnswer CheckLetterAnswer(std::uint8_t letter, std::span<const std::uint8_t> answer);
// As CheckLetterAnswer, and the byte must echo the value sent.
LetterAnswer CheckEchoAnswer(std::uint8_t letter, std::uint8_t value, std::span<const std::uint8_t> answer);

// Answer to 'F': the letter and seven bytes; Ready when the seventh has its top three bits set.
struct BlockAnswer {
    std::uint8_t Error = 0;
    bool Ready = false;
    std::array<std::uint8_t, BlockSize> Bytes{};
};
BlockAnswer CheckBlockAnswer(std::span<const std::uint8_t> answer);
