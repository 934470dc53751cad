#pragma once
// The audio compression manager under the conversion stream: a stream opened from one format to another
// takes source bytes chunk by chunk and gives the destination bytes.
#include "audio/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>

// Result codes of the conversion calls.
inline constexpr std::uint32_t ACM_OK = 0;
inline constexpr std::uint32_t ACMERR_ERROR = 1;
inline constexpr std::uint32_t ACMERR_NOMEM = 7;
inline constexpr std::uint32_t ACMERR_INVALPARAM = 11;
inline constexpr std::uint32_t ACMERR_NOTPOSSIBLE = 512;
inline constexpr std::uint32_t ACMERR_BUSY = 513;
inline constexpr std::uint32_t ACMERR_UNPREPARED = 514;
inline constexpr std::uint32_t ACMERR_CANCELED = 515;

std::string AcmResultText(std::uint32_t result);

// Flags of a conversion call.
inline constexpr std::uint32_t ACM_STREAMCONVERTF_BLOCKALIGN = 0x04;
inline constexpr std::uint32_t ACM_STREAMCONVERTF_START = 0x10;
inline constexpr std::uint32_t ACM_STREAMCONVERTF_END = 0x20;

class AcmConversion {
public:
    virtual ~AcmConversion() = default;
    // The most destination bytes one call with that many source bytes can give.
    virtual std::uint32_t Size(std::uint32_t sourceBytes, std::uint32_t& destinationBytes) = 0;
    // Converts the source bytes; the end flag flushes what the coder still holds. destinationUsed
    // is the count written to destination (at most destinationLength).
    virtual std::uint32_t Convert(const std::uint8_t* source, std::uint32_t sourceLength,
                                  std::uint8_t* destination, std::uint32_t destinationLength,
                                  std::uint32_t flags, std::uint32_t& destinationUsed) = 0;
};

class AcmDriver {
public:
    virtual ~AcmDriver() = default;
    // Opens a stream from source to destination (not in real time); on failure stream stays null.
    virtual std::uint32_t Open(const WaveFormatEx& source, const WaveFormatEx& destination,
                               std::unique_ptr<AcmConversion>& stream) = 0;
};

// The converter of the program: PCM of 8 or 16 bits into every format libsndfile writes in wave files
// (same rate and channels).
AcmDriver& SndfileAcmDriver();
