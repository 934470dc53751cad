#pragma once
// The simulated line controller: its state, the devices behind it, and the byte machine that reads the
// workstation's requests and makes the answers. No I/O and no clock: bytes in, answers (with their delays)
// out. DeviceSimulator runs it on a pseudo-terminal.
#include "tests/support/device_simulator_firmware.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Two data bytes of a device answer, in the order of the 'X' answer: High goes first on the wire. The
// 'Z' and 'z' answers carry the same two bytes in the same order.
struct SimWord {
    std::uint8_t High = 0;
    std::uint8_t Low = 0;
    bool operator==(const SimWord&) const = default;
};

// A device wired to the serial port of a block (a lift controller of another maker, a meter): it hears
// what the block passes to it through its byte channel and the data frames of the network lines. Called
// under the simulator's lock.
class SimSerialPeer {
public:
    virtual ~SimSerialPeer() = default;
    // A command of the block; none: the device's own tables answer it.
    virtual std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter) = 0;
    // A data frame (CMD4); none: the device's Data table answers it.
    virtual std::optional<std::vector<std::uint8_t>> Data(std::uint8_t command,
                                                          std::span<const std::uint8_t> data) = 0;
};

// The firmware of a block of its own kind (tests/support/device_simulator_line_blocks.h and the like): it
// answers the block's requests before the device's tables do (but after CommandParams). Called under the
// simulator's lock.
class SimBehaviour {
public:
    virtual ~SimBehaviour() = default;
    // The answer to a request; none: the device's tables answer it. status: what the line controller
    // reports for the request, the device's Status unless changed here (0: the device did not answer).
    virtual std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter,
                                         std::uint8_t& status) = 0;
};

// What a lift controller keeps between requests: the place in its service dialogue (commands 19, 20, 21)
// and the addresses given to the word and configuration commands.
struct SimDeviceSession {
    std::uint8_t LastStepCommand = 21; // 20 or 21; the same command again is a repeat, answered again
    SimWord LastStepAnswer;
    bool ReplyDue = false; // the next step carries the reply to this one, acknowledged
    std::uint8_t Reply = 0;
    std::uint8_t Operand = 0; // the service byte whose operand comes next; 0: a service byte comes next
    std::uint8_t Register = 0;
    bool WriteArmed = false; // F2 confirmed the register selected by F0
    std::uint8_t AddressHigh = 0, AddressLow = 0, WordLow = 0;
    int Steps = 0; // service steps since the last synchronisation
    std::uint8_t ConfigIndex = 0;
    std::uint16_t WordAddress = 0;
    std::uint8_t WordHigh = 0;
    std::map<std::uint8_t, std::size_t> SequenceNext;
    std::size_t BlockNext = 0;
};

// One device on a line (a lift block with its lift controller).
struct SimDevice {
    std::string Name;
    // Status the line controller reports for it: 1 answered, 0 silent, 2 line stuck, 3 check error,
    // 4 extra pulse; any other value is sent as it is.
    std::uint8_t Status = 1;
    int DelayMs = 0; // the device's answer time; the line controller answers after it
    std::map<std::uint8_t, SimWord> Commands;                               // any parameter
    std::map<std::pair<std::uint8_t, std::uint8_t>, SimWord> CommandParams; // one parameter; first choice
    std::map<std::uint8_t, std::uint8_t> Parameters; // command 4 n: acknowledged (High 1), the value in Low
    std::array<std::uint8_t, 7> Block = {0, 0, 0, 0, 0, 0, 0xE0}; // 'F' fast block read
    // Answers to the data frames (CMD4) of the network lines, by command; no entry answers no bytes.
    std::map<std::uint8_t, std::vector<std::uint8_t>> Data;

