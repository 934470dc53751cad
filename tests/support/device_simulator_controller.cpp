// The simulated lift controller's commands that keep state: the service dialogue, configuration bytes,
// words and answer sequences.
#include "tests/support/device_simulator_engine.h"

namespace {

// Command 19 resets the service dialogue in the session; 20 and 21 alternate to carry its bytes,
// so the same one twice is a repeat.
constexpr std::uint8_t SyncCommand = 19;
constexpr std::uint8_t StepCommandA = 20;
constexpr std::uint8_t StepCommandB = 21;
// 100 reads the byte at its parameter and remembers that index; 101 writes its parameter to the
// remembered index, so a write is aimed by the read before it.
constexpr std::uint8_t ReadConfigCommand = 100;
constexpr std::uint8_t WriteConfigCommand = 101;
// The word commands build a 16-bit address from two bytes: 120 sets the high byte, and 121 sets
// the low byte and answers the word there. 122 keeps the high value byte, and 123 writes the word
// at the current address.
constexpr std::uint8_t WordAddressHighCommand = 120;
constexpr std::uint8_t WordAddressLowCommand = 121;
constexpr std::uint8_t WordValueHighCommand = 122;
constexpr std::uint8_t WordValueLowCommand = 123;

// Register that the 0xFF service byte writes its operand into.
constexpr std::uint8_t RelayRegister = 45;
// A step carrying this byte while no operand is expected ends the sentence, so the next step has
// no reply to acknowledge.
constexpr std::uint8_t SentenceEnd = 'A';

// Service bytes followed by an operand.
bool TakesOperand(std::uint8_t byte) {
    return (byte >= 0xF0 && byte <= 0xF9) || byte == 0xFC || byte == 0xFF;
}

// The place after index in a sequence of count answers: the first again, or the last kept.
std::size_t NextInSequence(std::size_t index, std::size_t count, bool repeat) {
    // Example with count 3: index 0 gives 1 and 1 gives 2; index 2 gives 0 when repeating, or
    // stays at 2 when not.
    if (index + 1 < count)
        return index + 1;
    return repeat ? 0 : count - 1;
}

} // namespace

std::array<std::uint8_t, 7> SimDevice::ReadBlock() {
    if (BlockSequence.empty())
        return Block;
    std::size_t& next = Session.BlockNext;
    // The modulo keeps the read inside the vector if the sequence was shortened after the position
    // advanced.
    const std::array<std::uint8_t, 7> block = BlockSequence[next % BlockSequence.size()];
    next = NextInSequence(next, BlockSequence.size(), Repeat);
    return block;
}

// Precedence: an exact command-and-parameter entry, then the serial peer, then a sequence, then a
// fixed command answer, and only then the built-in lift controller commands.
SimWord SimDevice::Reply(std::uint8_t command, std::uint8_t parameter) {
    if (CommandParams.contains({command, parameter}))
        return Answer(command, parameter);
    if (SerialPeer) {
        if (const std::optional<SimWord> word = SerialPeer->Reply(command, parameter))
            return *word;
    }
    if (const auto it = Sequences.find(command); it != Sequences.end() && !it->second.empty()) {
        // The position is kept per command in the session, so each command's sequence advances on
        // its own.
        std::size_t& next = Session.SequenceNext[command];
        const SimWord word = it->second[next % it->second.size()];
        next = NextInSequence(next, it->second.size(), Repeat);
        return word;
    }
    if (Commands.contains(command))
        return Answer(command, parameter);
    SimDeviceSession& s = Session;
    switch (command) {
    case SyncCommand:
        // Setting the last step to 21 makes a following 21 a repeat, so the dialogue restarts with
        // 20 and acknowledges nothing.
        s.LastStepCommand = StepCommandB;
        s.ReplyDue = false;
        s.Operand = 0;
        s.WriteArmed = false;
        s.Steps = 0;
        return {1, 0};
    case StepCommandA:
    case StepCommandB:
        return ServiceStep(command, parameter);
    case ReadConfigCommand:
        s.ConfigIndex = parameter;
        // Answers the stored byte in High and echoes the index in Low.
        return {Config[parameter], parameter};
    case WriteConfigCommand:
        Config[s.ConfigIndex] = parameter;
        return {1, parameter};
    case WordAddressHighCommand:
        // Keeps the low byte and replaces the high one: with address 0x0034 and parameter 0x12,
        // the address becomes 0x1234.
        s.WordAddress = static_cast<std::uint16_t>(parameter << 8 | (s.WordAddress & 0xFF));
        return {1, parameter};
    case WordAddressLowCommand: {
        s.WordAddress = static_cast<std::uint16_t>((s.WordAddress & 0xFF00) | parameter);
        const auto it = Words.find(s.WordAddress);
        const std::uint16_t word = it == Words.end() ? 0 : it->second;
        return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
    }
    case WordValueHighCommand:
        s.WordHigh = parameter;
        return {1, parameter};
    case WordValueLowCommand:
        // The write goes to the address last set through 120 and 121, with the high byte from 122.
        Words[s.WordAddress] = static_cast<std::uint16_t>(s.WordHigh << 8 | parameter);
        return {1, parameter};
    default:
        return Answer(command, parameter);
    }
}

