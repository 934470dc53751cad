#pragma once
// Wave input and output on ALSA PCM devices by name: "default" (or the name given) for the default
// device, the devices that ALSA's name hints list for the indexes.
#include "audio/wave_device.h"

#include <string>

class AlsaWaveBackend : public WaveBackend {
public:
    explicit AlsaWaveBackend(std::string defaultInput = "default", std::string defaultOutput = "default");

    std::vector<std::string> DeviceNames(WaveDirection direction) override;
    std::uint32_t Open(WaveDirection direction, int index, const WaveFormatEx& format, WaveNotify notify,
                       std::unique_ptr<WaveDevice>& device) override;

    // How long the device thread waits for the card in one step before it looks at its requests again.
    std::uint32_t PollMs = 50;

private:
    std::string DefaultInput_;
    std::string DefaultOutput_;
};
