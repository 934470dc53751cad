// Fuzz target of the line protocol: the answer checks of the serial line controller, and a whole LIFTBLOCK
// request whose answer bytes are the input. The first input byte picks the operation; the rest is what the
// line controller sends back. Besides not crashing or reading past an answer, each check keeps its promise:
// success only for a whole answer with the right letter and status, a whole answer rebuilt from the values
// gives the same values, a byte more or less is refused, and every error is one of the table.
#include "devices/lines/serial_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/protocol/lift_block_frames.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scripted_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Byte 0 shifted right by two picks one of these thirteen letters.
constexpr std::uint8_t Letters[] = {'X', 'Z', 'z', '1', 'E', 'I', 'C', 'J', 'V', 'M', 'D', 'F', 'T'};

// Errors up to GatewayFailed count as known, except RsCrcError and NoAck, which none of these
// checks may report.
bool KnownError(std::uint8_t error) {
    return error <= LineError::GatewayFailed && error != LineError::RsCrcError && error != LineError::NoAck;
}

// Copies the answer with one zero byte added when extra is positive, or one byte dropped when
// extra is negative and the answer has any.
std::vector<std::uint8_t> With(Bytes in, int extra) {
    std::vector<std::uint8_t> bytes(in.begin(), in.end());
    if (extra > 0)
        bytes.push_back(0);
    else if (extra < 0 && !bytes.empty())
        bytes.pop_back();
    return bytes;
}

void LineAnswers(std::uint8_t letter, Bytes in) {
    const LineAnswer a = CheckLineAnswer(letter, in);
    FUZZ_CHECK(KnownError(a.Error) && a.Error != LineError::PortClosed);
    // Success requires a whole frame with the letter and status 1. The frame rebuilt from the
    // letter, status and both values must then give the same values.
    if (a.Error == LineError::None) {
        FUZZ_CHECK(in.size() == AnswerFrameSize && in[0] == letter && in[1] == 1);
        const std::uint8_t rebuilt[] = {letter, a.Status, a.First, a.Second};
        const LineAnswer again = CheckLineAnswer(letter, rebuilt);
        FUZZ_CHECK(again.Error == 0 && again.First == a.First && again.Second == a.Second);
    }
    // For a whole frame with the right letter, the error comes from the status byte alone. One
    // byte more must give BadRsByte and one byte fewer NoRsAnswer. Any other input must fail with
    // every field zero.
    if (in.size() == AnswerFrameSize && in[0] == letter) {
        FUZZ_CHECK(a.Error == AnswerStatusError(letter, in[1]) && a.Status == in[1]);
        FUZZ_CHECK(CheckLineAnswer(letter, With(in, 1)).Error == LineError::BadRsByte);
        FUZZ_CHECK(CheckLineAnswer(letter, With(in, -1)).Error == LineError::NoRsAnswer);
    } else {
        FUZZ_CHECK(a.Error != LineError::None && a.Status == 0 && a.First == 0 && a.Second == 0);
    }
}

void LetterAnswers(std::uint8_t letter, Bytes in) {
    // The expected value is answer byte 1, or 0 when the answer is shorter.
    const std::uint8_t value = in.size() > 1 ? in[1] : 0;
    const LetterAnswer a = CheckLetterAnswer(letter, in);
    const LetterAnswer echo = CheckEchoAnswer(letter, value, in);
    // Value + 1 never equals byte 1, even when 255 wraps to 0, so the echo check with it must
    // always fail.
    const LetterAnswer other = CheckEchoAnswer(letter, static_cast<std::uint8_t>(value + 1), in);
    const bool whole = in.size() == LetterAnswerSize && in[0] == letter;
    FUZZ_CHECK((a.Error == LineError::None) == whole && (echo.Error == LineError::None) == whole);
    FUZZ_CHECK(other.Error != LineError::None);
    FUZZ_CHECK(a.Error == LineError::None || a.Error == LineError::NoRsAnswer ||
               a.Error == LineError::BadRsByte);
    FUZZ_CHECK(whole ? a.Value == value : a.Value == 0);
}

