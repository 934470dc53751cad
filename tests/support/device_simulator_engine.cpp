/*
 * Implements the line controller's request parser and answer builder. Feed collects bytes into
 * Frame_ until the length that RequestLength gives for the first byte is reached. Complete then
 * logs the request in Requests, reads or changes the shared SimLineController, and routes 'X' and
 * 'Z' through DeviceAnswer to the device at the selected line and the given address. Every answer
 * passes through Answer, which applies the active fault and adds the controller's delay to any
 * device delay.
 */
#include "tests/support/device_simulator_engine.h"

#include <cstdio>

namespace {

// Command 4 reads a device parameter from the Parameters table.
constexpr std::uint8_t ParameterCommand = 4;

// Length of a request from its letter; 0 for a byte that starts none.
std::size_t RequestLength(std::uint8_t letter) {
    // The length counts the letter: 'X' 11 01 00 is four bytes, and 'z' is complete on its letter
    // alone.
    switch (letter) {
    case 'X':
    case 'Z':
    case 'T':
        return 4;
    case 'z':
        return 1;
    case '1':
    case 'E':
    case 'I':
    case 'C':
    case 'J':
    case 'V':
    case 'M':
    case 'F':
        return 2;
    case 'D':
        return 3; // the letter is echoed at once, then the two address bytes
    default:
        return 0;
    }
}

std::string Describe(const std::string& frame) {
    // Only the letter is kept as a character; each later byte becomes a space and two hex digits,
    // so 'X' 0x11 0x01 0x00 gives X 11 01 00.
    std::string text(1, frame[0]);
    for (std::size_t i = 1; i < frame.size(); ++i) {
        // Four chars hold the space, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(frame[i]));
        text += hex;
    }
    return text;
}

std::uint8_t At(const std::string& frame, std::size_t i) {
    return static_cast<std::uint8_t>(frame[i]);
}

} // namespace

SimWord SimDevice::Answer(std::uint8_t command, std::uint8_t parameter) const {
    // An exact command-and-parameter entry wins over the Parameters table, which wins over the
    // any-parameter Commands table.
    if (const auto it = CommandParams.find({command, parameter}); it != CommandParams.end())
        return it->second;
    if (command == ParameterCommand) {
        if (const auto it = Parameters.find(parameter); it != Parameters.end())
            return {1, it->second};
    }
    if (const auto it = Commands.find(command); it != Commands.end())
        return it->second;
    return {};
}

const SimDevice* SimLineController::FindDevice(std::uint8_t line, std::uint8_t address) const {
    const auto it = Devices.find({line, address});
    return it == Devices.end() ? nullptr : &it->second;
}

SimDevice* SimLineController::FindDevice(std::uint8_t line, std::uint8_t address) {
    const auto it = Devices.find({line, address});
    return it == Devices.end() ? nullptr : &it->second;
}

bool LineControllerEngine::StartsRequest(std::uint8_t byte) {
    return RequestLength(byte) != 0;
}

void LineControllerEngine::ResetFrame() {
    Frame_.clear();
    MemoryEchoed_ = false;
}

SimOutput LineControllerEngine::Answer(std::string bytes, int extraDelayMs) const {
    switch (State_.Fault) {
    case SimFault::Silent:
        bytes.clear();
        break;
    case SimFault::WrongLetter:
        if (!bytes.empty())
            bytes[0] = static_cast<char>(bytes[0] ^ 0x20);
        break;
    case SimFault::WrongValue:
        if (bytes.size() > 1)
            bytes[1] = static_cast<char>(bytes[1] ^ 0x80);
        break;
    case SimFault::Truncate:
        if (!bytes.empty())
            bytes.pop_back();
        break;
    case SimFault::None:
        break;
    }
    // The controller delay is added to the device's delay for every answer, including faulted or
    // empty ones.
    return {State_.DelayMs + extraDelayMs, std::move(bytes)};
}

std::string LineControllerEngine::DeviceAnswer(char letter, std::uint8_t address, std::uint8_t command,
                                               std::uint8_t parameter, int& delayMs) {
    std::string answer(1, letter);
    SimDevice* device = State_.FindDevice(State_.SelectedLine, address);
    if (!device) {
        // An absent device gets a status byte of 0 and two zero data bytes, which keeps the answer
        // four bytes long.
        answer += std::string(3, '\0'); // status 0: nobody answered
        return answer;
    }
    delayMs = device->DelayMs;
    // A silent device did not hear the request either.
    SimWord word;
    std::uint8_t status = device->Status;
    if (device->Status == 0)
        word = device->Answer(command, parameter);
    else if (const std::optional<SimWord> loaded = device->Firmware.Reply(*device, command, parameter)) {
        word = *loaded;
        status = device->Status; // the loader may have fallen silent
    } else {
        word = device->Reply(command, parameter, status);
    }
    answer += static_cast<char>(status);
    answer += static_cast<char>(word.High);
    answer += static_cast<char>(word.Low);
    return answer;
}

