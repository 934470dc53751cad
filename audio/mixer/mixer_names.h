#pragma once
// Kinds and names of mixer lines and controls: the class and type tests of a control, the names and
// descriptions of line and control types, and the texts of their flags.
#include "audio/mixer/mixer_records.h"

#include <cstdint>
#include <string>

bool IsLineType(const MixerLine& line, std::uint32_t type);
std::string LineTypeName(const MixerLine& line);
// May hold line breaks.
std::string LineTypeText(const MixerLine& line);
std::string LineFlagsText(const MixerLine& line);
// "major.minor" of the line's target driver.
std::string LineDriverVersion(const MixerLine& line);
// "major.minor" of a driver version (major in bits 8..15, minor in bits 0..7).
std::string DriverVersionText(std::uint32_t version);

// The class of a type, 0..7, or -1 for a type of no class (top bit set).
int ControlClassOf(std::uint32_t type);
bool IsCustomControl(const MixerControl& control);
bool IsMeterControl(const MixerControl& control);
bool IsSwitchControl(const MixerControl& control);
bool IsNumberControl(const MixerControl& control);
bool IsSliderControl(const MixerControl& control);
bool IsFaderControl(const MixerControl& control);
bool IsTimeControl(const MixerControl& control);
bool IsListControl(const MixerControl& control);
bool IsSingleSelectList(const MixerControl& control);
bool IsMultipleSelectList(const MixerControl& control);
// A switch, number, slider, fader, time or list control.
bool IsAdjustableControl(const MixerControl& control);
bool IsMuteControl(const MixerControl& control);
bool IsOnOffControl(const MixerControl& control);
bool IsLoudnessControl(const MixerControl& control);
bool IsVolumeControl(const MixerControl& control);
// A switch whose name holds "boost", "усиление" or "+20" in any letter case.
bool IsBoostControl(const MixerControl& control);
std::string ControlClassName(const MixerControl& control);
std::string ControlTypeName(const MixerControl& control);
std::string ControlFlagsText(const MixerControl& control);
