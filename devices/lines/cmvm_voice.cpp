/*
 * Builds and checks the bytes of the line head's voice stream with no I/O: audio escaping, the
 * channel-open request, a byte-fed checker for its answer, and a scanner for the ESC-code markers.
 */
#include "devices/lines/cmvm_voice.h"

#include "devices/lines/zul73gw_frames.h"

namespace {

// These values match the driver's NoEsc, BadChecksum and VoiceMismatch codes, so the driver can
// store them unchanged.
constexpr int VoiceNoEsc = 7;
constexpr int VoiceBadSum = 9;
constexpr int VoiceMismatch = 12;

} // namespace

std::vector<std::uint8_t> EscapeVoiceAudio(std::span<const std::uint8_t> audio) {
    std::vector<std::uint8_t> out;
    out.reserve(audio.size() * 2);
    for (std::uint8_t b : audio) {
        out.push_back(b);
        if (b == FrameEsc)
            out.push_back(b);
    }
    return out;
}

std::vector<std::uint8_t> MakeVoiceOpenFrame(std::uint8_t id, std::uint8_t address, std::uint8_t parameter) {
    std::vector<std::uint8_t> frame = {FrameEsc, VoiceCode::Open, id, address, parameter, 0};
    frame[5] = RequestSum(frame);
    return frame;
}

VoiceOpenAnswer::VoiceOpenAnswer(std::uint8_t id, std::uint8_t address, std::uint8_t parameter,
                                 std::uint8_t requestSum)
    : Id_(id), Address_(address), Parameter_(parameter), Sum_(requestSum) {}

bool VoiceOpenAnswer::Finish(int error) {
    Error_ = error;
    Done_ = true;
    return true;
}

bool VoiceOpenAnswer::Feed(std::uint8_t byte) {
    if (Done_)
        return true;
    // After a 0 code byte the next two bytes are dropped, and the second of them ends the check
    // with a checksum error.
    if (DropLeft_ > 0)
        return --DropLeft_ == 0 ? Finish(VoiceBadSum) : false;
    switch (Step_++) {
    case 0:
        return byte == FrameEsc ? false : Finish(VoiceNoEsc);
    case 1:
        if (byte == 0) {
            DropLeft_ = 2;
            return false;
        }
        if (byte != VoiceCode::Open)
            return Finish(VoiceMismatch);
        Sum_ = static_cast<std::uint8_t>(Sum_ + byte);
        return false;
    case 2:
        ReceivedId_ = byte;
        Sum_ = static_cast<std::uint8_t>(Sum_ + byte);
        return false;
    case 3:
    case 4:
        Sum_ = static_cast<std::uint8_t>(Sum_ + byte);
        // Step_ has already been advanced, so it is 4 for the address byte and 5 for the parameter
        // byte.
        return byte == (Step_ == 4 ? Address_ : Parameter_) ? false : Finish(VoiceMismatch);
    default:
        // The expected checksum is the request's sum plus the code, id, address and parameter
        // bytes. The id itself is compared only after the checksum passes.
        if (byte != Sum_)
            return Finish(VoiceBadSum);
        return Finish(ReceivedId_ == Id_ ? 0 : VoiceMismatch);
    }
}

bool VoiceMarkerScan::Feed(std::uint8_t byte) {
    if (AfterEsc_ && byte == Code_) {
        AfterEsc_ = false;
        return true;
    }
    // Only the byte immediately before counts, so ESC, then any other byte, then the code does not
    // match.
    AfterEsc_ = byte == FrameEsc;
    return false;
}
