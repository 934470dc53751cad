/*
 * Answers the key-reader blocks' requests. Each Reply switches on the command, builds a word from
 * the block's fields, counts reads and records key answers, and returns nothing for commands the
 * block leaves to the device's tables. A presented key is served in two-byte parts through KeyPart
 * and cleared when the workstation answers it.
 */
#include "tests/support/device_simulator_key_readers.h"

namespace {

constexpr std::uint8_t NoKeyByte = 0xFF;
constexpr std::uint8_t FqtKeyFlag = 0x40;
constexpr std::uint8_t EmergencyKeyFlag = 0x01;

// The second request form: d1 second on the wire.
SimWord SecondForm(std::uint8_t d1, std::uint8_t d2) {
    return {d2, d1};
}

// Code bytes 2 part and 2 part + 1; 0xFF without a key.
std::pair<std::uint8_t, std::uint8_t> KeyPart(const std::optional<SimKeyCode>& key, std::size_t part) {
    // A part above 3 would index past the eight code bytes, so it reads as no key; part 2 gives
    // code bytes 4 and 5.
    if (!key || part > 3)
        return {NoKeyByte, NoKeyByte};
    return {(*key)[2 * part], (*key)[2 * part + 1]};
}

// Packs four two-bit statuses into one byte, input first + i in bits 2i and 2i + 1, keeping only
// each status's low two bits; statuses 1, 2, 0, 3 give 0xC9.
std::uint8_t Pack(const std::array<std::uint8_t, 8>& inputs, std::size_t first) {
    std::uint8_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i)
        packed |= static_cast<std::uint8_t>((inputs[first + i] & 3) << (2 * i));
    return packed;
}

} // namespace

void SimFqtConcentrator::SetInput(std::size_t n, std::uint8_t status) {
    InputStatus[n] = status;
    // Every call counts as a change, even one to the same status, and the counter wraps after 255.
    ++EventCounter;
}

std::optional<SimWord> SimFqtConcentrator::Reply(std::uint8_t command, std::uint8_t parameter,
                                                 std::uint8_t&) {
    switch (command) {
    case 1:
        // Bit 6 is added while a key is presented, on top of whatever Flags holds.
        return SecondForm(EventCounter, static_cast<std::uint8_t>(Flags | (Key ? FqtKeyFlag : 0)));
    case 2:
        ++InputReads;
        return SecondForm(Pack(InputStatus, 0), Pack(InputStatus, 4));
    case 9:
        ++TemperatureReads;
        return SecondForm(Temperature, 0);
    case 11:
        // Every parameter is acknowledged, but only 50 counts as a reset.
        if (parameter == 50)
            ++Resets;
        return SecondForm(1, 0);
    case 15:
        KeyAnswers.push_back(parameter);
        // Dropping the key clears the presented-key flag on the next status read.
        Key.reset();
        return SecondForm(1, 0);
    case 16: {
        ++KeyReads;
        const auto [low, high] = KeyPart(Key, parameter);
        return SecondForm(low, high);
    }
    default:
        return std::nullopt;
    }
}

std::optional<SimWord> SimEmergencyBlock::Reply(std::uint8_t command, std::uint8_t parameter,
                                                std::uint8_t& status) {
    switch (command) {
    case 16:
        return SecondForm(Status1, static_cast<std::uint8_t>(Status2 | (Key ? EmergencyKeyFlag : 0)));
    case 19:
        KeyAnswers.push_back(parameter);
        Key.reset();
        return SecondForm(1, 0);
    case 20: {
        ++KeyReads;
        // The device's status is set to 0 for this one part, while the word is still built and
        // returned.
        if (parameter == SilentKeyPart)
            status = 0;
        const auto [low, high] = KeyPart(Key, parameter);
        return SecondForm(low, high);
    }
    default:
        return std::nullopt;
    }
}

std::optional<SimWord> SimLiftKeyReader::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t&) {
    switch (command) {
    case 15:
        KeyAnswers.push_back(parameter);
        Key.reset();
        return SimWord{1, parameter};
    case 16: {
        // Parameter 5 is the reader number, not a key part, and is not counted as a key read.
        if (parameter == 5)
            return SimWord{0, ReaderNumber};
        ++KeyReads;
        const auto [low, high] = KeyPart(Key, parameter);
        return SimWord{high, low};
    }
    case 90: {
        // Only the even parameters 108..114 are the reader's; any other command 90 request falls
        // to the device's tables.
        if (parameter < 108 || parameter > 114 || (parameter & 1))
            return std::nullopt;
        ++KeyReads;
        // 108 gives bytes 6 and 7, 110 bytes 4 and 5, ...
        const auto [low, high] = KeyPart(Key, 3 - (parameter - 108u) / 2);
        return SimWord{low, high};
    }
    default:
        return std::nullopt;
    }
}
