/*
 * Simulates other makers' lift controllers behind a lift block's serial port. Reply handles the
 * block's one-word commands (begin, mode, send byte, receive byte, count), and Data handles the
 * network lines' data frames (send packet, read bytes). Incoming bytes go through Take or
 * TakePacket, which assemble a request for the controller's Kind and, once it is complete, queue
 * an answer through Send. Send applies AnswerFault and appends to Pending_, which receive commands
 * and packet reads drain. Heard logs each request as understood, and the Last* fields let a
 * repeated send or receive command count as a retry.
 */
#include "tests/support/device_simulator_serial_lift.h"

#include "devices/protocol/serial_lift_frames.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint8_t RxCountCommand = 8;
constexpr std::uint8_t RxCountParameter = 2;
constexpr std::uint8_t ReceiveCommand = 12; // and 13
constexpr std::uint8_t SendCommand = 14;    // and 15
constexpr std::uint8_t BeginCommand = 61;
constexpr std::uint8_t ModeCommand = 62;
constexpr std::uint8_t SendPacketCommand = 24;
constexpr std::uint8_t ReadPacketCommand = 22;
constexpr std::uint8_t NoByteBit = 0x02;

constexpr std::uint8_t MpbWakeUp[] = {141, 90, 237};
constexpr std::uint8_t MpbRequest[] = {136, 255, 255};
constexpr std::uint8_t MpbAcknowledge = 165;
constexpr std::size_t MpbTruncatedLength = 5;

