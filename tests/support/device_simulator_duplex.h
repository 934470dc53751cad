#pragma once
// A duplex data block (kind 12) and the meters wired to its serial port. Put a SimDataBlock on a simulated
// device's Behaviour, a meter on the block, and change them (and read what they recorded) inside
// DeviceSimulator::Change.
//
// The block's byte channel: command 61 starts an exchange (the bytes held both ways are dropped), 62 with 0
// passes sent bytes on at once and with 1 holds them until it is given 0 again, 14/15 send a byte, 12/13
// take one (data high bit 1: none yet), 8 with 2 counts the bytes waiting. Each pair alternates; the same
// command twice is a repeat and gets the same answer. The block reads a "ТЭМ-05" meter itself: command 32
// starts (data low bits 0 and 4: refused), 30 reads a register, 31 ends.
#include "tests/support/device_simulator_engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A device on the block's serial port: it hears the bytes the block passes on and answers into out.
class SimMeter {
public:
    virtual ~SimMeter() = default;
    virtual void Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) = 0;
};

class SimDataBlock : public SimBehaviour {
public:
    std::uint8_t Ident = 0x31;
    std::shared_ptr<SimMeter> Meter;
    // A two-wire line: the block hears what it sends, before the meter's answer.
    bool Echo = false;
    // "ТЭМ-05": each register's answers in turn ({High, Low}: H and L), the last one again after the end;
    // a register not set answers 0, 0. StartStatus is data low of command 32.
    std::map<std::uint8_t, std::vector<SimWord>> Registers;
    std::uint8_t StartStatus = 0;

    // What the workstation did.
    int Identifications = 0;
    int Begins = 0;
    int Starts = 0;
    int Ends = 0;
    std::vector<std::uint8_t> RegisterReads;
    std::vector<std::uint8_t> Passed; // bytes passed on to the meter, in order

    std::optional<SimWord> Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t& status) override;

private:
    void Pass(std::uint8_t byte);

    std::deque<std::uint8_t> Received_; // for the workstation
    std::deque<std::uint8_t> Held_;     // for the meter, while held
    bool PassOn_ = true;
    std::uint8_t LastSend_ = 15;
    std::uint8_t LastReceive_ = 13;
    SimWord LastReceiveAnswer_;
    std::map<std::uint8_t, std::size_t> RegisterNext_;
};
