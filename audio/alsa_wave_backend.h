#pragma once
// Wave input and output on ALSA PCM devices by name: "default" (or the name given) for the default
// device, the devices that ALSA's name hints list for the indexes.
#include "audio/wave_device.h"

#include <mutex>
#include <string>

class AlsaWaveBackend : public WaveBackend {
public:
    explicit AlsaWaveBackend(std::string defaultInput = "default", std::string defaultOutput = "default");

    std::vector<std::string> DeviceNames(WaveDirection direction) override;
    std::uint32_t Open(WaveDirection direction, int index, const WaveFormatEx& format, WaveNotify notify,
                       std::unique_ptr<WaveDevice>& device) override;

    // The devices that index -1 opens; an empty name is "default".
    void SetDefaultDevices(const std::string& input, const std::string& output);

    // How long the device thread waits for the card in one step before it looks at its requests again.
    std::uint32_t PollMs = 50;

private:
    std::mutex Lock_;
    std::string DefaultInput_;
    std::string DefaultOutput_;
};

// Makes the devices named by the settings [Setup] AudioInDevice and AudioOutDevice the default input and
// output of the program's ALSA devices, each only when ALSA lists a device of that name (without regard to
// letter case), else "default". Start-up and the settings dialog call it on the GUI thread.
void UseAudioDeviceSettings();
