#pragma once
// Lift controllers of other makers on the serial port of a lift block, as the block's byte channel
// (commands 61, 62, 14/15 send, 12/13 receive, 8 count) and the data frames of the network lines (24 send a
// packet, 22 read bytes) reach them. Put one on the simulated device at the block's Adr485:
//   Pkl32 answers each 3-byte register request with the register's seven bytes and a check byte;
//   Mpb1 acknowledges its wake-up with 165 and answers the state request with MpbAnswer;
//   Mppl answers a 12-byte state request for its lift number with its 24-byte frame and CRC-8.
// The "УКЛ" controller is read by the block itself (command 14) and the "EC700" through a data block:
// neither needs one.
#include "tests/support/device_simulator_engine.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SimSerialLift : public SimSerialPeer {
public:
    enum class Kind { Pkl32, Mpb1, Mppl };
    // How the controller spoils its answers while set.
    enum class Fault {
        None,
        Silent,    // answers nothing
        BadCheck,  // a wrong check byte (Pkl32) or CRC (Mppl)
        Truncated, // the last byte left out (Mpb1: only five bytes)
    };

    explicit SimSerialLift(Kind kind) : Type(kind) {}

    // The controller on the device at (line, address) of the simulator's state.
    static SimSerialLift& On(SimLineController& state, std::uint8_t line, std::uint8_t address, Kind kind);
    // The one already there; null when none.
    static SimSerialLift* Find(SimLineController& state, std::uint8_t line, std::uint8_t address);

    Kind Type;
    Fault AnswerFault = Fault::None;
    // Pkl32: the seven bytes of each register; a register not set answers zeros.
    std::map<std::uint8_t, std::array<std::uint8_t, 7>> Registers;
    // Mpb1: the answer to the state request, as it goes on the wire.
    std::vector<std::uint8_t> MpbAnswer;
    // Mppl: the lift number it answers to, and its frame (byte 23, the CRC, is made when sent).
    std::uint8_t LiftNumber = 0;
    std::array<std::uint8_t, 24> Frame{};

    // What the controller made of what it got: "PKL 81 00" (header, register), "MPB WAKE-UP", "MPB REQUEST",
    // "MPPL 03" (lift number), "BAD REQUEST"; the block's "BEGIN".
    std::vector<std::string> Heard;
    // Bytes the controller sent that the workstation has not taken yet.
    std::size_t PendingBytes() const { return Pending_.size(); }

    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter) override;
    std::optional<std::vector<std::uint8_t>> Data(std::uint8_t command,
                                                  std::span<const std::uint8_t> data) override;

private:
    void Take(std::uint8_t byte);
    void TakePacket(std::span<const std::uint8_t> packet);
    void Send(std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> Received_; // bytes of the request being received
    std::deque<std::uint8_t> Pending_;   // bytes for the workstation
    std::uint8_t LastSend_ = 15;         // a send or receive command repeated is a repeat, not a new byte
    std::uint8_t LastReceive_ = 13;
    bool LastReceiveGaveByte_ = false;
    std::uint8_t LastByte_ = 0;
};
