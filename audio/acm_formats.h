#pragma once
// The formats the format chooser offers: the compressed and plain formats the converter writes, each
// with its tag name and its format name.
#include "audio/wave_format.h"

#include <string>
#include <vector>

struct AcmFormatChoice {
    std::string TagName;    // "IMA ADPCM"
    std::string FormatName; // "8000 Гц, 4 бит, моно"
    WaveFormatEx Format;
};

// Input formats are those the sound card records (PCM, A-law, mu-law); output formats every format the
// converter writes. Ordered by tag, then rate, bits and channels.
std::vector<AcmFormatChoice> AcmFormatChoices(bool inputFormats);

std::string AcmFormatTagName(std::uint16_t formatTag);
std::string AcmFormatName(const WaveFormatEx& format);
