/*
 * Reassembles CMD3, CMD4 and voice frames from a byte stream and answers them through the
 * simulated line controller. Feed gathers bytes from an ESC, FrameLength says how many make a
 * frame, and Complete dispatches the finished frame to Cmd3, Cmd4 or Voice. Cmd3 turns the frame
 * into a serial letter request, and Letter runs it through the LineControllerEngine. AnswerFrame
 * builds the reply frame, and Spoiled then applies the line controller's fault. State_ and Voice_
 * are shared references with no locking here; the network simulator calls in under its Lock_.
 */
#include "tests/support/device_simulator_net_frames.h"

#include "devices/lines/cmvm_voice.h"
#include "devices/lines/zul73gw_frames.h"

#include <cstdio>
#include <span>

namespace {

constexpr std::uint8_t ThresholdCommand = 3;
constexpr std::uint8_t VersionCommand = 248;
// In the repeat byte the low six bits are the attempt count, and these two flags pick the letter.
constexpr std::uint8_t RepeatFlagX = 0x80;
constexpr std::uint8_t RepeatFlagZ = 0x40;
constexpr std::uint8_t HeadAnswered = DeviceAnsweredStatus; // the line head itself answered
// One above the head's own status, for an answer that came from a device.
constexpr std::uint8_t DeviceAnswered = DeviceAnsweredStatus + 1;

// A read past the end gives 0, so short or partial frames can be inspected safely.
std::uint8_t At(const std::string& s, std::size_t i) {
    return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Hex(std::uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// Length of the frame that starts like this; 0 for no frame.
std::size_t FrameLength(const std::string& f) {
    // With fewer than two bytes the code is not known yet, so 2 is returned to wait for it.
    if (f.size() < 2)
        return 2;
    switch (At(f, 1)) {
    case Cmd3Code:
        return Cmd3FrameSize;
    case Cmd4Code:
        // A CMD4 frame's length depends on its count byte at index 5, so the header is awaited
        // first.
        if (f.size() < Cmd4AnswerHeadSize)
            return Cmd4AnswerHeadSize;
        // ESC, code, id, address, command, count, the data and a checksum: a count of 3 gives 10
        // bytes. A count over Cmd4MaxData drops the frame.
        return At(f, 5) > Cmd4MaxData ? 0 : 7 + At(f, 5);
    case VoiceCode::Open:
        return 6;
    case VoiceCode::Close:
    case VoiceCode::Talk:
    case VoiceCode::Listen:
        return 3;
    default:
        return 0;
    }
}

// Status of a device answer on the network: answered, or the serial status (below 64) as it is.
std::uint8_t NetStatus(std::uint8_t serialStatus) {
    // Serial status 1 maps to DeviceAnswered; every other status passes through unchanged.
    return serialStatus == 1 ? DeviceAnswered : serialStatus;
}

// The answer frame: ESC, code, id, the given bytes, status, checksum.
std::string AnswerFrame(const std::string& request, const std::string& body, std::uint8_t status) {
    // Keeps the request's code and id; every completed frame has at least these three bytes.
    std::string frame{static_cast<char>(FrameEsc), request[1], request[2]};
    frame += body;
    frame += static_cast<char>(status);
    const std::uint8_t sum = RequestSum(Bytes(request));
    // The request's RequestSum plus FrameSum of the answer after ESC, modulo 256.
    frame += static_cast<char>(static_cast<std::uint8_t>(sum + FrameSum(Bytes(frame).subspan(1))));
    return frame;
}

} // namespace

NetFrameEngine::NetFrameEngine(SimLineController& state, SimVoice& voice, std::uint8_t line)
    : State_(state), Voice_(voice), Serial_(state), Line_(line) {}

void NetFrameEngine::ResetFrame() {
    Frame_.clear();
    // Clears a pending talk-mode ESC too, so a dropped frame leaves nothing half-read.
    PendingEsc_ = false;
}

std::vector<SimOutput> NetFrameEngine::Feed(std::uint8_t byte) {
    if (Frame_.empty()) {
        if (Mode_ == Mode::Talk) {
            // Audio, with every ESC doubled; ESC and anything else starts a command.
            if (PendingEsc_) {
                PendingEsc_ = false;
                // ESC ESC stands for one audio ESC.
                if (byte == FrameEsc) {
                    Voice_.Received += static_cast<char>(byte);
                    return {};
                }
                // ESC followed by another byte: the stored ESC opens a frame, and the byte falls
                // through to be appended as its code.
                Frame_ += static_cast<char>(FrameEsc);
            } else if (byte == FrameEsc) {
                PendingEsc_ = true;
                return {};
            } else {
                Voice_.Received += static_cast<char>(byte);
                return {};
            }
        } else if (byte != FrameEsc) {
            return {}; // noise between frames
        }
    }
    Frame_ += static_cast<char>(byte);
    const std::size_t length = FrameLength(Frame_);
    // Unknown code or oversized count: the bytes are dropped and the stream resyncs at the next
    // ESC.
    if (length == 0) {
        ResetFrame();
        return {};
    }
    if (Frame_.size() < length)
        return {};
    std::vector<SimOutput> out = Complete();
    ResetFrame();
    return out;
}

std::vector<SimOutput> NetFrameEngine::Complete() {
    switch (At(Frame_, 1)) {
    case Cmd3Code:
        return Cmd3();
    case Cmd4Code:
        return Cmd4();
    default:
        return Voice();
    }
}

SimOutput NetFrameEngine::Letter(std::string request) {
    // The fault is held back while the serial engine answers, so the letter answer comes back
    // whole. It is restored afterwards so Spoiled applies it to the frame instead.
    const SimFault fault = State_.Fault;
    State_.Fault = SimFault::None;
    SimOutput answer;
    for (char c : request)
        for (SimOutput& out : Serial_.Feed(static_cast<std::uint8_t>(c), false))
            answer = std::move(out);
    // Reset so a request the serial engine left unfinished does not carry into the next one.
    Serial_.ResetFrame();
    State_.Fault = fault;
    return answer;
}

SimOutput NetFrameEngine::Spoiled(std::string frame, int delayMs) const {
    switch (State_.Fault) {
    case SimFault::Silent:
        frame.clear();
        break;
    case SimFault::WrongLetter:
        // WrongLetter flips bit 0x20 of the ESC byte; WrongValue flips bit 0x80 of the code byte,
        // so the checksum no longer matches.
        frame[0] = static_cast<char>(frame[0] ^ 0x20);
        break;
    case SimFault::WrongValue:
        frame[1] = static_cast<char>(frame[1] ^ 0x80);
        break;
    case SimFault::Truncate:
        frame.pop_back();
        break;
    case SimFault::None:
        break;
    }
    return {delayMs, std::move(frame)};
}

std::vector<SimOutput> NetFrameEngine::Cmd3() {
    const std::string& f = Frame_;
    // The checksum sits at byte 7; a mismatch is logged and gets no answer.
    if (RequestSum(Bytes(f)) != At(f, 7)) {
        Requests().push_back("BAD CHECKSUM");
        return {};
    }
    const std::uint8_t address = At(f, 3), command = At(f, 4), data = At(f, 5), repeat = At(f, 6);
    // Tells the serial engine which devices' line this frame is for.
    State_.SelectedLine = Line_;
    std::string body{f[3], f[4]};
    std::uint8_t status = HeadAnswered;
    SimOutput serial;
    if (address == 0 && command == ThresholdCommand) {
        serial = Letter({'1', static_cast<char>(data)});
        // Threshold answer: byte 1 of the serial answer, then a zero.
        body += {static_cast<char>(At(serial.Bytes, 1)), '\0'};
    } else if (address == 0 && command == VersionCommand) {
        serial = Letter({'V', '\0'});
        const std::uint8_t version = At(serial.Bytes, 1);
        // Low nibble first, then high: version 0x21 gives bytes 01 02.
        body += {static_cast<char>(version & 0x0F), static_cast<char>(version >> 4)};
    } else if (address == 0 && !State_.FindDevice(Line_, 0)) {
        // Another command to the line head itself: taken, nothing to tell.
        Requests().push_back("CMD3 00 " + Hex(command) + " " + Hex(data) + " " + Hex(repeat));
        // Two zero bytes with HeadAnswered status, after the line controller's usual delay.
        body += std::string(2, '\0');
        serial.DelayMs = State_.DelayMs;
    } else {
        // The line controller repeats on its line as often as the repeat byte asks.
        State_.Attempts = repeat & 0x3F;
        const char letter = (repeat & RepeatFlagZ) && !(repeat & RepeatFlagX) ? 'Z' : 'X';
        serial =
            Letter({letter, static_cast<char>(address), static_cast<char>(command), static_cast<char>(data)});
        // Serial answer: letter, status, high, low. Frame: byte 5 low, byte 6 high.
        body += {static_cast<char>(At(serial.Bytes, 3)), static_cast<char>(At(serial.Bytes, 2))};
        // The status comes from the serial answer's status byte.
        status = NetStatus(At(serial.Bytes, 1));
    }
    return {Spoiled(AnswerFrame(f, body, status), serial.DelayMs)};
}

std::vector<SimOutput> NetFrameEngine::Cmd4() {
    const std::string& f = Frame_;
    // A CMD4 frame's checksum is its last byte.
    if (RequestSum(Bytes(f)) != At(f, f.size() - 1)) {
        Requests().push_back("BAD CHECKSUM");
        return {};
    }
    const std::uint8_t address = At(f, 3), command = At(f, 4), count = At(f, 5);
    std::string text = "CMD4 " + Hex(address) + " " + Hex(command) + ":";
    for (std::size_t i = 0; i < count; ++i)
        text += " " + Hex(At(f, 6 + i));
    Requests().push_back(text);
    std::string body{f[3], f[4]};
    std::uint8_t status = 0;
    int delay = State_.DelayMs;
    std::string data;
    if (const SimDevice* device = State_.FindDevice(Line_, address)) {
        std::optional<std::vector<std::uint8_t>> peer;
        // A SerialPeer answer, when it gives one, wins over the stored Data; with neither, the
        // answer carries no data.
        if (device->SerialPeer)
            peer = device->SerialPeer->Data(command, Bytes(f).subspan(6, count));
        if (peer)
            data.assign(peer->begin(), peer->end());
        else if (const auto it = device->Data.find(command); it != device->Data.end())
            data.assign(it->second.begin(), it->second.end());
        if (data.size() > Cmd4MaxAnswerData)
            data.resize(Cmd4MaxAnswerData);
        status = NetStatus(device->Status);
        // The device's delay adds to the line controller's delay.
        delay += device->DelayMs;
    }
    // Without a device at that address the status is 0 and there is no data, but the frame is
    // still answered.
    body += static_cast<char>(data.size());
    body += data;
    return {Spoiled(AnswerFrame(f, body, status), delay)};
}

std::vector<SimOutput> NetFrameEngine::Voice() {
    const std::string& f = Frame_;
    const std::uint8_t code = At(f, 1);
    std::string answer{static_cast<char>(FrameEsc), f[1], f[2]};
    std::vector<SimOutput> out;
    switch (code) {
    case VoiceCode::Open: {
        // Open is the only voice frame with a checksum, at byte 5.
        if (RequestSum(Bytes(f)) != At(f, 5)) {
            Requests().push_back("BAD CHECKSUM");
            return {};
        }
        Requests().push_back("VOICE OPEN " + Hex(At(f, 3)) + " " + Hex(At(f, 4)));
        answer += {f[3], f[4]};
        // The request's checksum byte plus FrameSum of the answer after ESC.
        answer += static_cast<char>(static_cast<std::uint8_t>(At(f, 5) + FrameSum(Bytes(answer).subspan(1))));
        out.push_back(Spoiled(answer, State_.DelayMs));
        break;
    }
    case VoiceCode::Close:
        Requests().push_back("VOICE CLOSE");
        Mode_ = Mode::Frames;
        out.push_back(Spoiled(answer, State_.DelayMs));
        break;
    case VoiceCode::Listen:
        Requests().push_back("VOICE LISTEN");
        Mode_ = Mode::Frames;
        out.push_back(Spoiled(answer, State_.DelayMs));
        if (!Voice_.Audio.empty())
            out.push_back({0, Voice_.Audio});
        break;
    case VoiceCode::Talk:
        Requests().push_back("VOICE TALK");
        // From here bytes between frames are audio until an ESC and a non-ESC byte start a
        // command.
        Mode_ = Mode::Talk;
        out.push_back(Spoiled(answer, State_.DelayMs));
        break;
    default:
        break;
    }
    return out;
}
