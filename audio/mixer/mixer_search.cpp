// Searches of the mixer cursor: source lines by kind on recording and playing destinations, and the
// volume, mute, boost and recording-input controls of a line.
#include "audio/mixer/mixer.h"
#include "audio/mixer/mixer_names.h"

#include <algorithm>

// Counts matches across the current mixer's destinations and stops at the match whose 0-based
// number is n. It then leaves the cursor on that source, so callers can go on to select its
// controls. For example, n 1 stops at the second match.
template <class Match>
bool MIXER::FindSourceInMixer(bool record, Match match, std::uint32_t n, std::uint32_t& count) {
    for (std::uint32_t d = 0; d < GetDestinationCount(); ++d) {
        SelectDestination(d);
        // A destination that fails to select is skipped, not treated as the end of the search.
        if (LastResult != MixerResult::NoError)
            continue;
        // When record is true, only wave-in destinations are searched; when it is false, every
        // other destination is.
        if (IsLineType(DestLine, LineComponent::DstWaveIn) != record)
            continue;
        const std::uint32_t sources = DestLine.Connections;
        for (std::uint32_t s = 0; s < sources; ++s) {
            SelectSource(s);
            if (LastResult != MixerResult::NoError || !match(SrcLine.ComponentType))
                continue;
            // count is a reference so a search over several mixers keeps numbering matches across
            // them.
            if (count++ == n)
                return true;
        }
    }
    return false;
}

template <class Match> bool MIXER::FindSourceInAllMixers(bool record, Match match, std::uint32_t n) {
    // A single counter spans all mixers, so n counts matches over every mixer in index order.
    std::uint32_t count = 0;
    for (std::uint32_t m = 0; m < MixerCount; ++m) {
        SelectMixer(m);
        if (LastResult != MixerResult::NoError)
            continue;
        if (FindSourceInMixer(record, match, n, count))
            return true;
    }
    return false;
}

bool MIXER::FindRecordSource(std::uint32_t type, std::uint32_t n) {
    // Only the currently selected mixer is searched, starting from count 0.
    std::uint32_t count = 0;
    return FindSourceInMixer(
        true, [type](std::uint32_t t) { return t == type; }, n, count);
}

bool MIXER::FindPlaySource(std::uint32_t type, std::uint32_t n) {
    std::uint32_t count = 0;
    return FindSourceInMixer(
        false, [type](std::uint32_t t) { return t == type; }, n, count);
}

bool MIXER::FindRecordMicrophone(std::uint32_t n) {
    return FindRecordSource(LineComponent::SrcMicrophone, n);
}

bool MIXER::FindRecordLine(std::uint32_t n) {
    return FindRecordSource(LineComponent::SrcLine, n);
}

// Each fallback type is searched on its own with a fresh count, so n is the nth match of the first
// type that has one.
bool MIXER::FindRecordWaveOut(std::uint32_t n) {
    return FindRecordSource(LineComponent::SrcWaveOut, n) || FindRecordSource(LineComponent::SrcAnalog, n) ||
           FindRecordSource(LineComponent::SrcUndefined, n);
}

bool MIXER::FindPlayMicrophone(std::uint32_t n) {
    return FindPlaySource(LineComponent::SrcMicrophone, n);
}

bool MIXER::FindPlayLine(std::uint32_t n) {
    return FindPlaySource(LineComponent::SrcLine, n);
}

bool MIXER::FindAnyRecordMicrophone(std::uint32_t n) {
    return FindSourceInAllMixers(
        true, [](std::uint32_t t) { return t == LineComponent::SrcMicrophone; }, n);
}

bool MIXER::FindAnyPlayMicrophone(std::uint32_t n) {
    return FindSourceInAllMixers(
        false, [](std::uint32_t t) { return t == LineComponent::SrcMicrophone; }, n);
}

bool MIXER::FindAnyPlayLine(std::uint32_t n) {
    return FindSourceInAllMixers(
        false, [](std::uint32_t t) { return t == LineComponent::SrcLine || t == LineComponent::DstLine; }, n);
}

