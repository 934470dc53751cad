/*
 * Keeps the dialog's working copies of the four mixer controls and moves them to and from the
 * settings. It also commits the two schedules and tests whether both editing rights were removed.
 * Targets maps a line number to its four settings, and MixerSetting, SetMixerSetting and
 * CopyMixerSettingsToSetup all go through it.
 */
#include "mainwindow/settings/setup_commit.h"

std::array<SetupMixerAddr, SetupMixerLineCount> SetupMixerAddrs{};

bool EditRightsTakenAway(bool editWas, bool puskoWas, bool editNow, bool puskoNow) {
    // Removing only one of the two rights gives false.
    return editWas && puskoWas && !editNow && !puskoNow;
}

void CommitSchedules(const std::array<TLightingTime, 12>& light, const std::array<TAutoTestTime, 12>& test) {
    LightingSchedule = light;
    AutoTestTimes = test;
    // The 59 to 58 change is made on the stored copy, not on the argument.
    for (TAutoTestTime& t : AutoTestTimes)
        if (t.Min == 59)
            t.Min = 58;
}

std::uint32_t PackMixerAddr(const SetupMixerAddr& addr) {
    // Dst, Src and Ctrl are masked to a byte, and the shift by 24 keeps only Mix's low byte.
    // Example: Mix 1, Dst 2, Src 3, Ctrl 4 gives 0x01020304, and all four at -1 give 0xFFFFFFFF.
    return static_cast<std::uint32_t>(addr.Mix) << 24 | (static_cast<std::uint32_t>(addr.Dst) & 0xFF) << 16 |
           (static_cast<std::uint32_t>(addr.Src) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(addr.Ctrl) & 0xFF);
}

namespace {

struct MixerTargets {
    setting_types::Int* Mix;
    setting_types::Int* Dst;
    setting_types::Int* Src;
    setting_types::Int* Ctrl;
};

MixerTargets Targets(int line) {
    switch (line) {
    case MixerLineAux:
        return {&AuxMix, &AuxDst, &AuxSrc, &AuxCtrl};
    case MixerLineMute:
        return {&MuteMix, &MuteDst, &MuteSrc, &MuteCtrl};
    case MixerLineMicRec:
        return {&MicRecMix, &MicRecDst, &MicRecSrc, &MicRecCtrl};
    // Any line other than 1, 2 or 3, including an out-of-range one, maps to the Micr settings.
    default:
        return {&MicrMix, &MicrDst, &MicrSrc, &MicrCtrl};
    }
}

} // namespace

SetupMixerAddr MixerSetting(int line) {
    const MixerTargets t = Targets(line);
    // The order follows SetupMixerAddr's fields (Ctrl, Src, Dst, Mix), the reverse of the store
    // order below.
    return {t.Ctrl->load(), t.Src->load(), t.Dst->load(), t.Mix->load()};
}

void SetMixerSetting(int line, const SetupMixerAddr& addr) {
    const MixerTargets t = Targets(line);
    t.Mix->store(addr.Mix);
    t.Dst->store(addr.Dst);
    t.Src->store(addr.Src);
    t.Ctrl->store(addr.Ctrl);
}

void CopyMixerSettingsToSetup() {
    for (int line = 0; line < SetupMixerLineCount; ++line)
        SetupMixerAddrs[line] = MixerSetting(line);
}
