#pragma once
// The voice stream of the network line head: audio with every ESC doubled, the answer to the channel open,
// and the markers that end close, listen and talk. Pure: bytes in, values out.
#include <cstdint>
#include <span>
#include <vector>

namespace VoiceCode {
inline constexpr std::uint8_t Talk = 1;   // the program sends audio
inline constexpr std::uint8_t Listen = 2; // the line head sends audio
inline constexpr std::uint8_t Open = 0xFE;
inline constexpr std::uint8_t Close = 0xFF;
} // namespace VoiceCode

// Bytes read at most while looking for a marker.
inline constexpr int VoiceMarkerLimit = 2048;

// Audio as sent to the line head: every ESC (27) twice.
std::vector<std::uint8_t> EscapeVoiceAudio(std::span<const std::uint8_t> audio);

// Request of the channel open: ESC, 0xFE, id, address, parameter, checksum.
std::vector<std::uint8_t> MakeVoiceOpenFrame(std::uint8_t id, std::uint8_t address, std::uint8_t parameter);

// Checks the answer to the channel open one byte at a time: ESC, 0xFE, the id, the echoed address and
// parameter, the checksum (the request's plus the five bytes after ESC). A 0 code byte is followed by two
// more bytes that are taken and dropped.
class VoiceOpenAnswer {
public:
    VoiceOpenAnswer(std::uint8_t id, std::uint8_t address, std::uint8_t parameter, std::uint8_t requestSum);

    // Takes the next byte; true when the check has ended (Error tells how).
    bool Feed(std::uint8_t byte);
    bool Done() const { return Done_; }
    // 0 success, 7 no ESC, 9 checksum or a 0 code, 12 another code, echo or id.
    int Error() const { return Error_; }
    std::uint8_t ReceivedId() const { return ReceivedId_; }
    std::uint8_t RunningSum() const { return Sum_; }

private:
    bool Finish(int error);

    std::uint8_t Id_, Address_, Parameter_;
    std::uint8_t Sum_;
    std::uint8_t ReceivedId_ = 0;
    int Step_ = 0;
    int DropLeft_ = 0;
    int Error_ = 0;
    bool Done_ = false;
};

// Looks for ESC followed at once by the code.
class VoiceMarkerScan {
public:
    explicit VoiceMarkerScan(std::uint8_t code) : Code_(code) {}
    // True when this byte completes the marker.
    bool Feed(std::uint8_t byte);

private:
    std::uint8_t Code_;
    bool AfterEsc_ = false;
};