    // The lift controller's commands, unless Commands, CommandParams or Sequences answer them:
    // 19 starts the service dialogue and 20, 21 carry its bytes (registers read and written, a register
    // number on its own read in the pipelined way, relays in register 45, the memory dump, words); 100 reads
    // and 101 writes a configuration byte; 120, 121 read and 122, 123 write a word.
    std::array<std::uint8_t, 256> ServiceRegisters{};
    std::map<std::uint16_t, std::uint16_t> Words; // 0 where not set
    std::array<std::uint8_t, 256> Config{};
    // Answers of a command in turn, from the first again after the last (Repeat), or staying at the last.
    std::map<std::uint8_t, std::vector<SimWord>> Sequences;
    // Fast block reads answered in turn, in place of Block, in the same way.
    std::vector<std::array<std::uint8_t, 7>> BlockSequence;
    bool Repeat = true;
    // The answer of the n-th service step after the synchronisation (from 0) in place of the real one.
    std::map<int, SimWord> ServiceAnswers;
    SimDeviceSession Session;
    // The loaders for firmware updates; they answer first when enabled.
    SimFirmware Firmware;
    // What is wired to the block's serial port; it answers before the tables (but after CommandParams).
    std::shared_ptr<SimSerialPeer> SerialPeer;
    // The block's own firmware; it answers first of all but CommandParams.
    std::shared_ptr<SimBehaviour> Behaviour;

    // The answer to a command; an unknown command answers 0, 0.
    SimWord Answer(std::uint8_t command, std::uint8_t parameter) const;
    // The same, with the commands that change the device or depend on what came before.
    SimWord Reply(std::uint8_t command, std::uint8_t parameter);
    // The same through Behaviour first, which may change the status the line controller reports.
    SimWord Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status);
    // The seven bytes of a fast block read: the next of BlockSequence, else Block.
    std::array<std::uint8_t, 7> ReadBlock();

private:
    SimWord ServiceStep(std::uint8_t command, std::uint8_t byte);
    std::uint8_t ServiceByte(std::uint8_t byte);
};

// Misbehaviour of the line controller, applied to every answer while set.
enum class SimFault {
    None,
    Silent,      // sends nothing
    WrongLetter, // the first byte (letter or select echo) is changed
    WrongValue,  // the second byte (status or echoed value) is changed
    Truncate,    // the last byte is left out
};

struct SimLineController {
    // Devices by line (the select byte: lines as the line controller counts them from 0) and address.
    std::map<std::pair<std::uint8_t, std::uint8_t>, SimDevice> Devices;
    std::uint8_t Version = 0x21;                  // 'V': major in the high nibble
    std::uint8_t LineCurrent = 0;                 // 'J'
    std::uint8_t LineTestResult = 16;             // 'T'
    std::array<std::uint8_t, 256> Registers{};    // 'M'
    std::map<std::uint16_t, std::uint8_t> Memory; // 'D'; 0 where not set
    std::uint8_t QueryStatus = 1;                 // 'z': status and the two bytes
    SimWord Query;
    SimFault Fault = SimFault::None;
    int DelayMs = 0; // before every answer

    // What the workstation set.
    std::uint8_t SelectedLine = 255;
    std::uint8_t Threshold = 0;
    std::uint8_t Attempts = 0;
    std::uint8_t PulseWidth = 0;
    std::uint8_t AudioChannel = 0;

    SimDevice& Device(std::uint8_t line, std::uint8_t address) { return Devices[{line, address}]; }
    const SimDevice* FindDevice(std::uint8_t line, std::uint8_t address) const;
    SimDevice* FindDevice(std::uint8_t line, std::uint8_t address);
};

struct SimOutput {
    int DelayMs = 0;
    std::string Bytes;
};

class LineControllerEngine {
public:
    explicit LineControllerEngine(SimLineController& state) : State_(state) {}

    // One byte from the workstation; selectLine: it came with DTR raised. The answers to send, in order.
    std::vector<SimOutput> Feed(std::uint8_t byte, bool selectLine);
    // Drops a request that stopped half-way.
    void ResetFrame();
    bool InFrame() const { return !Frame_.empty(); }
    // Whether a byte at the start of a frame begins a request (else, without DTR, it is a line select).
    static bool StartsRequest(std::uint8_t byte);

    // Every request as "SEL 01", "X 11 01 00", "z", "I 05", ... (hex bytes after the letter).
    std::vector<std::string> Requests;

private:
    std::vector<SimOutput> Complete();
    SimOutput Answer(std::string bytes, int extraDelayMs = 0) const;
    std::string DeviceAnswer(char letter, std::uint8_t address, std::uint8_t command, std::uint8_t parameter,
                             int& delayMs);

    SimLineController& State_;
    std::string Frame_;
    bool MemoryEchoed_ = false;
};
