// Plain commands to a device: parameters, configuration bytes, words, resets and the voice mode.
#include "devices/protocol/line_commands.h"

#include <thread>

namespace {

namespace Command {
// Command numbers sent through SendCommand as the request command; the parameter travels
// separately.
constexpr std::uint8_t Reset = 3;
constexpr std::uint8_t Parameter = 4;
constexpr std::uint8_t LineLevel = 7;
constexpr std::uint8_t Command12 = 12;
constexpr std::uint8_t VoiceMode = 58;
constexpr std::uint8_t Command90 = 90;
constexpr std::uint8_t ReadConfig = 100;
constexpr std::uint8_t WriteConfig = 101;
constexpr std::uint8_t WordAddressHigh = 120;
constexpr std::uint8_t WordAddressLow = 121;
constexpr std::uint8_t WordValueHigh = 122;
constexpr std::uint8_t WordValueLow = 123;
} // namespace Command

// Parameter of the first Reset command; the second Reset sends 0.
constexpr std::uint8_t ResetPulseOn = 32;
constexpr std::uint8_t Command12Parameter = 77;
constexpr std::uint8_t TenAttempts = 10;
// Passing 0 makes SendWithRetries use the block's own Attempts (at least one try).
constexpr std::uint8_t CachedAttempts = 0;
constexpr int LineLevelSamples = 20;

constexpr auto HardResetPulse = std::chrono::seconds(10);
constexpr auto ShortResetPulse = std::chrono::seconds(2);

std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}

std::uint8_t Low(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Two Reset commands with a pause between. If the first fails there is neither pause nor second
// command. The result is that of the second command.
bool ResetPulse(LIFTBLOCK& block, std::chrono::milliseconds time, const LinePause& pause) {
    if (!block.SendCommand(ResetPulseOn, Command::Reset, TenAttempts))
        return false;
    pause(time);
    return block.SendCommand(0, Command::Reset, TenAttempts);
}

} // namespace

void SleepLinePause(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

// Sets NoAck on failure but never clears an earlier error on success.
bool CheckAck(LIFTBLOCK& block) {
    if (block.AnswerHigh & 1)
        return true;
    block.Error = LineError::NoAck;
    return false;
}

// The same request is sent twice, and the answer to the second is used. A failed send or a missing
// acknowledgement both give 0, so only Error tells 0 from failure.
std::uint8_t ReadParameter(LIFTBLOCK& block, std::uint8_t n) {
    if (!block.SendCommand(n, Command::Parameter, 1) || !block.SendCommand(n, Command::Parameter, 1))
        return 0;
    return CheckAck(block) ? block.AnswerLow : 0;
}

// Integer mean, truncated: a sum of 2030 gives 101. Twenty bytes sum to at most 5100, so int
// cannot overflow and the result fits a byte.
std::uint8_t MeasureLineLevel(LIFTBLOCK& block) {
    int sum = 0;
    for (int i = 0; i < LineLevelSamples; ++i) {
        if (!block.SendCommand(0, Command::LineLevel, CachedAttempts))
            return 0;
        sum += block.AnswerLow;
    }
    return static_cast<std::uint8_t>(sum / LineLevelSamples);
}

bool Command12(LIFTBLOCK& block) {
    if (block.IsNetworkKind())
        return true;
    return block.SendCommand(Command12Parameter, Command::Command12, TenAttempts);
}

bool SetNetVoiceMode(LIFTBLOCK& block, bool on) {
    if (!block.IsNetworkKind())
        return false;
    return block.SendCommand(on ? 1 : 0, Command::VoiceMode, TenAttempts);
}

bool Command90(LIFTBLOCK& block, std::uint8_t n) {
    return block.SendCommand(n, Command::Command90, CachedAttempts);
}

// The configuration byte comes in AnswerHigh, not AnswerLow.
std::uint8_t ReadConfigByte(LIFTBLOCK& block, std::uint8_t index) {
    if (!block.SendCommand(index, Command::ReadConfig, CachedAttempts))
        return 0;
    return block.AnswerHigh;
}

// The index is selected with command 100 first; command 101 with the value is sent only if that
// succeeded.
bool WriteConfigByte(LIFTBLOCK& block, std::uint8_t index, std::uint8_t value) {
    return block.SendCommand(index, Command::ReadConfig, CachedAttempts) &&
           block.SendCommand(value, Command::WriteConfig, CachedAttempts);
}

// The word is taken from the answer to the second (low address) request: AnswerHigh 0x12 and
// AnswerLow 0x34 give 0x1234.
bool ReadWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t& value) {
    value = 0;
    if (!block.SendCommand(High(address), Command::WordAddressHigh, CachedAttempts) ||
        !block.SendCommand(Low(address), Command::WordAddressLow, CachedAttempts))
        return false;
    value = static_cast<std::uint16_t>(block.AnswerHigh << 8 | block.AnswerLow);
    return true;
}

// A failed read stops before any write. An equal word is not rewritten, and the pause follows only
// a real write.
bool WriteWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t value, const LinePause& pause) {
    std::uint16_t current = 0;
    if (!ReadWord(block, address, current))
        return false;
    if (current == value)
        return true;
    if (!block.SendCommand(High(value), Command::WordValueHigh, CachedAttempts) ||
        !block.SendCommand(Low(value), Command::WordValueLow, CachedAttempts))
        return false;
    pause(WordWritePause);
    return true;
}

// Unlike ResetPulseShort, this is sent on the network kinds as well.
bool HardResetLiftController(LIFTBLOCK& block, const LinePause& pause) {
    return ResetPulse(block, HardResetPulse, pause);
}

bool ResetPulseShort(LIFTBLOCK& block, const LinePause& pause) {
    if (block.IsNetworkKind())
        return false;
    return ResetPulse(block, ShortResetPulse, pause);
}
