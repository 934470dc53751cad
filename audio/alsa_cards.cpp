/*
 * Walks ALSA's sound cards through their control interfaces and keeps the names of those with a
 * PCM device in the wanted direction.
 */
#include "audio/alsa_cards.h"

bool AlsaCardHasStream(snd_ctl_t* ctl, snd_pcm_stream_t stream) {
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_alloca(&info);
    int device = -1;
    // Stops at the first device whose info query for that direction succeeds; a device number of
    // -1 ends the list.
    while (snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
        snd_pcm_info_set_device(info, static_cast<unsigned>(device));
        snd_pcm_info_set_subdevice(info, 0);
        snd_pcm_info_set_stream(info, stream);
        if (snd_ctl_pcm_info(ctl, info) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> AlsaCardNames(bool capture) {
    std::vector<std::string> names;
    const snd_pcm_stream_t stream = capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* ctl = nullptr;
        const std::string id = "hw:" + std::to_string(card);
        // A card whose control cannot be opened is skipped.
        if (snd_ctl_open(&ctl, id.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t* info = nullptr;
        snd_ctl_card_info_alloca(&info);
        if (snd_ctl_card_info(ctl, info) == 0 && AlsaCardHasStream(ctl, stream))
            names.emplace_back(snd_ctl_card_info_get_name(info));
        snd_ctl_close(ctl);
    }
    return names;
}
