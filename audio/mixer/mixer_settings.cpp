/*
 * Reads the stored address of each of the four setting lines, selects that control in the global
 * Mixer, and writes values to it. When the packed stored address cannot be selected exactly,
 * selection falls back to the first control of the line's kind (index 0), and ReportFallback logs
 * the miss once per line and address. Mute has no kind, so its fallback always fails.
 * SetSettingMixerControlValue relies on SelectSettingMixerControl leaving the control selected in
 * Mixer before it sets Value and writes.
 */
#include "audio/mixer/mixer_settings.h"

#include "core/files/serial_log.h"
#include "core/settings/settings.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {

// Section name used only in the log text; any value other than Micr, Aux and Mute yields "MicRec".
const char* SectionOf(MixerSettingLine line) {
    switch (line) {
    case MixerSettingLine::Micr:
        return "Micr";
    case MixerSettingLine::Aux:
        return "Aux";
    case MixerSettingLine::Mute:
        return "Mute";
    default:
        return "MicRec";
    }
}

// The search for the kind of control the setting names; false for a line without one.
bool SelectByKind(MIXER& mixer, MixerSettingLine line) {
    switch (line) {
    case MixerSettingLine::Micr:
        return mixer.SelectPlayMicVolume(0);
    case MixerSettingLine::Aux:
        return mixer.SelectPlayLineVolume(0);
    case MixerSettingLine::MicRec:
        return mixer.SelectRecordMicVolume(0);
    default:
        return false;
    }
}

// Eight uppercase hex digits, zero padded: 0x1A2B gives "00001A2B"; 16 bytes hold the eight digits
// and the terminator.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Each stored address that does not resolve is reported once per run.
void ReportFallback(MixerSettingLine line, std::uint32_t stored, bool found, std::uint32_t used) {
    // The (line, stored) pairs are kept under the mutex; emplace returning false means the pair
    // was already reported.
    static std::mutex lock;
    static std::set<std::pair<int, std::uint32_t>> reported;
    {
        std::lock_guard guard(lock);
        if (!reported.emplace(static_cast<int>(line), stored).second)
            return;
    }
    // The pair is recorded before this check, so a miss seen while SerialLog is absent is not
    // reported later either.
    if (!SerialLog)
        return;
    std::string text = "Микшер: регулятор [" + std::string(SectionOf(line)) + "] " + Hex(stored) +
                       " на этом компьютере не найден";
    // The suffix names the control chosen by kind, or says none was found by kind.
    text += found ? ", выбран найденный по виду: " + Hex(used) : ", по виду тоже не найден";
    SerialLog->Write(text);
}

} // namespace

// Each of the line's four atomic fields is loaded on its own, so the four are not read as one
// unit.
MIXERADDR MixerSettingAddr(MixerSettingLine line) {
    MIXERADDR addr;
    const auto read = [&addr](auto& mix, auto& dst, auto& src, auto& ctrl) {
        addr.Mix = mix.load();
        addr.Dst = dst.load();
        addr.Src = src.load();
        addr.Ctrl = ctrl.load();
    };
    switch (line) {
    case MixerSettingLine::Micr:
        read(MicrMix, MicrDst, MicrSrc, MicrCtrl);
        break;
    case MixerSettingLine::Aux:
        read(AuxMix, AuxDst, AuxSrc, AuxCtrl);
        break;
    case MixerSettingLine::Mute:
        read(MuteMix, MuteDst, MuteSrc, MuteCtrl);
        break;
    case MixerSettingLine::MicRec:
        read(MicRecMix, MicRecDst, MicRecSrc, MicRecCtrl);
        break;
    }
    return addr;
}

bool SelectSettingMixerControl(MixerSettingLine line) {
    const MIXERADDR addr = MixerSettingAddr(line);
    // A Mix of -1 marks a setting that was never set up; no fallback search is tried for it.
    if (!Mixer || addr.Mix == -1)
        return false;
    const std::uint32_t packed = MixerAddrToInt(addr);
    // An index past the card's lines is passed over by the cursor: only the very address counts.
    if (Mixer->SelectControlAddr(packed) && Mixer->GetControlAddr() == packed)
        return true;
    // Fallback: the control of index 0 of the line's kind.
    const bool found = SelectByKind(*Mixer, line);
    // When nothing is found, 0 goes in as the used address; the message then ignores it.
    ReportFallback(line, packed, found, found ? Mixer->GetControlAddr() : 0);
    return found;
}

bool SetSettingMixerControlValue(MixerSettingLine line, std::int32_t value) {
    if (!SelectSettingMixerControl(line))
        return false;
    // Returns WriteValue's result, so a selected control can still fail to take the value.
    Mixer->Value = value;
    return Mixer->WriteValue();
}
