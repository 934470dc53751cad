#pragma once
// The wave-format record: format tag, channels, rates, alignment and bits, followed by up to 256 extra
// bytes of the format (18 + 256 = 274 bytes as stored).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_ADPCM = 2;
inline constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr std::uint16_t WAVE_FORMAT_ALAW = 6;
inline constexpr std::uint16_t WAVE_FORMAT_MULAW = 7;
inline constexpr std::uint16_t WAVE_FORMAT_IMA_ADPCM = 0x11;
inline constexpr std::uint16_t WAVE_FORMAT_GSM610 = 0x31;

inline constexpr std::size_t WaveFormatMaxExtra = 256;
inline constexpr std::size_t WaveFormatHeadBytes = 18;
inline constexpr std::size_t WaveFormatRecordBytes = WaveFormatHeadBytes + WaveFormatMaxExtra; // 274

struct WaveFormatEx {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t ExtraSize = 0;
    std::array<std::uint8_t, WaveFormatMaxExtra> Extra{};

    bool operator==(const WaveFormatEx&) const = default;
};

// A PCM format: block alignment and byte rate follow from the three values (bytes per sample: 1 up to
// 8 bits, 2 up to 16 and so on).
WaveFormatEx MakePcmFormat(std::uint32_t samplesPerSec, std::uint16_t bitsPerSample, std::uint16_t channels);

// The 274-byte image (fields little-endian at their offsets, unused extra bytes 0) and back. A short image
// reads its missing bytes as 0; an extra size above 256 reads as 256.
std::string WaveFormatToBytes(const WaveFormatEx& format);
WaveFormatEx WaveFormatFromBytes(std::string_view bytes);

// Samples per block of a block-coded format from its extra bytes (ADPCM, GSM); 1 for every other format.
std::uint32_t WaveFormatSamplesPerBlock(const WaveFormatEx& format);
