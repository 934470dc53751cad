// Letter commands to the line controller itself, and their network forms.
#include "devices/protocol/lift_block.h"

#include "devices/lines/serial_line_transport.h"
#include "devices/protocol/lift_block_frames.h"

namespace {

// Address the CMD3 requests in this file use for the line head itself rather than for a device
// (`Address`).
constexpr std::uint8_t LineHeadAddress = 0;
constexpr std::uint8_t ThresholdCommand = 3;
constexpr std::uint8_t VersionCommand = 248;
constexpr std::uint8_t VersionData = 64;
constexpr std::uint8_t SettingRepeat = 0x81;

} // namespace

// Sends the letter and its value as two bytes. Succeeds only when CheckEchoAnswer accepts the
// answer for this letter and value. Transact returns how many bytes it read, so a short or empty
// answer is passed on as a span of that length. Error is reset to None first, except on a closed
// port, where SerialReady has set PortClosed.
bool LIFTBLOCK::EchoCommand(std::uint8_t letter, std::uint8_t value) {
    if (!SerialReady())
        return false;
    Error = LineError::None;
    const std::uint8_t request[] = {letter, value};
    std::uint8_t answer[LetterAnswerSize] = {};
    const int got = Transact(request, letter, answer, LetterAnswerSize);
    Error = CheckEchoAnswer(letter, value, std::span<const std::uint8_t>(answer, got)).Error;
    return Error == LineError::None;
}

// Makes the same exchange as EchoCommand but returns the byte CheckLetterAnswer extracts. A closed
// port also returns 0, so callers must read Error to tell a real zero from a failure.
std::uint8_t LIFTBLOCK::LetterQuery(std::uint8_t letter, std::uint8_t value) {
    if (!SerialReady())
        return 0;
    Error = LineError::None;
    const std::uint8_t request[] = {letter, value};
    std::uint8_t answer[LetterAnswerSize] = {};
    const int got = Transact(request, letter, answer, LetterAnswerSize);
    const LetterAnswer checked = CheckLetterAnswer(letter, std::span<const std::uint8_t>(answer, got));
    Error = checked.Error;
    return checked.Value;
}

// On the network kinds the value goes to the line head as CMD3 command 3, and both answer bytes
// are kept. On the serial kinds it is an echoed letter command. The field is stored in every case,
// and ThresholdStale_ records that the device may not hold it.
bool LIFTBLOCK::SetThreshold(std::uint8_t value) {
    bool ok = false;
    if (IsNetworkKind()) {
        Error = LineError::None;
        // When the network is not ready, ok stays false and NetworkReady replaces the None just
        // set with PortClosed.
        if (NetworkReady()) {
            std::uint8_t first = 0, second = 0;
            ok = Network_->Cmd3(LineHeadAddress, ThresholdCommand, value, SettingRepeat, first, second);
            if (ok) {
                AnswerLow = first;
                AnswerHigh = second;
            } else {
                Error = NetFailure();
            }
        }
    } else {
        ok = EchoCommand(LineLetter::Threshold, value);
    }
    Threshold = value;
    ThresholdStale_ = !ok;
    return ok;
}

bool LIFTBLOCK::SetPulseWidth(std::uint8_t value) {
    // On the network kinds the short-circuit makes ok true without sending anything, so only the
    // field changes and the stale flag is cleared.
    const bool ok = IsNetworkKind() || EchoCommand(LineLetter::PulseWidth, value);
    PulseWidth = value;
    PulseWidthStale_ = !ok;
    return ok;
}

bool LIFTBLOCK::SetAttempts(std::uint8_t value) {
    const bool ok = IsNetworkKind() || EchoCommand(LineLetter::Attempts, value);
    Attempts = value;
    AttemptsStale_ = !ok;
    return ok;
}

bool LIFTBLOCK::SetAudioChannel(std::uint8_t value) {
    const bool ok = IsNetworkKind() || EchoCommand(LineLetter::AudioChannel, value);
    // Unlike the other setters, no stale flag is kept for the audio channel.
    AudioChannel = value;
    return ok;
}

// The network kinds have no link-test letter: the result is 0 with Error None.
std::uint8_t LIFTBLOCK::TestLink() {
    if (IsNetworkKind()) {
        Error = LineError::None;
        return 0;
    }
    return LetterQuery(LineLetter::TestLink, 0);
}

