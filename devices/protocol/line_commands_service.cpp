// The service dialogue of the lift controller. The device answers each step with its reply to the step
// before: it echoes command bytes and register numbers and gives data one step after it was asked for.
#include "devices/protocol/line_commands.h"

namespace {

using namespace ServiceCode;

// Command 19 starts the dialogue; after it the steps alternate 20 and 21, always beginning with
// 20.
constexpr std::uint8_t SyncCommand = 19;
constexpr std::uint8_t FirstStepCommand = 20;
constexpr std::uint8_t SecondStepCommand = 21;
constexpr int SyncTries = 10;
// ReadDump wraps ServiceSync, itself up to 10 exchanges, in up to 10 more tries: at most 100 sync
// exchanges.
constexpr int DumpSyncTries = 10;
// Dump indexes of the second half start at 0x80; 0x60 is the single extra byte read between the
// halves.
constexpr std::uint8_t DumpSecondHalf = 0x80;
constexpr std::uint8_t DumpExtraIndex = 0x60;

// Readable values for ServiceStep's noAck argument.
constexpr bool NoAck = true;
constexpr bool WithAck = false;

// The answer of the last step must be the device's reply `expected`.
bool Echo(LIFTBLOCK& block, std::uint8_t expected) {
    if (block.AnswerLow == expected)
        return true;
    block.Error = LineError::NoAck;
    return false;
}

// An acknowledged step whose answer must be `expected`.
bool StepEcho(LIFTBLOCK& block, std::uint8_t byte, std::uint8_t expected) {
    return ServiceStep(block, byte, WithAck) && Echo(block, expected);
}

std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}

std::uint8_t Low(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// F0 then the command byte three times: reset or stop.
bool RepeatedCommand(LIFTBLOCK& block, std::uint8_t command) {
    if (!ServiceSync(block) || !ServiceStep(block, F0, NoAck))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!ServiceStep(block, command, WithAck))
            return false;
    return true;
}

// For value 2, bit 1 and on, the result is 3; for value 3, bit 1 and off, it is 2.
std::uint8_t WithBit(std::uint8_t value, std::uint8_t bit, bool on) {
    return on ? static_cast<std::uint8_t>(value | bit) : static_cast<std::uint8_t>(value & ~bit);
}

// Reads register 45 in its own dialogue, then starts a new one. FF goes out, the changed value
// must answer FF, and End must be acknowledged. Error is checked instead of the read value because
// 0 is a valid register content.
bool SetRelay(LIFTBLOCK& block, std::uint8_t bit, bool on) {
    const std::uint8_t current = ServiceRead(block, RelayRegister);
    if (block.Error != LineError::None)
        return false;
    return ServiceSync(block) && ServiceStep(block, FF, NoAck) &&
           StepEcho(block, WithBit(current, bit, on), FF) && ServiceStep(block, End, WithAck);
}

// Returns 2 when the register could not be read, so it cannot be mistaken for a relay state.
std::uint8_t GetRelay(LIFTBLOCK& block, std::uint8_t bit) {
    const std::uint8_t value = ServiceRead(block, RelayRegister);
    if (block.Error != LineError::None)
        return 2;
    return (value & bit) ? 1 : 0;
}

} // namespace

// ServiceCommand is reset to 20 before every try so the next step starts the alternation
// correctly. Each try is a single Exchange, with no SendCommand retries.
bool ServiceSync(LIFTBLOCK& block) {
    for (int i = 0; i < SyncTries; ++i) {
        block.ServiceCommand = FirstStepCommand;
        block.RequestCommand = SyncCommand;
        block.RequestParam = 0;
        if (block.Exchange())
            return true;
    }
    return false;
}

bool ServiceStep(LIFTBLOCK& block, std::uint8_t byte, bool noAck) {
    // Only one try per step, since a repeated byte would shift the dialogue. The command toggles
    // only after a successful send, before the acknowledgement is checked.
    if (!block.SendCommand(byte, block.ServiceCommand, 1))
        return false;
    block.ServiceCommand = block.ServiceCommand == FirstStepCommand ? SecondStepCommand : FirstStepCommand;
    return noAck || CheckAck(block);
}

bool ResetLiftController(LIFTBLOCK& block) {
    return RepeatedCommand(block, Reset);
}

bool StopLift(LIFTBLOCK& block) {
    return RepeatedCommand(block, Stop);
}

bool ServiceF4(LIFTBLOCK& block) {
    return ServiceSync(block) && ServiceStep(block, F4, NoAck) && ServiceStep(block, F4, WithAck) &&
           ServiceStep(block, End, WithAck);
}

// Data arrives one step late, so the register's value is the answer to the End step, not to the
// step that sent reg.
std::uint8_t ServiceRead(LIFTBLOCK& block, std::uint8_t reg) {
    if (!ServiceSync(block) || !ServiceStep(block, F1, NoAck) || !StepEcho(block, reg, F1) ||
        !ServiceStep(block, End, WithAck))
        return 0;
    return block.AnswerLow;
}