std::vector<SimOutput> LineControllerEngine::Feed(std::uint8_t byte, bool selectLine) {
    // A select is taken only between requests; a byte with DTR inside a frame is read as part of
    // the request.
    if (Frame_.empty() && selectLine) {
        State_.SelectedLine = byte;
        char hex[8];
        std::snprintf(hex, sizeof hex, "SEL %02X", byte);
        Requests.emplace_back(hex);
        return {Answer(std::string(1, static_cast<char>(byte)))};
    }
    if (Frame_.empty() && !StartsRequest(byte))
        return {}; // noise between requests
    Frame_ += static_cast<char>(byte);
    // 'D' is echoed as soon as its letter arrives, before the address bytes; MemoryEchoed_ allows
    // one echo per frame and is cleared by ResetFrame.
    if (Frame_.size() == 1 && byte == 'D' && !MemoryEchoed_) {
        MemoryEchoed_ = true;
        return {Answer("D")};
    }
    if (Frame_.size() < RequestLength(At(Frame_, 0)))
        return {};
    std::vector<SimOutput> out = Complete();
    // The frame is cleared after Complete so that the next byte starts a new request.
    ResetFrame();
    return out;
}

std::vector<SimOutput> LineControllerEngine::Complete() {
    const std::string& f = Frame_;
    Requests.push_back(Describe(f));
    const char letter = f[0];
    // Builds the two-byte answer of the letter and one value, used by the settings and status
    // requests.
    const auto reply = [&](std::uint8_t value) { return std::string{letter, static_cast<char>(value)}; };
    switch (letter) {
    case 'X':
    case 'Z': {
        int delay = 0;
        const std::string answer = DeviceAnswer(letter, At(f, 1), At(f, 2), At(f, 3), delay);
        return {Answer(answer, delay)};
    }
    case 'z': {
        const std::string answer{'z', static_cast<char>(State_.QueryStatus),
                                 static_cast<char>(State_.Query.High), static_cast<char>(State_.Query.Low)};
        return {Answer(answer)};
    }
    case '1':
        State_.Threshold = At(f, 1);
        return {Answer(reply(At(f, 1)))};
    case 'E':
        State_.Attempts = At(f, 1);
        return {Answer(reply(At(f, 1)))};
    case 'I':
        State_.PulseWidth = At(f, 1);
        return {Answer(reply(At(f, 1)))};
    case 'C':
        State_.AudioChannel = At(f, 1);
        return {Answer(reply(At(f, 1)))};
    case 'J':
        return {Answer(reply(State_.LineCurrent))};
    case 'V':
        return {Answer(reply(State_.Version))};
    case 'M':
        return {Answer(reply(State_.Registers[At(f, 1)]))};
    case 'D': {
        // The address is little-endian: bytes 0x34 0x12 read Memory[0x1234].
        const auto address = static_cast<std::uint16_t>(At(f, 1) | At(f, 2) << 8);
        const auto it = State_.Memory.find(address);
        std::string value(1, static_cast<char>(it == State_.Memory.end() ? 0 : it->second));
        // The letter went out already; the fault rules apply to the whole answer.
        SimOutput out = Answer("D" + value);
        // With Silent the bytes are already empty and nothing is erased; with WrongLetter the
        // changed letter is the byte dropped, so the value goes out unchanged.
        if (!out.Bytes.empty())
            out.Bytes.erase(0, 1);
        return {out};
    }
    case 'F': {
        std::string answer(1, 'F');
        int delay = 0;
        // A silent device leaves its block unread, as an absent one: the ready bits stay clear.
        SimDevice* device = State_.FindDevice(State_.SelectedLine, At(f, 1));
        if (device && device->Status != 0) {
            const std::array<std::uint8_t, 7> block = device->ReadBlock();
            answer.append(block.begin(), block.end());
            delay = device->DelayMs;
        } else {
            // Seven zero bytes keep the 'F' answer eight bytes long.
            answer += std::string(7, '\0');
        }
        return {Answer(answer, delay)};
    }
    case 'T':
        return {Answer(reply(State_.LineTestResult))};
    default:
        return {};
    }
}
