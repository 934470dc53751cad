/*
 * Simulates firmware loaders that take over a device's answers once Enable has been called. Reply
 * counts down an optional answer budget and passes the service commands to Watch. Watch spots a
 * fixed service sentence and switches on Transfer, a byte-by-byte write of the lift controller's
 * flash. Reply itself handles the block loader's version, enter, write, read and finish commands.
 * Writes and reads alternate between paired commands, so repeating one replays the last answer;
 * returning none hands the request back to the device's reply chain.
 */
#include "tests/support/device_simulator_firmware.h"

#include "tests/support/device_simulator_engine.h"

#include <algorithm>

namespace {

constexpr std::uint8_t SyncCommand = 19;
constexpr std::uint8_t StepCommandA = 20;
constexpr std::uint8_t StepCommandB = 21;
constexpr std::uint8_t VersionCommand = 248;
constexpr std::uint8_t EnterCommand = 129;
constexpr std::uint8_t EnterParameter = 33;
constexpr std::uint8_t WriteA = 0x82, WriteB = 0x83;
constexpr std::uint8_t ReadA = 0x84, ReadB = 0x85;
constexpr std::uint8_t FinishCommand = 247;

constexpr std::uint8_t TransferByte = 0xFD;
constexpr std::uint8_t TransferEnd = 0xFE;
// Lift flash address where the transferred bytes start to be written.
constexpr std::uint32_t TransferStart = 512;
// Service read of word 0x4100: F5, high, F8, low, F9, FF, 'A'.
const std::string TransferOpening{'\xF5', '\x41', '\xF8', '\x00', '\xF9', '\xFF', 'A'};

SimWord WordOf(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

} // namespace

void SimFirmware::Enable(std::uint16_t version) {
    *this = SimFirmware{};
    Enabled = true;
    Version = version;
    Flash.assign(FlashSize, 0xFF);
    LiftFlash.assign(FlashSize, 0xFF);
}

std::optional<SimWord> SimFirmware::Reply(SimDevice& device, std::uint8_t command, std::uint8_t parameter) {
    if (!Enabled)
        return std::nullopt;
    if (AnswersLeft == 0) {
        device.Status = 0;
        return SimWord{};
    }
    // Only a positive budget is counted down; at 0 the device falls silent above.
    if (AnswersLeft > 0)
        --AnswersLeft;

    if (command == SyncCommand || command == StepCommandA || command == StepCommandB) {
        // Synchronisation still reaches Watch during a transfer, resetting the step alternation
        // without ending the transfer.
        if (TransferOn_ && command != SyncCommand)
            return Transfer(device, command, parameter);
        Watch(command, parameter);
        return std::nullopt;
    }
    // A repeat counts only inside the loader; entering sets LastCommand_ to 0, so the first write
    // or read after it is new.
    const bool repeat = InLoader_ && command == LastCommand_;
    switch (command) {
    case VersionCommand:
        return WordOf(Version);
    case EnterCommand:
        if (parameter != EnterParameter)
            return std::nullopt;
        InLoader_ = true;
        Address_ = LoaderStart;
        LastCommand_ = 0;
        // The entry answer carries the high byte of LoaderStart with a zero low byte.
        return WordOf(static_cast<std::uint16_t>(LoaderStart & 0xFF00));
    case WriteA:
    case WriteB:
        if (!InLoader_)
            return SimWord{};
        if (!repeat) {
            std::uint8_t value = parameter;
            // A cell listed in BadCells stores the complement of the byte sent, so reading it back
            // does not return what was written.
            if (std::find(BadCells.begin(), BadCells.end(), Address_) != BadCells.end())
                value = static_cast<std::uint8_t>(~value);
            if (Address_ < Flash.size())
                Flash[Address_] = value;
            // The answer is the address just written, so the first write after entering answers
            // LoaderStart.
            LastAnswer_ = static_cast<std::uint16_t>(Address_);
            ++Address_;
            LastCommand_ = command;
        }
        return WordOf(LastAnswer_);
    case ReadA:
    case ReadB:
        if (!InLoader_)
            return SimWord{};
        if (!repeat) {
            const std::uint8_t low = Address_ < Flash.size() ? Flash[Address_] : 0xFF;
            const std::uint8_t high = Address_ + 1 < Flash.size() ? Flash[Address_ + 1] : 0xFF;
            // A read returns two cells: Flash[a] in Low and Flash[a+1] in High, then advances by
            // two; cells beyond the flash read 0xFF.
            LastAnswer_ = static_cast<std::uint16_t>(high << 8 | low);
            Address_ += 2;
            LastCommand_ = command;
        }
        return WordOf(LastAnswer_);
    case FinishCommand:
        if (RefuseFinish) {
            device.Status = 0;
            return SimWord{};
        }
        InLoader_ = false;
        ++Restarts;
        return SimWord{1, 0};
    default:
        return std::nullopt;
    }
}

// Service steps that the lift controller's own dialogue answers; the read of word 0x4100 opens the
// transfer.
void SimFirmware::Watch(std::uint8_t command, std::uint8_t byte) {
    if (command == SyncCommand) {
        Steps_.clear();
        LastStepCommand_ = StepCommandB;
        return;
    }
    if (command == LastStepCommand_)
        return; // a repeat
    LastStepCommand_ = command;
    // Each new step byte is appended, and the transfer starts when the last seven bytes match
    // TransferOpening, however many bytes came before.
    Steps_ += static_cast<char>(byte);
    if (Steps_.size() >= TransferOpening.size() &&
        Steps_.compare(Steps_.size() - TransferOpening.size(), TransferOpening.size(), TransferOpening) ==
            0) {
        TransferOn_ = true;
        ExpectData_ = false;
        LiftAddress_ = TransferStart;
        Pending_ = 0;
        Ends_ = 0;
        LastStepAnswer_ = 0;
    }
}

std::optional<SimWord> SimFirmware::Transfer(SimDevice& device, std::uint8_t command, std::uint8_t byte) {
    if (command == LastStepCommand_)
        return WordOf(LastStepAnswer_);
    LastStepCommand_ = command;
    // As in the service dialogue, each answer acknowledges in Low the byte taken on the previous
    // step.
    SimWord answer{1, Pending_};
    if (ExpectData_) {
        std::uint8_t value = byte;
        if (std::find(BadCells.begin(), BadCells.end(), LiftAddress_) != BadCells.end())
            value = static_cast<std::uint8_t>(~value);
        if (LiftAddress_ < LiftFlash.size())
            LiftFlash[LiftAddress_] = value;
        ++LiftAddress_;
        ExpectData_ = false;
        Pending_ = value;
    } else if (byte == TransferByte) {
        ExpectData_ = true;
        Pending_ = byte;
    } else if (byte == TransferEnd) {
        Pending_ = byte;
        ++Ends_;
        // Past EndMarkersAnswered end markers, the device goes silent as if it had restarted.
        if (Ends_ > EndMarkersAnswered) {
            device.Status = 0; // restarted
            return SimWord{};
        }
        // Example with EndMarkersAnswered 1: the first end marker is answered with Low 0 and the
        // second makes the device silent; with 2, both are answered and the second ends the
        // transfer.
        if (Ends_ == EndMarkersAnswered && Ends_ < 2)
            answer.Low = 0; // restarting: nothing brought back
        if (Ends_ == 2) {
            TransferOn_ = false;
            ++TransferEnds;
            Steps_.clear();
        }
    } else {
        Pending_ = byte;
    }
    // Stored so that a repeated step replays exactly this answer.
    LastStepAnswer_ = static_cast<std::uint16_t>(answer.High << 8 | answer.Low);
    return answer;
}
