/*
 * Builds and checks the gateway's byte frames. Both builders put ESC, the command code and the id
 * at bytes 0 to 2 and end the frame with a sum over every byte after ESC. The checkers read fields
 * through At, so the missing bytes of a short answer read as 0 instead of running off the end.
 * Each checker reports the first test that fails, in a fixed order.
 */
#include "devices/lines/zul73gw_frames.h"

#include <algorithm>

namespace {

// An index past the end reads 0, which makes short answers fail their checks without reading
// outside the span.
std::uint8_t At(std::span<const std::uint8_t> bytes, std::size_t i) {
    return i < bytes.size() ? bytes[i] : 0;
}

// Sum of bytes first .. last (both included), missing bytes as 0.
std::uint8_t SumRange(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t last) {
    // The sum gathers in an unsigned, and the cast keeps it modulo 256.
    unsigned sum = 0;
    for (std::size_t i = first; i <= last; ++i)
        sum += At(bytes, i);
    return static_cast<std::uint8_t>(sum);
}

} // namespace

int FrameFaultCode(FrameFault fault) {
    // The codes are the ZUL73GW error numbers; Length, Count and Checksum share 9.
    switch (fault) {
    case FrameFault::None:
        return 0;
    case FrameFault::Esc:
        return 7;
    case FrameFault::Id:
        return 8;
    case FrameFault::Length:
    case FrameFault::Count:
    case FrameFault::Checksum:
        return 9;
    case FrameFault::Status:
        return 10;
    }
    // Reached only for a value outside the enumerators.
    return 9;
}

std::uint8_t FrameSum(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::uint8_t>(sum);
}

std::uint8_t RequestSum(std::span<const std::uint8_t> frame) {
    // Sums bytes 1 through the last but one, leaving out ESC and the checksum byte itself.
    return frame.size() < 2 ? 0 : SumRange(frame, 1, frame.size() - 2);
}

std::array<std::uint8_t, Cmd3FrameSize> MakeCmd3Frame(std::uint8_t id, std::uint8_t address,
                                                      std::uint8_t command, std::uint8_t data,
                                                      std::uint8_t repeat) {
    std::array<std::uint8_t, Cmd3FrameSize> frame = {FrameEsc, Cmd3Code, id,     address,
                                                     command,  data,     repeat, 0};
    // Example: id 5, address 1, command 2, data 0 and repeat 1 give 3+5+1+2+0+1 = 12 in byte 7.
    frame[7] = SumRange(frame, 1, 6);
    return frame;
}

std::vector<std::uint8_t> MakeCmd4Frame(std::uint8_t id, std::uint8_t address, std::uint8_t command,
                                        std::span<const std::uint8_t> data) {
    // The count byte at index 5 holds the clamped n, so it always matches the data appended.
    const std::size_t n = std::min(data.size(), Cmd4MaxData);
    std::vector<std::uint8_t> frame = {FrameEsc, Cmd4Code, id,
                                       address,  command,  static_cast<std::uint8_t>(n)};
    frame.insert(frame.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    // Before the push, frame.size() - 1 is the last data byte. Example: id 1, address 2, command 3
    // and data {10, 20} sum to 4+1+2+3+2+10+20 = 42.
    frame.push_back(SumRange(frame, 1, frame.size() - 1));
    return frame;
}

Cmd3Answer CheckCmd3Answer(std::span<const std::uint8_t> answer, std::uint8_t id, std::uint8_t requestSum) {
    Cmd3Answer result;
    // Answer layout: byte 7 is the status and byte 8 the checksum, which equals the request sum
    // plus bytes 1..7, modulo 256.
    if (At(answer, 0) != FrameEsc)
        result.Fault = FrameFault::Esc;
    else if (At(answer, 2) != id)
        result.Fault = FrameFault::Id;
    else if (static_cast<std::uint8_t>(requestSum + SumRange(answer, 1, 7)) != At(answer, 8))
        result.Fault = FrameFault::Checksum;
    else if (At(answer, 7) < DeviceAnsweredStatus)
        result.Fault = FrameFault::Status;
    if (result.Fault == FrameFault::None) {
        result.First = At(answer, 5);
        result.Second = At(answer, 6);
    }
    return result;
}

FrameFault CheckCmd4AnswerHead(std::span<const std::uint8_t> head, std::uint8_t id) {
    if (At(head, 0) != FrameEsc)
        return FrameFault::Esc;
    if (At(head, 2) != id)
        return FrameFault::Id;
    if (At(head, 5) > Cmd4MaxAnswerData)
        return FrameFault::Count;
    return FrameFault::None;
}

Cmd4Answer CheckCmd4Answer(std::span<const std::uint8_t> answer, std::uint8_t id, std::uint8_t requestSum) {
    Cmd4Answer result;
    // A CMD4 answer is ESC, code, id, address, command, count, the count data bytes, status and
    // checksum, so count + 8 bytes in all.
    const std::size_t count = At(answer, 5);
    if (At(answer, 0) != FrameEsc)
        result.Fault = FrameFault::Esc;
    else if (At(answer, 2) != id)
        result.Fault = FrameFault::Id;
    else if (answer.size() != count + 8)
        result.Fault = FrameFault::Length;
    else if (count > Cmd4MaxAnswerData)
        result.Fault = FrameFault::Count;
    else if (static_cast<std::uint8_t>(requestSum + SumRange(answer, 1, 6 + count)) != At(answer, 7 + count))
        result.Fault = FrameFault::Checksum;
    else if (At(answer, 6 + count) < DeviceAnsweredStatus)
        result.Fault = FrameFault::Status;
    if (result.Fault == FrameFault::None) {
        result.Count = static_cast<int>(count);
        // The data start right after the count byte.
        std::copy_n(answer.begin() + 6, count, result.Data.begin());
    }
    return result;
}
