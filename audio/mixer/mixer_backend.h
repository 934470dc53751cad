#pragma once
// The sound system under the mixer cursor: every call names its mixer by index and answers with a
// result code (MixerResult, 0 = success); a call that fails leaves its record cleared.
#include "audio/mixer/mixer_records.h"
#include "audio/wave_device.h"

#include <cstdint>
#include <string>

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual std::uint32_t MixerCount() = 0;
    virtual std::uint32_t GetCaps(std::uint32_t mixer, MixerCaps& caps) = 0;
    virtual std::uint32_t GetDestination(std::uint32_t mixer, std::uint32_t destination, MixerLine& line) = 0;
    virtual std::uint32_t GetSource(std::uint32_t mixer, std::uint32_t destination, std::uint32_t source,
                                    MixerLine& line) = 0;
    // The first count control records of the line, in the line's order, into controls[0..count).
    virtual std::uint32_t GetLineControls(std::uint32_t mixer, std::uint32_t lineId, std::uint32_t count,
                                          MixerControl* controls) = 0;
    // Values of one channel: one value, or one per item (query.Items) of a list control.
    virtual std::uint32_t GetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                    std::int32_t* values) = 0;
    virtual std::uint32_t SetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                    const std::int32_t* values) = 0;
    // Item names of a list control, query.Items of them.
    virtual std::uint32_t GetListTexts(std::uint32_t mixer, const MixerDetailsQuery& query,
                                       MixerListText* texts) = 0;
    // The name of wave device 0 of the direction.
    virtual std::uint32_t WaveDeviceName(WaveDirection direction, std::string& name) = 0;
};