// Each step must answer with the byte sent in the step before. The exception is the F3 step, which
// must answer 0; the End step then returns the value written.
bool ServiceWrite(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t value) {
    return ServiceSync(block) && ServiceStep(block, F0, NoAck) && StepEcho(block, reg, F0) &&
           StepEcho(block, F2, reg) && StepEcho(block, reg, F2) && StepEcho(block, F3, 0) &&
           StepEcho(block, value, F3) && StepEcho(block, End, value);
}

bool ReadServiceByte(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t& value) {
    // Error decides the result because 0 is also a valid register value.
    value = ServiceRead(block, reg);
    if (block.Error == LineError::None)
        return true;
    value = 0;
    return false;
}

bool WriteServiceByte(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t value) {
    ServiceWrite(block, reg, value);
    return block.Error == LineError::None;
}

// The low byte is the answer to the F9 step. The FF step must answer F9, and the End step's answer
// is the high byte: low 0x34 and high 0x12 give 0x1234.
std::uint16_t ServiceReadWord(LIFTBLOCK& block, std::uint16_t address) {
    if (!ServiceSync(block) || !ServiceStep(block, F5, NoAck) || !StepEcho(block, High(address), F5) ||
        !StepEcho(block, F8, High(address)) || !StepEcho(block, Low(address), F8) ||
        !ServiceStep(block, F9, WithAck))
        return 0;
    const std::uint8_t low = block.AnswerLow;
    if (!StepEcho(block, FF, F9) || !ServiceStep(block, End, WithAck))
        return 0;
    return static_cast<std::uint16_t>(block.AnswerLow << 8 | low);
}

// Continues the dialogue ServiceReadWord left open, with no new sync. F6, the low byte, F7, then
// the high byte, each echoing the byte before. An equal word is left unwritten.
bool ServiceWriteWord(LIFTBLOCK& block, std::uint16_t address, std::uint16_t value, const LinePause& pause) {
    const std::uint16_t current = ServiceReadWord(block, address);
    if (block.Error != LineError::None)
        return false;
    if (current == value)
        return true;
    if (!ServiceStep(block, F6, NoAck) || !StepEcho(block, Low(value), F6) ||
        !StepEcho(block, F7, Low(value)) || !StepEcho(block, High(value), F7))
        return false;
    pause(WordWritePause);
    return true;
}

// For each index j, sending j must answer Dump, and the following acknowledged Dump step returns
// byte j. Index 0x60 is read between the halves with an unacknowledged Dump step. The final step
// resends 0x60 and only checks its echo.
bool ReadDump(LIFTBLOCK& block, DumpHalf& first, DumpHalf& second, std::uint8_t& extra) {
    bool synced = false;
    for (int i = 0; i < DumpSyncTries && !synced; ++i)
        synced = ServiceSync(block);
    if (!synced || !ServiceStep(block, Dump, NoAck))
        return false;
    for (std::size_t j = 0; j < DumpHalfSize; ++j) {
        if (!StepEcho(block, static_cast<std::uint8_t>(j), Dump) || !ServiceStep(block, Dump, WithAck))
            return false;
        first[j] = block.AnswerLow;
    }
    if (!StepEcho(block, DumpExtraIndex, Dump) || !ServiceStep(block, Dump, NoAck))
        return false;
    extra = block.AnswerLow;
    for (std::size_t j = 0; j < DumpHalfSize; ++j) {
        if (!StepEcho(block, static_cast<std::uint8_t>(DumpSecondHalf + j), Dump) ||
            !ServiceStep(block, Dump, WithAck))
            return false;
        second[j] = block.AnswerLow;
    }
    return StepEcho(block, DumpExtraIndex, Dump);
}

bool SetRelay1(LIFTBLOCK& block, bool on) {
    return SetRelay(block, 1, on);
}

bool SetRelay2(LIFTBLOCK& block, bool on) {
    return SetRelay(block, 2, on);
}

// Continues the dialogue left open by ServiceRead, with no new sync. The written value keeps only
// bits 0 and 1: 0xFE with on gives 3. Each step must echo the value or command before it.
bool SwitchRelay1Checked(LIFTBLOCK& block, bool on) {
    const std::uint8_t current = ServiceRead(block, RelayRegister);
    if (block.Error != LineError::None)
        return false;
    const std::uint8_t value = WithBit(current, 1, on) & 3;
    return ServiceStep(block, F4, NoAck) && StepEcho(block, value, F4) && ServiceStep(block, FF, NoAck) &&
           StepEcho(block, value, FF) && StepEcho(block, End, value);
}

std::uint8_t GetRelay1(LIFTBLOCK& block) {
    return GetRelay(block, 1);
}

std::uint8_t GetRelay2(LIFTBLOCK& block) {
    return GetRelay(block, 2);
}
