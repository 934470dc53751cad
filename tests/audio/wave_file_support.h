#pragma once
// Wave files for the tests: a RIFF image from a format record and raw data, and samples read back with
// libsndfile.
#include "audio/wave_format.h"

#include <cstdint>
#include <string>
#include <vector>

std::string MakeWaveImage(const WaveFormatEx& format, const std::string& data);

struct DecodedWave {
    bool Ok = false;
    int SampleRate = 0;
    int Channels = 0;
    int Format = 0; // libsndfile's format word
    std::vector<short> Samples;
};
DecodedWave ReadWave(const std::string& path);

// 16-bit little-endian samples of a tone, as raw bytes.
std::string ToneBytes(std::size_t samples, int period = 40, int amplitude = 12000);
std::vector<short> SamplesOf(const std::string& raw16);