// The answer carries the reply to the step before, acknowledged; the first step after a synchronisation
// or after the end of a sentence ('A') has nothing to acknowledge.
SimWord SimDevice::ServiceStep(std::uint8_t command, std::uint8_t byte) {
    SimDeviceSession& s = Session;
    // A repeated step returns the stored answer without touching the session, so a resent request
    // cannot advance the dialogue twice.
    if (command == s.LastStepCommand)
        return s.LastStepAnswer;
    s.LastStepCommand = command;
    // The answer to this step is the reply computed for the previous step, with High 1 as the
    // acknowledgement.
    SimWord answer = s.ReplyDue ? SimWord{1, s.Reply} : SimWord{};
    // An override replaces only the answer; the byte is still processed below, so the dialogue
    // state moves on as it would without the override.
    if (const auto it = ServiceAnswers.find(s.Steps); it != ServiceAnswers.end())
        answer = it->second;
    ++s.Steps;
    // 'A' ends the sentence only in place of a service byte; as an operand it is taken as data.
    if (byte == SentenceEnd && s.Operand == 0) {
        s.ReplyDue = false;
    } else {
        s.Reply = ServiceByte(byte);
        s.ReplyDue = true;
    }
    s.LastStepAnswer = answer;
    return answer;
}

// A service byte taken; the reply the next step brings.
std::uint8_t SimDevice::ServiceByte(std::uint8_t byte) {
    SimDeviceSession& s = Session;
    const std::uint8_t command = s.Operand;
    // The operand slot is cleared first, so the byte after an operand is read as a service byte
    // again unless case 0 sets a new operand.
    s.Operand = 0;
    const auto wordAddress = [&] { return static_cast<std::uint16_t>(s.AddressHigh << 8 | s.AddressLow); };
    const auto word = [&] {
        const auto it = Words.find(wordAddress());
        return it == Words.end() ? std::uint16_t{0} : it->second;
    };
    switch (command) {
    case 0:
        if (TakesOperand(byte))
            s.Operand = byte;
        // A register number on its own is a pipelined read: the next step brings the register.
        if (byte < 0xF0)
            return ServiceRegisters[byte];
        return byte;
    case 0xF0:
        s.Register = byte;
        s.WriteArmed = false;
        return byte;
    case 0xF1:
    case 0xFC:
        return ServiceRegisters[byte];
    case 0xF2:
        // F2 arms the write only if it repeats the register chosen by F0, answering 0 on a match
        // and 0xFF otherwise; F3 then writes once and disarms.
        s.WriteArmed = byte == s.Register;
        return s.WriteArmed ? 0 : 0xFF;
    case 0xF3:
        if (s.WriteArmed)
            ServiceRegisters[s.Register] = byte;
        s.WriteArmed = false;
        return byte;
    case 0xF5:
        s.AddressHigh = byte;
        return byte;
    case 0xF6:
        s.WordLow = byte;
        return byte;
    case 0xF7:
        // F6 supplies the low byte first and F7 the high byte, written at the address set by F5
        // and F8.
        Words[wordAddress()] = static_cast<std::uint16_t>(byte << 8 | s.WordLow);
        return byte;
    case 0xF8:
        s.AddressLow = byte;
        // F8 completes the address and brings the low byte of the word there; a following F9
        // brings its high byte.
        return static_cast<std::uint8_t>(word() & 0xFF);
    case 0xF9:
        return static_cast<std::uint8_t>(word() >> 8);
    case 0xFF:
        ServiceRegisters[RelayRegister] = byte;
        return byte;
    default: // F4
        return byte;
    }
}
