/*
 * Answers for the line blocks. SimDevice::Reply offers a request to the attached behaviour first,
 * and falls back to the device's tables when the behaviour returns nothing. Each block's Reply
 * covers only its own commands. FirstForm and SecondForm choose which data byte goes first on the
 * wire for each block kind.
 */
#include "tests/support/device_simulator_line_blocks.h"

namespace {

// d1 first on the wire (kinds 6..14), or second (kinds 19..23).
SimWord FirstForm(std::uint8_t d1, std::uint8_t d2) {
    return {d1, d2};
}

SimWord SecondForm(std::uint8_t d1, std::uint8_t d2) {
    return {d2, d1};
}

std::uint8_t Inverse(std::uint8_t value) {
    return static_cast<std::uint8_t>(~value);
}

constexpr std::uint8_t SmokeBit = 0x40;

} // namespace

SimWord SimDevice::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) {
    // A table entry for the exact command and parameter pair bypasses the behaviour, so a test can
    // pin one answer.
    if (Behaviour && !CommandParams.contains({command, parameter})) {
        if (const std::optional<SimWord> word = Behaviour->Reply(command, parameter, status))
            return *word;
    }
    return Reply(command, parameter);
}

std::optional<SimWord> SimAnalogBlock::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t&) {
    if (command != 2 || parameter >= Channels.size())
        return std::nullopt;
    const std::uint16_t value = Channels[parameter];
    // The low byte goes first: channel value 0x1234 is answered as 0x34, then 0x12.
    return FirstForm(static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8));
}

std::optional<SimWord> SimQemBlock::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t&) {
    switch (command) {
    case 1:
        return FirstForm(Temperature, 0);
    case 2:
        // With Outputs 0x01 the block reports 0xFE.
        return FirstForm(Inverse(Outputs), Inputs);
    case 3:
        ++OutputCommands;
        // The parameter is taken inverted, so 0xFE switches on output 0, and it is echoed as
        // received.
        Outputs = Inverse(parameter);
        return FirstForm(parameter, 0);
    case 4:
        ++ConfigReads;
        // The index wraps modulo the eight configuration bytes, so parameter 9 reads Config[1];
        // the parameter is echoed in the second byte.
        return FirstForm(Config[parameter % Config.size()], parameter);
    case 255:
        return FirstForm(Ident, 0);
    default:
        return std::nullopt;
    }
}

std::optional<SimWord> SimConcentrator::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t&) {
    if (command != 1)
        return std::nullopt;
    std::uint8_t inputs = Inputs;
    if (parameter == 1) {
        ++SmokeResetRequests;
        // Only the answered copy loses the smoke bit; Inputs keeps it for later reads.
        inputs &= static_cast<std::uint8_t>(~SmokeBit);
    }
    // Parameter 64 gives sensor 2 and SensorTemperatures[1]; parameters below 32 and sensors 6 or
    // 7 give the block's own temperature.
    const unsigned sensor = parameter / 32u;
    const std::uint8_t temperature =
        sensor >= 1 && sensor <= SensorTemperatures.size() ? SensorTemperatures[sensor - 1] : Temperature;
    return FirstForm(inputs, temperature);
}

std::optional<SimWord> SimLevelMeter::Reply(std::uint8_t command, std::uint8_t, std::uint8_t&) {
    if (command != 3)
        return std::nullopt;
    return FirstForm(States, Temperature);
}

std::optional<SimWord> SimCallPoint::Reply(std::uint8_t command, std::uint8_t, std::uint8_t&) {
    switch (command) {
    case 1:
        ++Acknowledgements;
        return FirstForm(1, 0);
    case 2:
        return FirstForm(Status1, Status2);
    default:
        return std::nullopt;
    }
}

std::optional<SimWord> SimPanelBlock::Reply(std::uint8_t command, std::uint8_t parameter,
                                            std::uint8_t& status) {
    // This is checked before the switch, so silent lamp commands neither count nor change Lit or
    // Blinking.
    if (SilentLamps && (command == 3 || command == 4)) {
        status = 0;
        return SimWord{};
    }
    switch (command) {
    case 1:
        return SecondForm(Buttons, Temperature);
    case 3:
        ++LampCommands;
        Lit = parameter;
        return SecondForm(parameter, 1);
    case 4:
        ++LampCommands;
        Blinking = parameter;
        return SecondForm(parameter, 1);
    default:
        return std::nullopt;
    }
}
