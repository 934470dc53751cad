/*
 * Builds RIFF/WAVE images by hand from a format record and raw data, reads wave files back through
 * libsndfile, makes 16-bit tone bytes and unpacks little-endian samples. MakeWaveImage writes the
 * fmt chunk, a fact chunk for coded formats and the data chunk, then patches the RIFF size once
 * the length is known.
 */
#include "tests/audio/wave_file_support.h"

#include "platform/byte_record.h"

#include <sndfile.h>

#include <cmath>

std::string MakeWaveImage(const WaveFormatEx& format, const std::string& data) {
    // PCM keeps the 16-byte record; other formats add the 2-byte extra-size field and ExtraSize
    // bytes, and the record is cut to that length.
    const std::size_t fmtBytes = format.FormatTag == WAVE_FORMAT_PCM ? 16 : 18 + format.ExtraSize;
    const std::string record = WaveFormatToBytes(format).substr(0, fmtBytes);
    // The four zeros hold the RIFF size until it is patched at the end.
    std::string image = "RIFF0000WAVEfmt ";
    ByteWriter size(4);
    size.U32(0, static_cast<std::uint32_t>(fmtBytes));
    image += size.Data() + record;
    if (format.FormatTag != WAVE_FORMAT_PCM) {
        // Coded formats carry the sample count.
        ByteWriter fact(12);
        fact.Bytes(0, "fact", 4);
        fact.U32(4, 4);
        // The sample count is whole blocks times samples per block; an alignment of 0 gives 0.
        const std::uint32_t blocks =
            format.BlockAlign ? static_cast<std::uint32_t>(data.size() / format.BlockAlign) : 0;
        fact.U32(8, blocks * WaveFormatSamplesPerBlock(format));
        image += fact.Data();
    }
    ByteWriter dataSize(4);
    dataSize.U32(0, static_cast<std::uint32_t>(data.size()));
    image += "data" + dataSize.Data() + data;
    // Chunks are padded to an even length, while the data size above keeps the unpadded count.
    if (data.size() & 1)
        image += '\0';
    ByteWriter riff(4);
    // The RIFF size counts every byte after its first 8, the pad byte included.
    riff.U32(0, static_cast<std::uint32_t>(image.size() - 8));
    image.replace(4, 4, riff.Data());
    return image;
}

DecodedWave ReadWave(const std::string& path) {
    DecodedWave wave;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return wave;
    wave.SampleRate = info.samplerate;
    wave.Channels = info.channels;
    wave.Format = info.format;
    wave.Samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(file, wave.Samples.data(), info.frames);
    // Ok holds only when every frame was read; a file that fails to open leaves all fields at
    // their defaults.
    wave.Ok = read == info.frames;
    sf_close(file);
    return wave;
}

std::string ToneBytes(std::size_t samples, int period, int amplitude) {
    std::string raw;
    for (std::size_t i = 0; i < samples; ++i) {
        // With period 40 and amplitude 12000, sample 10 is a quarter period in, so its value is
        // 12000.
        const auto s = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * double(i) / period));
        raw += static_cast<char>(s & 0xFF);
        raw += static_cast<char>((s >> 8) & 0xFF);
    }
    return raw;
}

std::vector<short> SamplesOf(const std::string& raw16) {
    std::vector<short> samples(raw16.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(static_cast<std::uint8_t>(raw16[2 * i]) |
                                        (static_cast<std::uint8_t>(raw16[2 * i + 1]) << 8));
    return samples;
}
