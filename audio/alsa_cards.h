#pragma once
// The sound cards ALSA knows: whether a card plays or records, and the names of those that do.
#include <alsa/asoundlib.h>

#include <string>
#include <vector>

// True when the card behind the control handle has a PCM device of that direction.
bool AlsaCardHasStream(snd_ctl_t* ctl, snd_pcm_stream_t stream);

// Names of the cards that record (capture) or play, in card order.
std::vector<std::string> AlsaCardNames(bool capture);
