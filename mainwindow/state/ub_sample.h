#pragma once
// The 16-byte sample of the safety-device (".ub") and УКСЛ (".uksl") debug recordings of a lift
// controller: the time (TDateTime), then the value byte, the lift mode and the raw byte, then zeros.
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t UB_SAMPLE_SIZE = 16;

struct UB_SAMPLE {
    TDateTime Time = 0;
    std::uint8_t Value = 0;
    std::uint8_t Mode = 0;
    std::uint8_t Raw = 0;

    std::string ToBytes() const;
};

// "Debug\<object file name><extension>"; empty when the name cannot make a file name in that folder.
std::string UbRecordingFileName(const std::string& pointFileName, const std::string& extension);
// Appends the sample to the file; false when it cannot be opened or written (no file is made in a
// missing folder).
bool AppendUbSample(const std::string& fileName, const UB_SAMPLE& sample);