template <class Match> bool MIXER::SelectLineControl(Match match) {
    // A line without controls of its own is set on its destination line.
    if (ControlCount == 0)
        SelectSource(MixerDestinationLine);
    // Each control is selected before it is tested, so after a match the cursor rests on the
    // matching control.
    for (std::uint32_t i = 0; i < ControlCount; ++i) {
        SelectControl(i);
        if (match(Controls[i]))
            return true;
    }
    return false;
}

bool MIXER::SelectVolumeControl() {
    return SelectLineControl([](const MixerControl& c) { return IsFaderControl(c) && IsVolumeControl(c); });
}

bool MIXER::SelectMuteControl() {
    return SelectLineControl([](const MixerControl& c) { return IsMuteControl(c); });
}

bool MIXER::SelectBoostControl() {
    // A loudness control is preferred; only without one is an on/off switch named as a boost
    // taken.
    if (SelectLineControl([](const MixerControl& c) { return IsLoudnessControl(c); }))
        return true;
    return SelectLineControl([](const MixerControl& c) { return IsOnOffControl(c) && IsBoostControl(c); });
}

// Unlike SelectMuteControl, this searches only the current line's controls and never moves to the
// destination line.
bool MIXER::HasMuteControl() {
    for (std::uint32_t i = 0; i < ControlCount; ++i) {
        SelectControl(i);
        if (IsMuteControl(Controls[i]))
            return true;
    }
    return false;
}

bool MIXER::HasListControl() {
    // The cursor is moved to the destination line as a side effect, even when no list control is
    // found.
    SelectSource(MixerDestinationLine);
    for (std::uint32_t i = 0; i < ControlCount; ++i)
        if (IsListControl(Controls[i]))
            return true;
    return false;
}

bool MIXER::SelectRecordMicVolume(std::uint32_t n) {
    return FindRecordMicrophone(n) && SelectVolumeControl();
}

bool MIXER::SelectRecordMicMute(std::uint32_t n) {
    return FindRecordMicrophone(n) && SelectMuteControl();
}

bool MIXER::SelectRecordMicBoost(std::uint32_t n) {
    return FindRecordMicrophone(n) && SelectBoostControl();
}

bool MIXER::SelectPlayMicVolume(std::uint32_t n) {
    return FindPlayMicrophone(n) && SelectVolumeControl();
}

bool MIXER::SelectPlayMicBoost(std::uint32_t n) {
    return FindPlayMicrophone(n) && SelectBoostControl();
}

bool MIXER::SelectPlayLineVolume(std::uint32_t n) {
    return FindPlayLine(n) && SelectVolumeControl();
}

bool MIXER::SelectPlayLineMute(std::uint32_t n) {
    return FindPlayLine(n) && SelectMuteControl();
}

// A source line must be selected, because its name is matched against list item names.
bool MIXER::SelectAsRecordInput() {
    if (SrcIndex == MixerDestinationLine)
        return false;
    // The name is copied before the cursor moves to the destination line below.
    const std::string name = SrcLine.Name;
    if (name.empty() || DestLine.Controls == 0)
        return false;
    SelectSource(MixerDestinationLine);
    for (std::uint32_t i = 0; i < ControlCount; ++i) {
        SelectControl(i);
        if (LastResult != MixerResult::NoError || !IsListControl(Controls[i]))
            continue;
        // Items are capped at MixerMaxItems (20), so a list of 25 items has only its first 20
        // checked.
        const std::uint32_t items = std::min(Controls[i].Items, MixerMaxItems);
        for (std::uint32_t item = 0; item < items; ++item) {
            if (GetListItemName(item) != name)
                continue;
            // Every item is cleared and only the matching one is set, so the list ends up
            // selecting just that input.
            for (std::uint32_t k = 0; k < items; ++k)
                ItemValues[k] = 0;
            ItemValues[item] = 1;
            // The result of the write ends the search, and later list controls are not tried.
            return WriteValue();
        }
    }
    return false;
}

std::string MIXER::DescribeControl() const {
    const MixerControl* control = CurrentControl();
    // No selected control gives an empty description.
    if (!control)
        return {};
    const MixerLine& line = CurrentLine();
    return control->Name + "\nТип:" + ControlTypeName(*control) + "\nКласс:" + ControlClassName(*control) +
           "\nЛиния:" + line.Name + "\nТип линии:" + LineTypeName(line) + "\n" + LineTypeText(line);
}
