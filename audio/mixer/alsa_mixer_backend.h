#pragma once
// The sound cards' mixers on ALSA: one mixer per card, named by ALSA's card name, laid out from its
// simple mixer elements (alsa_mixer_layout.h). The cards are read once when it is made.
#include "audio/mixer/alsa_mixer_layout.h"

#include <memory>
#include <string>
#include <vector>

struct _snd_mixer;
struct _snd_mixer_elem;

class AlsaMixerBackend final : public LayoutMixerBackend {
public:
    // Reads every card; with none it says so in the general log.
    AlsaMixerBackend();
    ~AlsaMixerBackend() override;
    AlsaMixerBackend(const AlsaMixerBackend&) = delete;
    AlsaMixerBackend& operator=(const AlsaMixerBackend&) = delete;

    std::uint32_t WaveDeviceName(WaveDirection direction, std::string& name) override;

protected:
    std::uint32_t ReadControl(std::uint32_t mixer, const MixerLayoutControl& control, std::uint32_t count,
                              std::int32_t* values) override;
    std::uint32_t WriteControl(std::uint32_t mixer, const MixerLayoutControl& control, std::uint32_t count,
                               const std::int32_t* values) override;

private:
    struct Card {
        int Number = -1;
        _snd_mixer* Handle = nullptr;
        std::vector<_snd_mixer_elem*> Elements;
        bool HasCapture = false;
        bool HasPlayback = false;
    };
    _snd_mixer_elem* ElementOf(std::uint32_t mixer, int element) const;

    std::vector<Card> Cards_;
};
