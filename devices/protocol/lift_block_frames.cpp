/*
 * Builds serial request frames and checks the answers of the line controller. FrameError holds the
 * shared length and letter test. Each Check function calls it with its own frame size and reads
 * bytes only after it passes. It then either maps the status through AnswerStatusError or compares
 * the echoed byte.
 */
#include "devices/protocol/lift_block_frames.h"

#include "devices/protocol/lift_block_errors.h"

#include <algorithm>

namespace {

// Length and letter of an answer of exactly size bytes: 0 when both are right.
std::uint8_t FrameError(std::uint8_t letter, std::span<const std::uint8_t> answer, std::size_t size) {
    // The letter is tested before the length, so a wrong first byte gives 4 even in a short
    // answer. Example: three bytes beginning with 'X' give 1, and five give 4.
    if (answer.empty())
        return LineError::NoRsAnswer;
    if (answer[0] != letter)
        return LineError::BadRsByte;
    if (answer.size() < size)
        return LineError::NoRsAnswer;
    if (answer.size() > size)
        return LineError::BadRsByte;
    return LineError::None;
}

} // namespace

RequestFrame MakeRequestFrame(std::uint8_t letter, std::uint8_t address, std::uint8_t command,
                              std::uint8_t parameter) {
    return {letter, address, command, parameter};
}

std::uint8_t AnswerStatusError(std::uint8_t letter, std::uint8_t status) {
    switch (status) {
    case 1:
        return LineError::None;
    case 0:
        return LineError::NoDeviceAnswer;
    case 2:
        return LineError::LineStuck;
    case 3:
        // Statuses 3 and 4 have their own meaning only after 'X'; after 'Z' or 'z' they give 4.
        return letter == LineLetter::Exchange ? LineError::CrcError : LineError::BadRsByte;
    case 4:
        return letter == LineLetter::Exchange ? LineError::ExtraPulse : LineError::BadRsByte;
    default:
        return LineError::BadRsByte;
    }
}

LineAnswer CheckLineAnswer(std::uint8_t letter, std::span<const std::uint8_t> answer) {
    LineAnswer result;
    result.Error = FrameError(letter, answer, AnswerFrameSize);
    if (result.Error != LineError::None)
        return result;
    // These fields keep their zeros on a frame error; after a status error they still hold what
    // came.
    result.Status = answer[1];
    result.First = answer[2];
    result.Second = answer[3];
    result.Error = AnswerStatusError(letter, result.Status);
    return result;
}

LetterAnswer CheckLetterAnswer(std::uint8_t letter, std::span<const std::uint8_t> answer) {
    LetterAnswer result;
    result.Error = FrameError(letter, answer, LetterAnswerSize);
    if (result.Error == LineError::None)
        result.Value = answer[1];
    return result;
}

LetterAnswer CheckEchoAnswer(std::uint8_t letter, std::uint8_t value, std::span<const std::uint8_t> answer) {
    LetterAnswer result = CheckLetterAnswer(letter, answer);
    // The echo is compared only when the frame itself passed.
    if (result.Error == LineError::None && result.Value != value)
        result.Error = LineError::BadRsByte;
    return result;
}

BlockAnswer CheckBlockAnswer(std::span<const std::uint8_t> answer) {
    BlockAnswer result;
    result.Error = FrameError(LineLetter::BlockRead, answer, BlockAnswerSize);
    if (result.Error != LineError::None)
        return result;
    std::copy_n(answer.begin() + 1, BlockSize, result.Bytes.begin());
    // The mask 0xE0 takes the top three bits: 0xE5 is ready, and 0xC5 is not.
    result.Ready = (result.Bytes[BlockSize - 1] & 0xE0) == 0xE0;
    return result;
}