// Asks the line head with CMD3 248/64. The second answer byte is the major version and the first
// the minor. Both outputs stay 0 on failure.
bool LIFTBLOCK::NetVersion(std::uint8_t& major, std::uint8_t& minor) {
    major = 0;
    minor = 0;
    Error = LineError::None;
    if (!NetworkReady())
        return false;
    std::uint8_t first = 0, second = 0;
    if (!Network_->Cmd3(LineHeadAddress, VersionCommand, VersionData, SettingRepeat, first, second)) {
        Error = NetFailure();
        return false;
    }
    AnswerLow = first;
    AnswerHigh = second;
    major = second;
    minor = first;
    return true;
}

// Each call makes its own request, so reading major then minor costs two exchanges. On serial the
// letter answer packs major in the high nibble: 0x23 gives major 2, minor 3.
std::uint8_t LIFTBLOCK::GetVersionMajor() {
    if (IsNetworkKind()) {
        std::uint8_t major = 0, minor = 0;
        NetVersion(major, minor);
        return major;
    }
    return static_cast<std::uint8_t>(LetterQuery(LineLetter::Version, 0) >> 4);
}

std::uint8_t LIFTBLOCK::GetVersionMinor() {
    if (IsNetworkKind()) {
        std::uint8_t major = 0, minor = 0;
        NetVersion(major, minor);
        return minor;
    }
    return static_cast<std::uint8_t>(LetterQuery(LineLetter::Version, 0) & 0x0F);
}

// On the network kinds this reports success with value 0 and sends no request.
bool LIFTBLOCK::ReadLineRegister(std::uint8_t index, std::uint8_t& value) {
    value = 0;
    if (IsNetworkKind()) {
        Error = LineError::None;
        return true;
    }
    value = LetterQuery(LineLetter::Register, index);
    return Error == LineError::None;
}

// A two-stage exchange. The Memory letter goes alone, and answerLength 1 makes Transact stop after
// its echo. Then the address goes low byte first (0x1234 sends 0x34, 0x12), and one more byte is
// read behind the echo. Any break leaves got short, and CheckLetterAnswer then reports it.
bool LIFTBLOCK::ReadLineMemory(std::uint16_t address, std::uint8_t& value) {
    value = 0;
    if (IsNetworkKind())
        return false;
    if (!SerialReady())
        return false;
    Error = LineError::None;
    const std::uint8_t letter[] = {LineLetter::Memory};
    std::uint8_t answer[LetterAnswerSize] = {};
    int got = Transact(letter, LineLetter::Memory, answer, 1);
    if (got == 1 && answer[0] == LineLetter::Memory) {
        const std::uint8_t where[] = {static_cast<std::uint8_t>(address & 0xFF),
                                      static_cast<std::uint8_t>(address >> 8)};
        if (Serial_->Write(where, 2))
            got += Serial_->Read(answer + 1, 1);
    }
    const LetterAnswer checked =
        CheckLetterAnswer(LineLetter::Memory, std::span<const std::uint8_t>(answer, got));
    Error = checked.Error;
    value = checked.Value;
    return Error == LineError::None;
}

// Returns true only for a valid answer that CheckBlockAnswer marks ready. A valid but not ready
// answer still copies the seven bytes and returns false with Error None.
bool LIFTBLOCK::ReadBlock(std::uint8_t address, std::array<std::uint8_t, 7>& block) {
    AnswerLow = 0;
    AnswerHigh = 0;
    if (IsNetworkKind()) {
        Error = LineError::NotOnThisLine;
        return false;
    }
    if (!SerialReady())
        return false;
    Error = LineError::None;
    const std::uint8_t request[] = {LineLetter::BlockRead, address};
    std::uint8_t answer[BlockAnswerSize] = {};
    const int got = Transact(request, LineLetter::BlockRead, answer, BlockAnswerSize);
    const BlockAnswer checked = CheckBlockAnswer(std::span<const std::uint8_t>(answer, got));
    Error = checked.Error;
    if (Error != LineError::None)
        return false;
    block = checked.Bytes;
    return checked.Ready;
}

// The checked answer byte is reinterpreted as signed, so 0xFF comes back as -1. 0 is also returned
// on the network kinds (NotOnThisLine) and on a closed port.
std::int8_t LIFTBLOCK::LineTest(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    AnswerLow = 0;
    AnswerHigh = 0;
    if (IsNetworkKind()) {
        Error = LineError::NotOnThisLine;
        return 0;
    }
    if (!SerialReady())
        return 0;
    Error = LineError::None;
    const std::uint8_t request[] = {LineLetter::LineTest, a, b, c};
    std::uint8_t answer[LetterAnswerSize] = {};
    const int got = Transact(request, LineLetter::LineTest, answer, LetterAnswerSize);
    const LetterAnswer checked =
        CheckLetterAnswer(LineLetter::LineTest, std::span<const std::uint8_t>(answer, got));
    Error = checked.Error;
    return static_cast<std::int8_t>(checked.Value);
}