// Two uppercase hex digits for Heard entries, e.g. 0x81 gives "81"; four chars hold the two digits
// and the terminator.
std::string Hex(std::uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// Mpb1 never trims its buffer except on a match, so stray bytes before a wake-up or request do not
// stop it being recognised.
bool EndsWith(const std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> tail) {
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

} // namespace

// The assignment drops any earlier peer on that device; the returned reference stays valid while
// the device holds the shared pointer.
SimSerialLift& SimSerialLift::On(SimLineController& state, std::uint8_t line, std::uint8_t address,
                                 Kind kind) {
    SimDevice& device = state.Device(line, address);
    auto lift = std::make_shared<SimSerialLift>(kind);
    SimSerialLift& result = *lift;
    device.SerialPeer = std::move(lift);
    return result;
}

// Null both when the device is absent and when its peer is some other SimSerialPeer, since
// dynamic_cast then fails.
SimSerialLift* SimSerialLift::Find(SimLineController& state, std::uint8_t line, std::uint8_t address) {
    SimDevice* device = state.FindDevice(line, address);
    return device ? dynamic_cast<SimSerialLift*>(device->SerialPeer.get()) : nullptr;
}

// Bytes is taken by value so a fault spoils only this copy. BadCheck XORs the last byte with 0x5A
// so its check no longer matches; Truncated cuts an Mpb1 answer to five bytes when it is longer,
// else drops one byte.
void SimSerialLift::Send(std::vector<std::uint8_t> bytes) {
    switch (AnswerFault) {
    case Fault::Silent:
        return;
    case Fault::BadCheck:
        if (!bytes.empty())
            bytes.back() = static_cast<std::uint8_t>(bytes.back() ^ 0x5A);
        break;
    case Fault::Truncated:
        if (Type == Kind::Mpb1 && bytes.size() > MpbTruncatedLength)
            bytes.resize(MpbTruncatedLength);
        else if (!bytes.empty())
            bytes.pop_back();
        break;
    case Fault::None:
        break;
    }
    Pending_.insert(Pending_.end(), bytes.begin(), bytes.end());
}

void SimSerialLift::Take(std::uint8_t byte) {
    Received_.push_back(byte);
    switch (Type) {
    case Kind::Pkl32: {
        if (Received_.size() < 3)
            return;
        // Every third byte ends a request and clears the buffer, so a bad request costs one whole
        // frame without shifting later ones.
        const std::uint8_t header = Received_[0], reg = Received_[1], check = Received_[2];
        Received_.clear();
        // Valid only with the header's top bit set and the check equal to the NOT of header +
        // register modulo 256, e.g. header 0x81 with register 0x00 needs check 0x7E.
        if (!(header & 0x80) || check != static_cast<std::uint8_t>(~(reg + header))) {
            Heard.push_back("BAD REQUEST");
            return;
        }
        Heard.push_back("PKL " + Hex(header) + " " + Hex(reg));
        // An unset register answers seven zeros; the eighth byte is the NOT of their sum, so zeros
        // end with 0xFF.
        const auto it = Registers.find(reg);
        const std::array<std::uint8_t, 7> value =
            it == Registers.end() ? std::array<std::uint8_t, 7>{} : it->second;
        std::vector<std::uint8_t> answer(value.begin(), value.end());
        std::uint8_t sum = 0;
        for (const std::uint8_t b : value)
            sum = static_cast<std::uint8_t>(sum + b);
        answer.push_back(static_cast<std::uint8_t>(~sum));
        Send(std::move(answer));
        return;
    }
    case Kind::Mpb1:
        if (EndsWith(Received_, MpbWakeUp)) {
            Received_.clear();
            Heard.push_back("MPB WAKE-UP");
            Send({MpbAcknowledge});
        } else if (EndsWith(Received_, MpbRequest)) {
            Received_.clear();
            Heard.push_back("MPB REQUEST");
            Send(MpbAnswer);
        }
        return;
    case Kind::Mppl:
        return; // its requests come in data frames
    }
}

void SimSerialLift::TakePacket(std::span<const std::uint8_t> p) {
    // Byte 1 is the lift number and byte 11 the CRC-8 of bytes 1 to 10; anything not 12 bytes long
    // is refused.
    const bool good = p.size() == 12 && p[0] == 0xFF && p[2] == 0x10 && Crc8(p.subspan(1, 10)) == p[11];
    if (!good) {
        Heard.push_back("BAD REQUEST");
        return;
    }
    Heard.push_back("MPPL " + Hex(p[1]));
    // Requests for other lift numbers are logged but get no answer.
    if (p[1] != LiftNumber)
        return;
    std::vector<std::uint8_t> frame(Frame.begin(), Frame.end());
    // The CRC is made on a copy at each send, so Frame may change between requests and keeps its
    // own byte 23.
    frame[23] = Crc8(std::span<const std::uint8_t>(frame).subspan(1, 22));
    Send(std::move(frame));
}

std::optional<SimWord> SimSerialLift::Reply(std::uint8_t command, std::uint8_t parameter) {
    switch (command) {
    case BeginCommand:
        Heard.push_back("BEGIN");
        Received_.clear();
        Pending_.clear();
        // Setting the other command of each pair lets a first 14 or 12 count as new.
        LastSend_ = SendCommand + 1;
        LastReceive_ = ReceiveCommand + 1;
        LastReceiveGaveByte_ = false;
        return SimWord{};
    case ModeCommand:
        return SimWord{};
    case SendCommand:
    case SendCommand + 1:
        // The block alternates 14 and 15 for successive bytes; the same number again is a retry,
        // echoed without feeding the byte twice.
        if (command != LastSend_) {
            LastSend_ = command;
            Take(parameter);
        }
        return SimWord{0, parameter};
    case ReceiveCommand:
    case ReceiveCommand + 1:
        // The same command again after a byte asks for that byte again.
        if (command == LastReceive_ && LastReceiveGaveByte_)
            return SimWord{0, LastByte_};
        // An empty queue answers NoByteBit and clears the repeat flag, so the next receive takes a
        // fresh byte whichever number it uses.
        if (Pending_.empty()) {
            LastReceiveGaveByte_ = false;
            return SimWord{NoByteBit, 0};
        }
        LastReceive_ = command;
        LastReceiveGaveByte_ = true;
        LastByte_ = Pending_.front();
        Pending_.pop_front();
        return SimWord{0, LastByte_};
    // Only parameter 2 is known; the count goes high byte first, e.g. 300 pending gives {0x01,
    // 0x2C}.
    case RxCountCommand:
        if (parameter != RxCountParameter)
            return std::nullopt;
        return SimWord{static_cast<std::uint8_t>(Pending_.size() >> 8),
                       static_cast<std::uint8_t>(Pending_.size() & 0xFF)};
    default:
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> SimSerialLift::Data(std::uint8_t command,
                                                             std::span<const std::uint8_t> data) {
    switch (command) {
    case SendPacketCommand:
        TakePacket(data);
        // Acknowledged with 0 and the packet length cut to one byte.
        return std::vector<std::uint8_t>{0, static_cast<std::uint8_t>(data.size())};
    case ReadPacketCommand: {
        // The first data byte is the count; with fewer bytes pending nothing is removed and
        // NoByteBit alone answers, so a read is all or nothing, and empty data gives just {0}.
        const std::size_t count = data.empty() ? 0 : data[0];
        if (Pending_.size() < count)
            return std::vector<std::uint8_t>{NoByteBit};
        std::vector<std::uint8_t> answer{0};
        answer.insert(answer.end(), Pending_.begin(), Pending_.begin() + static_cast<std::ptrdiff_t>(count));
        Pending_.erase(Pending_.begin(), Pending_.begin() + static_cast<std::ptrdiff_t>(count));
        return answer;
    }
    default:
        return std::nullopt;
    }
}
