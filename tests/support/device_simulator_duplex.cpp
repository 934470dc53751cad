/*
 * Simulates the answers of a duplex data block to its numbered commands, and its byte channel to
 * an attached meter. Reply dispatches on the command. Sent bytes either go straight to Pass or
 * wait in Held_ until command 62 with 0 releases them. Pass records each byte, echoes it if Echo
 * is set and hands it to the meter, whose answers land in Received_ for the workstation to take
 * one at a time. Commands the block does not know return none, so the device's own tables answer
 * them.
 */
#include "tests/support/device_simulator_duplex.h"

#include <algorithm>

namespace {

// High byte answered to 12 or 13 when nothing waits to be received.
constexpr std::uint8_t NoByte = 0x02;

} // namespace

void SimDataBlock::Pass(std::uint8_t byte) {
    Passed.push_back(byte);
    if (Echo)
        Received_.push_back(byte);
    if (Meter)
        Meter->Receive(byte, Received_);
}

std::optional<SimWord> SimDataBlock::Reply(std::uint8_t command, std::uint8_t parameter, std::uint8_t&) {
    switch (command) {
    case 8: {
        const auto count = static_cast<std::uint16_t>(Received_.size());
        return SimWord{static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)};
    }
    case 12:
    case 13:
        if (command == LastReceive_)
            return LastReceiveAnswer_;
        if (Received_.empty())
            return SimWord{NoByte, 0};
        LastReceive_ = command;
        LastReceiveAnswer_ = {0, Received_.front()};
        Received_.pop_front();
        return LastReceiveAnswer_;
    case 14:
    case 15:
        if (command != LastSend_) {
            LastSend_ = command;
            if (PassOn_)
                Pass(parameter);
            else
                Held_.push_back(parameter);
        }
        return SimWord{1, parameter};
    case 30: {
        RegisterReads.push_back(parameter);
        const auto it = Registers.find(parameter);
        if (it == Registers.end() || it->second.empty())
            return SimWord{0, 0};
        std::size_t& next = RegisterNext_[parameter];
        // Past the end of a register's list the last answer repeats: with two answers, reads 0, 1
        // and 2 give the first, the second and the second again.
        const SimWord word = it->second[std::min(next, it->second.size() - 1)];
        ++next;
        return word;
    }
    case 31:
        ++Ends;
        RegisterNext_.clear();
        return SimWord{1, 0};
    case 32:
        ++Starts;
        RegisterNext_.clear();
        return SimWord{0, StartStatus};
    case 61:
        ++Begins;
        Received_.clear();
        Held_.clear();
        // Setting the last commands to 15 and 13 makes 14 and 12 the first ones taken as new after
        // an exchange starts.
        LastSend_ = 15;
        LastReceive_ = 13;
        return SimWord{1, 0};
    case 62:
        PassOn_ = parameter == 0;
        while (PassOn_ && !Held_.empty()) {
            const std::uint8_t byte = Held_.front();
            Held_.pop_front();
            Pass(byte);
        }
        return SimWord{1, parameter};
    case 255:
        ++Identifications;
        return SimWord{Ident, 0};
    default:
        return std::nullopt;
    }
}
