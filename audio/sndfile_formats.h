#pragma once
// The wave formats libsndfile codes, as wave-format records: what a wave file libsndfile writes says in
// its format chunk, and the libsndfile subtype of a record.
#include "audio/wave_format.h"

#include <string>
#include <string_view>

// The libsndfile subtype (SF_FORMAT_PCM_16, SF_FORMAT_IMA_ADPCM, ...) that codes the record's data;
// 0 when libsndfile has none.
int SndfileSubtypeOf(const WaveFormatEx& format);

// The format record of a wave file libsndfile writes with the subtype, rate and channels; false when
// libsndfile does not write such a file.
bool SndfileWaveFormat(int subtype, int samplesPerSec, int channels, WaveFormatEx& format);

// The format record in a wave file's format chunk and where its data chunk starts and how long it is;
// false when the image holds no such chunks.
bool ParseWaveImage(std::string_view image, WaveFormatEx& format, std::size_t& dataOffset,
                    std::size_t& dataBytes);