void BlockAnswers(Bytes in) {
    const BlockAnswer a = CheckBlockAnswer(in);
    // Whole means the block answer size with 'F' first. The bytes after the 'F' are handed back,
    // and Ready needs the top three bits of the last byte, so 0xE5 is ready and 0xC5 is not.
    const bool whole = in.size() == BlockAnswerSize && in[0] == 'F';
    FUZZ_CHECK((a.Error == LineError::None) == whole);
    if (whole) {
        FUZZ_CHECK(std::equal(a.Bytes.begin(), a.Bytes.end(), in.begin() + 1));
        FUZZ_CHECK(a.Ready == ((in[BlockAnswerSize - 1] & 0xE0) == 0xE0));
    } else {
        FUZZ_CHECK(!a.Ready);
    }
}

void Requests(std::uint8_t pick, Bytes in) {
    LIFTBLOCK block;
    // The scripted device hands the input back as every answer the block reads.
    block.Init(
        0, std::make_unique<SerialLineTransport>(std::make_unique<COM>(std::make_unique<ScriptedDevice>(in))),
        false);
    FUZZ_CHECK(block.Open(0));
    block.Address = 17;
    block.RequestCommand = 1;
    bool ok = false;
    std::uint8_t value = 0;
    std::array<std::uint8_t, 7> bytes{};
    // Pick is byte 0 shifted right by two, so it runs from 0 to 63, and modulo 12 it picks the
    // request.
    switch (pick % 12) {
    case 0:
        ok = block.Exchange();
        // The X exchange answers 'X', status 1, high, then low; the Z exchange below takes low
        // before high.
        FUZZ_CHECK(ok == (in.size() >= 4 && in[0] == 'X' && in[1] == 1));
        if (ok)
            FUZZ_CHECK(block.AnswerHigh == in[2] && block.AnswerLow == in[3]);
        break;
    case 1:
        ok = block.ExchangeZ();
        FUZZ_CHECK(ok == (in.size() >= 4 && in[0] == 'Z' && in[1] == 1));
        if (ok)
            FUZZ_CHECK(block.AnswerLow == in[2] && block.AnswerHigh == in[3]);
        break;
    case 2:
        ok = block.QueryZ();
        break;
    case 3:
        ok = block.SendCommand(0, 1, 3);
        break;
    case 4:
        ok = block.SetThreshold(0x20);
        FUZZ_CHECK(ok == (in.size() >= 2 && in[0] == '1' && in[1] == 0x20));
        break;
    case 5:
        ok = block.SelectRay(3);
        FUZZ_CHECK(ok == (!in.empty() && in[0] == 3));
        // The current line becomes 3 only on success; otherwise it must be left as NoLine.
        FUZZ_CHECK(block.CurrentLine == (ok ? 3 : LIFTBLOCK::NoLine));
        break;
    case 6:
        ok = block.ReadLineRegister(7, value);
        FUZZ_CHECK(ok == (in.size() >= 2 && in[0] == 'M') && (!ok || value == in[1]));
        break;
    case 7:
        ok = block.ReadLineMemory(0x1234, value);
        break;
    case 8:
        ok = block.ReadBlock(17, bytes);
        FUZZ_CHECK(!ok || (in.size() >= 8 && in[0] == 'F' && (in[7] & 0xE0) == 0xE0));
        break;
    case 9:
        (void)block.LineTest(1, 2, 3);
        break;
    case 10:
        (void)block.GetVersionMajor();
        (void)block.TestLink();
        break;
    default:
        // With pick being byte 0 shifted right by two, bit 0x20 of pick is bit 7 of the input
        // byte.
        block.ProtocolX = static_cast<std::uint8_t>(pick & 0x20 ? 1 : 0);
        ok = block.SendCommandAuto(0, 1, 2);
        break;
    }
    // Whatever the request, the error must be known and never PortClosed. Success must leave no
    // error, and the error text is never empty.
    FUZZ_CHECK(KnownError(block.Error) && block.Error != LineError::PortClosed);
    FUZZ_CHECK(!ok || block.Error == LineError::None);
    FUZZ_CHECK(!block.ErrorText().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Bytes in(data + 1, size - 1);
    // The letter uses the upper six bits of byte 0 and the operation its low two, so the two vary
    // independently.
    const std::uint8_t letter = Letters[(data[0] >> 2) % std::size(Letters)];
    switch (data[0] % 4) {
    case 0:
        LineAnswers(letter, in);
        break;
    case 1:
        LetterAnswers(letter, in);
        break;
    case 2:
        BlockAnswers(in);
        break;
    default:
        Requests(data[0] >> 2, in);
        break;
    }
    return 0;
}
