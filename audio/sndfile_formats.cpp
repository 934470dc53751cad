/*
 * Maps wave-format records to libsndfile subtypes, and finds the record libsndfile writes for a
 * subtype by having it write an empty WAV into memory and parsing that image back. ParseWaveImage
 * walks the RIFF chunks after the 12-byte header until it reaches the data chunk.
 */
#include "audio/sndfile_formats.h"

#include "audio/sndfile_io.h"
#include "platform/byte_record.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

int SndfileSubtypeOf(const WaveFormatEx& format) {
    switch (format.FormatTag) {
    case WAVE_FORMAT_PCM:
        switch (format.BitsPerSample) {
        case 8:
            // 8-bit PCM maps to libsndfile's unsigned 8-bit subtype; other PCM widths than 8, 16,
            // 24 and 32 give 0.
            return SF_FORMAT_PCM_U8;
        case 16:
            return SF_FORMAT_PCM_16;
        case 24:
            return SF_FORMAT_PCM_24;
        case 32:
            return SF_FORMAT_PCM_32;
        default:
            return 0;
        }
    case WAVE_FORMAT_IEEE_FLOAT:
        // Float only at 32 or 64 bits; any other width gives 0.
        return format.BitsPerSample == 64   ? SF_FORMAT_DOUBLE
               : format.BitsPerSample == 32 ? SF_FORMAT_FLOAT
                                            : 0;
    case WAVE_FORMAT_ALAW:
        return SF_FORMAT_ALAW;
    case WAVE_FORMAT_MULAW:
        return SF_FORMAT_ULAW;
    case WAVE_FORMAT_IMA_ADPCM:
        return SF_FORMAT_IMA_ADPCM;
    case WAVE_FORMAT_ADPCM:
        return SF_FORMAT_MS_ADPCM;
    case WAVE_FORMAT_GSM610:
        return SF_FORMAT_GSM610;
    default:
        return 0;
    }
}

bool ParseWaveImage(std::string_view image, WaveFormatEx& format, std::size_t& dataOffset,
                    std::size_t& dataBytes) {
    ByteReader r(image);
    if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= image.size()) {
        const std::string_view id = image.substr(at, 4);
        const std::uint32_t size = r.U32(at + 4);
        if (id == "fmt ") {
            // At most WaveFormatRecordBytes are copied; a shorter chunk is padded with zeros to 18
            // bytes.
            std::string chunk(image.substr(at + 8, std::min<std::size_t>(size, WaveFormatRecordBytes)));
            if (size < 18)
                chunk.resize(18, '\0'); // a PCM chunk of 16 bytes has no extra size
            format = WaveFormatFromBytes(chunk);
            haveFormat = true;
        } else if (id == "data") {
            dataOffset = at + 8;
            dataBytes = size;
            // True only when a format chunk came before the data chunk.
            return haveFormat;
        }
        // Chunks are padded to even length: a 17-byte chunk at 12 puts the next one at 12+8+17+1 =
        // 38.
        at += 8 + size + (size & 1);
    }
    // Running out of chunks without a data chunk gives false.
    return false;
}

bool SndfileWaveFormat(int subtype, int samplesPerSec, int channels, WaveFormatEx& format) {
    SndMemoryFile memory;
    SF_INFO info{};
    info.samplerate = samplesPerSec;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subtype;
    // Combinations libsndfile rejects are refused before anything is written.
    if (!sf_format_check(&info))
        return false;
    {
        SndFile file(sf_open_virtual(SndMemoryFile::Io(), SFM_WRITE, &info, &memory));
        if (!file)
            return false;
        // The image is parsed only after the file has closed without error.
        if (!file.Close())
            return false;
    }
    std::size_t offset = 0;
    std::size_t bytes = 0;
    // Only the format record is used; the data chunk's place is discarded.
    return ParseWaveImage(memory.Bytes, format, offset, bytes);
}
