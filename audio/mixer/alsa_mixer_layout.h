#pragma once
// How a sound card's ALSA simple mixer elements appear as mixer lines: a playing destination ("Master")
// with the other playback elements as its sources, and a recording destination ("Capture") with the
// capture elements and the inputs of the capture source selector as its sources. Each control keeps the
// element(s) it drives and how.
#include "audio/mixer/mixer_layout.h"

#include <cstdint>
#include <string>
#include <vector>

// What the card says of one simple element.
struct AlsaMixerElement {
    std::string Name;
    bool PlaybackVolume = false;
    bool PlaybackSwitch = false;
    bool CaptureVolume = false;
    bool CaptureSwitch = false;
    // An enumerated element; CaptureEnum when it chooses the recording input.
    bool Enumerated = false;
    bool CaptureEnum = false;
    std::vector<std::string> Items;
    std::uint32_t Channels = 2;
};

// What a control does with its element(s).
namespace AlsaBinding {
inline constexpr int PlaybackVolume = 1;
inline constexpr int CaptureVolume = 2;
inline constexpr int PlaybackMute = 3; // 1 = switch off
inline constexpr int CaptureMute = 4;
inline constexpr int PlaybackBoost = 5; // a switch
inline constexpr int CaptureBoost = 6;
inline constexpr int PlaybackBoostLevel = 7; // a level: off = lowest, on = the step nearest +20 dB
inline constexpr int CaptureBoostLevel = 8;
inline constexpr int EnumSelect = 9;           // one item per enumerated value
inline constexpr int CaptureSwitchSelect = 10; // one item per source's capture switch
} // namespace AlsaBinding

MixerCardLayout BuildAlsaCardLayout(const MixerCaps& caps, const std::vector<AlsaMixerElement>& elements);

// The component type of a source line named so.
std::uint32_t SourceComponentOf(const std::string& name);

// A volume 0..65535 onto the element's raw range and back.
long VolumeToRaw(std::int32_t volume, long minimum, long maximum);
std::int32_t VolumeFromRaw(long raw, long minimum, long maximum);
