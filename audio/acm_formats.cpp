/*
 * Builds the chooser's list by asking libsndfile's wave mapping for each coder at four rates and
 * at one or two channels. Each result is named by its tag and by a Russian description of rate,
 * bits and channels, plus bytes per second for compressed formats.
 */
#include "audio/acm_formats.h"

#include "audio/sndfile_formats.h"

#include <sndfile.h>

std::string AcmFormatTagName(std::uint16_t formatTag) {
    switch (formatTag) {
    case WAVE_FORMAT_PCM:
        return "PCM";
    case WAVE_FORMAT_ADPCM:
        return "Microsoft ADPCM";
    case WAVE_FORMAT_IEEE_FLOAT:
        return "IEEE Float";
    case WAVE_FORMAT_ALAW:
        return "CCITT A-Law";
    case WAVE_FORMAT_MULAW:
        return "CCITT u-Law";
    case WAVE_FORMAT_IMA_ADPCM:
        return "IMA ADPCM";
    case WAVE_FORMAT_GSM610:
        return "GSM 6.10";
    default:
        // An unknown tag such as 85 gives "Формат 85".
        return "Формат " + std::to_string(formatTag);
    }
}

std::string AcmFormatName(const WaveFormatEx& format) {
    std::string name = std::to_string(format.SamplesPerSec) + " Гц, ";
    // Bits are left out when the format gives 0.
    if (format.BitsPerSample)
        name += std::to_string(format.BitsPerSample) + " бит, ";
    name += format.Channels == 1   ? "моно"
            : format.Channels == 2 ? "стерео"
                                   : std::to_string(format.Channels) + " каналов";
    // Bytes per second shows the compression, so it is added only for non-PCM formats.
    if (format.FormatTag != WAVE_FORMAT_PCM)
        name += ", " + std::to_string(format.AvgBytesPerSec) + " байт/с";
    return name;
}

std::vector<AcmFormatChoice> AcmFormatChoices(bool inputFormats) {
    struct Coder {
        int Subtype;
        bool Input;
        bool Stereo;
    };
    // Input marks coders the sound card records; Stereo false limits GSM 6.10 to mono.
    static const Coder coders[] = {
        {SF_FORMAT_PCM_U8, true, true},   {SF_FORMAT_PCM_16, true, true}, {SF_FORMAT_MS_ADPCM, false, true},
        {SF_FORMAT_ALAW, true, true},     {SF_FORMAT_ULAW, true, true},   {SF_FORMAT_IMA_ADPCM, false, true},
        {SF_FORMAT_GSM610, false, false},
    };
    static const int rates[] = {8000, 11025, 22050, 44100};
    std::vector<AcmFormatChoice> choices;
    for (const Coder& coder : coders) {
        if (inputFormats && !coder.Input)
            continue;
        for (int rate : rates) {
            for (int channels = 1; channels <= (coder.Stereo ? 2 : 1); ++channels) {
                WaveFormatEx format;
                // Combinations libsndfile cannot map are skipped, so the list holds at most 52
                // output or 32 input choices.
                if (!SndfileWaveFormat(coder.Subtype, rate, channels, format))
                    continue;
                choices.push_back({AcmFormatTagName(format.FormatTag), AcmFormatName(format), format});
            }
        }
    }
    return choices;
}
