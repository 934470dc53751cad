#pragma once
// The four mixer controls the settings name ([Micr], [Aux], [Mute], [MicRec]), selected and set in the
// program's mixer. A control stored on another computer that does not exist here is looked for by its
// kind instead (the playing microphone, the playing line input, the recording microphone), and the
// general log says so.
#include "audio/mixer/mixer.h"

#include <cstdint>

enum class MixerSettingLine { Micr, Aux, Mute, MicRec };

// The setting's address as stored.
MIXERADDR MixerSettingAddr(MixerSettingLine line);
// Selects the setting's control in Mixer; false when it is not set up or found neither by its address
// nor by its kind.
bool SelectSettingMixerControl(MixerSettingLine line);
// Selects it and writes the value; false (nothing written) when it cannot be selected.
bool SetSettingMixerControlValue(MixerSettingLine line, std::int32_t value);
