/*
 * Builds PCM format records and converts a format record to and from its fixed 274-byte
 * little-endian image through ByteWriter and ByteReader. It also reads the samples-per-block value
 * that block-coded formats keep in their extra bytes.
 */
#include "audio/wave_format.h"

#include "platform/byte_record.h"

#include <algorithm>

WaveFormatEx MakePcmFormat(std::uint32_t samplesPerSec, std::uint16_t bitsPerSample, std::uint16_t channels) {
    WaveFormatEx format;
    format.FormatTag = WAVE_FORMAT_PCM;
    format.Channels = channels;
    format.SamplesPerSec = samplesPerSec;
    format.BitsPerSample = bitsPerSample;
    // Bits round up to whole bytes. For example, 44100 Hz, 16 bits and 2 channels give BlockAlign
    // 2 * 2 = 4 and AvgBytesPerSec 176400; 12 bits would also take 2 bytes.
    format.BlockAlign = static_cast<std::uint16_t>(channels * ((bitsPerSample + 7) / 8));
    format.AvgBytesPerSec = samplesPerSec * format.BlockAlign;
    return format;
}

std::string WaveFormatToBytes(const WaveFormatEx& format) {
    ByteWriter w(WaveFormatRecordBytes);
    w.U16(0, format.FormatTag);
    w.U16(2, format.Channels);
    w.U32(4, format.SamplesPerSec);
    w.U32(8, format.AvgBytesPerSec);
    w.U16(12, format.BlockAlign);
    w.U16(14, format.BitsPerSample);
    w.U16(16, format.ExtraSize);
    // All 256 extra bytes are written, not only the ExtraSize of them that the format uses.
    w.Bytes(WaveFormatHeadBytes, format.Extra.data(), format.Extra.size());
    return w.Data();
}

WaveFormatEx WaveFormatFromBytes(std::string_view bytes) {
    // Copies at most 274 bytes and pads with zeros, so every field past the end of a short input
    // reads as 0.
    std::string image(bytes.substr(0, WaveFormatRecordBytes));
    image.resize(WaveFormatRecordBytes, '\0');
    ByteReader r(image);
    WaveFormatEx format;
    format.FormatTag = r.U16(0);
    format.Channels = r.U16(2);
    format.SamplesPerSec = r.U32(4);
    format.AvgBytesPerSec = r.U32(8);
    format.BlockAlign = r.U16(12);
    format.BitsPerSample = r.U16(14);
    // Clamped so that ExtraSize never claims more bytes than Extra can hold.
    format.ExtraSize = std::min<std::uint16_t>(r.U16(16), WaveFormatMaxExtra);
    r.Bytes(WaveFormatHeadBytes, format.Extra.data(), format.Extra.size());
    return format;
}

std::uint32_t WaveFormatSamplesPerBlock(const WaveFormatEx& format) {
    switch (format.FormatTag) {
    case WAVE_FORMAT_ADPCM:
    case WAVE_FORMAT_IMA_ADPCM:
    case WAVE_FORMAT_GSM610:
        if (format.ExtraSize >= 2)
            return std::max<std::uint32_t>(1, format.Extra[0] | (format.Extra[1] << 8));
        return 1;
    default:
        return 1;
    }
}
