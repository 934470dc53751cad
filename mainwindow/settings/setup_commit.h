#pragma once
// Steps of the settings dialog's OK that touch no control: the key sound of the editing rights, the two
// schedules and the mixer lines.
#include "core/settings/settings.h"

#include <array>
#include <cstdint>

// The sound queued when both editing rights are taken away.
inline constexpr const char* EditRightsOffSound = "Wave\\Key.wav";

// True when MapEditPoint and MapPuskoNal were both set and both of their boxes are now clear.
bool EditRightsTakenAway(bool editWas, bool puskoWas, bool editNow, bool puskoNow);

// The working copies go whole to LightingSchedule and AutoTestTimes; a test-control minute of 59 is
// stored as 58.
void CommitSchedules(const std::array<TLightingTime, 12>& light, const std::array<TAutoTestTime, 12>& test);

// One sound-card mixer control as the settings [Micr], [Aux], [Mute] and [MicRec] keep it.
struct SetupMixerAddr {
    std::int32_t Ctrl = -1;
    std::int32_t Src = -1;
    std::int32_t Dst = -1;
    std::int32_t Mix = -1; // -1: not set up
    bool operator==(const SetupMixerAddr&) const = default;
};
// Mix << 24 | Dst << 16 | Src << 8 | Ctrl.
std::uint32_t PackMixerAddr(const SetupMixerAddr& addr);

enum SetupMixerLine { MixerLineMicr = 0, MixerLineAux = 1, MixerLineMute = 2, MixerLineMicRec = 3 };
inline constexpr int SetupMixerLineCount = 4;

// The dialog's working copies of the four mixer controls, in the order of SetupMixerLine. The mixer dialog
// and the automatic mixer setup write their choices here; OK commits them.
extern std::array<SetupMixerAddr, SetupMixerLineCount> SetupMixerAddrs;

SetupMixerAddr MixerSetting(int line);
void SetMixerSetting(int line, const SetupMixerAddr& addr);
// The four settings into SetupMixerAddrs.
void CopyMixerSettingsToSetup();
