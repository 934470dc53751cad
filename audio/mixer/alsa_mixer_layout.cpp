/*
 * Builds a mixer layout for one ALSA sound card from its simple elements, and converts volumes
 * between the 0..65535 scale and an element's raw range. BuildAlsaCardLayout makes a playing
 * destination "Master", with each other playback element as a source. It also makes a recording
 * destination "Capture", with the capture elements and the items of the input selector as sources.
 * Boost elements are never lines of their own; AddBoosts attaches each one as an on/off control to
 * the line whose name it starts with. Every control stores its binding and the indices of its
 * elements in the given vector, so the layout holds only while that vector keeps the same order.
 */
#include "audio/mixer/alsa_mixer_layout.h"

#include "platform/codec.h"

#include <algorithm>

namespace {

// The top of every Volume control and of the raw conversions below; 0 maps to the raw minimum and
// 65535 to the raw maximum.
constexpr std::int32_t VolumeMaximum = 65535;
// Lower case with a leading space, because it is searched for in the lowered name.
const std::string BoostWord = " boost";

std::string Lower(const std::string& text) {
    return Utf8ToLower(text);
}

// "Mic Boost", "Mic Boost (+20dB)": a boost of the line named before " Boost".
bool IsBoost(const AlsaMixerElement& e) {
    // A match at 0 would leave no line name in front of the word. "Mic Boost" matches at 3, with
    // base "Mic". A plain "Boost" has no leading space, so it is not a boost.
    const std::size_t at = Lower(e.Name).find(BoostWord);
    return at != std::string::npos && at > 0;
}

std::string BoostBase(const AlsaMixerElement& e) {
    // The position is found in the lowered name but cut from the original, so the base keeps its
    // case: "Mic Boost (+20dB)" gives "Mic".
    return e.Name.substr(0, Lower(e.Name).find(BoostWord));
}

bool IsCaptureMaster(const AlsaMixerElement& e) {
    // Only the exact name counts, so "Capture 1" is treated as an ordinary capture input.
    return Lower(e.Name) == "capture";
}

// A negative element leaves the control with no element, so the caller can fill Elements itself.
// Non-volume controls get a maximum of 1, and a Mux control overrides it afterwards.
MixerLayoutControl MakeControl(std::uint32_t type, const std::string& name, int binding, int element) {
    MixerLayoutControl control;
    control.Record.Type = type;
    control.Record.Name = Utf8Truncate(name, 63);
    control.Record.ShortName = Utf8Truncate(name, 15);
    control.Record.Maximum = type == ControlType::Volume ? VolumeMaximum : 1;
    control.Binding = binding;
    if (element >= 0)
        control.Elements.push_back(element);
    return control;
}

// Every line is flagged active and carries the card's name, driver version and ids as its target.
MixerLayoutLine MakeLine(const std::string& name, std::uint32_t type, std::uint32_t channels,
                         const MixerCaps& caps) {
    MixerLayoutLine line;
    line.Record.Name = Utf8Truncate(name, 63);
    line.Record.ShortName = Utf8Truncate(name, 15);
    line.Record.ComponentType = type;
    line.Record.Channels = channels;
    line.Record.Flags = LineFlagActive;
    line.Record.Target.Name = caps.Name;
    line.Record.Target.DriverVersion = caps.DriverVersion;
    line.Record.Target.ManufacturerId = caps.ManufacturerId;
    line.Record.Target.ProductId = caps.ProductId;
    return line;
}

// The capture flag chooses both which abilities are checked and which bindings are used. An
// element with neither a volume nor a switch in that direction adds nothing.
void AddVolumeAndMute(MixerLayoutLine& line, const AlsaMixerElement& e, int index, bool capture) {
    if (capture ? e.CaptureVolume : e.PlaybackVolume)
        line.Controls.push_back(
            MakeControl(ControlType::Volume, "Volume",
                        capture ? AlsaBinding::CaptureVolume : AlsaBinding::PlaybackVolume, index));
    if (capture ? e.CaptureSwitch : e.PlaybackSwitch)
        line.Controls.push_back(MakeControl(ControlType::Mute, "Mute",
                                            capture ? AlsaBinding::CaptureMute : AlsaBinding::PlaybackMute,
                                            index));
}

// The boost elements named after the line, as on/off switches.
void AddBoosts(MixerLayoutLine& line, const std::vector<AlsaMixerElement>& elements) {
    // Every element is scanned for each line, so one line can get several boosts. The base name is
    // compared case-insensitively with the line's name.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const AlsaMixerElement& e = elements[i];
        if (!IsBoost(e) || Lower(BoostBase(e)) != Lower(line.Record.Name))
            continue;
        // The first ability found decides the binding: playback switch, then capture switch, then
        // playback volume, then capture volume. An element with none of them keeps 0 and is
        // skipped.
        int binding = 0;
        if (e.PlaybackSwitch)
            binding = AlsaBinding::PlaybackBoost;
        else if (e.CaptureSwitch)
            binding = AlsaBinding::CaptureBoost;
        else if (e.PlaybackVolume)
            binding = AlsaBinding::PlaybackBoostLevel;
        else if (e.CaptureVolume)
            binding = AlsaBinding::CaptureBoostLevel;
        if (binding)
            line.Controls.push_back(MakeControl(ControlType::OnOff, e.Name, binding, static_cast<int>(i)));
    }
}

// Names are compared case-insensitively, so a selector item "mic" matches a source line "Mic".
bool HasSource(const MixerLayoutDestination& destination, const std::string& name) {
    return std::any_of(destination.Sources.begin(), destination.Sources.end(),
                       [&](const MixerLayoutLine& s) { return Lower(s.Record.Name) == Lower(name); });
}

} // namespace

// The order of the tests decides overlapping names. "Headphone" is caught before "phone" can make
// it a telephone. "PC Speaker" passes the speaker test and reaches the PC speaker case. "fm" must
// be the whole name, because it is too short to be searched for as a substring.
std::uint32_t SourceComponentOf(const std::string& name) {
    const std::string n = Lower(name);
    const auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
    if (has("headphone") || (has("speaker") && !has("pc speaker")))
        return LineComponent::SrcUndefined;
    if (has("mic"))
        return LineComponent::SrcMicrophone;
    if (has("line"))
        return LineComponent::SrcLine;
    if (has("cd"))
        return LineComponent::SrcCompactDisc;
    if (has("pcm") || has("wave"))
        return LineComponent::SrcWaveOut;
    if (has("aux"))
        return LineComponent::SrcAuxiliary;
    if (has("beep") || has("pc speaker"))
        return LineComponent::SrcPcSpeaker;
    if (has("synth") || has("midi") || n == "fm")
        return LineComponent::SrcSynthesizer;
    if (has("phone"))
        return LineComponent::SrcTelephone;
    if (has("iec958") || has("spdif") || has("digital"))
        return LineComponent::SrcDigital;
    if (has("video") || has("analog"))
        return LineComponent::SrcAnalog;
    return LineComponent::SrcUndefined;
}

MixerCardLayout BuildAlsaCardLayout(const MixerCaps& caps, const std::vector<AlsaMixerElement>& elements) {
    MixerCardLayout card;
    card.Caps = caps;

    // Playing: "Master" (when the card has one) and the other playback elements under it.
    MixerLayoutDestination play;
    // Defaults to two channels and no controls when no "master" element exists; an empty
    // destination is dropped at the end.
    play.Line = MakeLine("Master", LineComponent::DstSpeakers, 2, caps);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const AlsaMixerElement& e = elements[i];
        // Boosts are attached through AddBoosts, and the capture master belongs to recording.
        // Enumerated elements and elements with no playback ability become no playback source.
        if (IsBoost(e) || IsCaptureMaster(e) || e.Enumerated || !(e.PlaybackVolume || e.PlaybackSwitch))
            continue;
        if (Lower(e.Name) == "master") {
            play.Line.Record.Channels = e.Channels;
            AddVolumeAndMute(play.Line, e, static_cast<int>(i), false);
            continue;
        }
        MixerLayoutLine source = MakeLine(e.Name, SourceComponentOf(e.Name), e.Channels, caps);
        AddVolumeAndMute(source, e, static_cast<int>(i), false);
        // Boosts are matched against the source's name, which is the element's own name.
        AddBoosts(source, elements);
        play.Sources.push_back(std::move(source));
    }

    // Recording: "Capture", its input selector and the inputs.
    MixerLayoutDestination record;
    record.Line = MakeLine("Capture", LineComponent::DstWaveIn, 2, caps);
    // Only the first enumerated capture element that has items becomes the selector; later ones
    // are ignored.
    int selector = -1;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const AlsaMixerElement& e = elements[i];
        if (e.Enumerated && e.CaptureEnum && !e.Items.empty() && selector < 0)
            selector = static_cast<int>(i);
        if (IsCaptureMaster(e)) {
            record.Line.Record.Channels = e.Channels;
            AddVolumeAndMute(record.Line, e, static_cast<int>(i), true);
        }
    }
    // This needs its own pass, because whether an input gets a Mute control depends on the
    // selector, which the first pass may find after that input.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const AlsaMixerElement& e = elements[i];
        if (IsBoost(e) || IsCaptureMaster(e) || e.Enumerated || !(e.CaptureVolume || e.CaptureSwitch))
            continue;
        MixerLayoutLine source = MakeLine(e.Name, SourceComponentOf(e.Name), e.Channels, caps);
        if (e.CaptureVolume)
            source.Controls.push_back(
                MakeControl(ControlType::Volume, "Volume", AlsaBinding::CaptureVolume, static_cast<int>(i)));
        // Without a selector the capture switches are the items of the input list instead.
        if (e.CaptureSwitch && selector >= 0)
            source.Controls.push_back(
                MakeControl(ControlType::Mute, "Mute", AlsaBinding::CaptureMute, static_cast<int>(i)));
        record.Sources.push_back(std::move(source));
    }
    if (selector >= 0) {
        const AlsaMixerElement& e = elements[static_cast<std::size_t>(selector)];
        // Only items not already present as a source are added, as two-channel lines without
        // controls. With items "Mic", "Line", "Front Mic" and a capture element "Mic", only "Line"
        // and "Front Mic" are added.
        for (const std::string& item : e.Items)
            if (!HasSource(record, item))
                record.Sources.push_back(MakeLine(item, SourceComponentOf(item), 2, caps));
        MixerLayoutControl list = MakeControl(ControlType::Mux, e.Name, AlsaBinding::EnumSelect, selector);
        list.ItemNames = e.Items;
        // The selector was chosen with a non-empty item list, so this is at least 0; three items
        // give a maximum of 2.
        list.Record.Maximum = static_cast<std::int32_t>(e.Items.size()) - 1;
        record.Line.Controls.push_back(std::move(list));
    } else {
        // Built with no element; the loop below appends each name and its element index together,
        // so item k drives Elements[k].
        MixerLayoutControl list =
            MakeControl(ControlType::MixerList, "Capture Source", AlsaBinding::CaptureSwitchSelect, -1);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const AlsaMixerElement& e = elements[i];
            if (!IsBoost(e) && !IsCaptureMaster(e) && !e.Enumerated && e.CaptureSwitch) {
                list.ItemNames.push_back(e.Name);
                list.Elements.push_back(static_cast<int>(i));
            }
        }
        // A card with no capture switches gets no list control at all.
        if (!list.ItemNames.empty())
            record.Line.Controls.push_back(std::move(list));
    }
    // An input without a capture level of its own is recorded at the level of "Capture".
    const auto master = std::find_if(elements.begin(), elements.end(), [](const AlsaMixerElement& e) {
        return IsCaptureMaster(e) && e.CaptureVolume;
    });
    // Lines added from selector items have no controls, so they always take the "Capture" level
    // when one exists. The level is inserted first, so it becomes the source's first control.
    for (MixerLayoutLine& source : record.Sources) {
        const bool ownLevel =
            std::any_of(source.Controls.begin(), source.Controls.end(),
                        [](const MixerLayoutControl& c) { return c.Binding == AlsaBinding::CaptureVolume; });
        if (!ownLevel && master != elements.end())
            source.Controls.insert(source.Controls.begin(),
                                   MakeControl(ControlType::Volume, "Volume", AlsaBinding::CaptureVolume,
                                               static_cast<int>(master - elements.begin())));
        AddBoosts(source, elements);
    }

    // A card can end up with zero, one or two destinations. When playing is dropped, recording
    // becomes destination 0.
    if (!play.Sources.empty() || !play.Line.Controls.empty())
        card.Destinations.push_back(std::move(play));
    if (!record.Sources.empty() || !record.Line.Controls.empty())
        card.Destinations.push_back(std::move(record));
    FinishMixerLayout(card);
    return card;
}

// The product is taken in 64 bits, so wide raw ranges do not overflow. Adding half the scale
// rounds to the nearest step: volume 32768 on -100..0 gives (3276800 + 32767) / 65535 = 50, so the
// result is -50.
long VolumeToRaw(std::int32_t volume, long minimum, long maximum) {
    const long long v = std::clamp<std::int32_t>(volume, 0, VolumeMaximum);
    const long long range = maximum - minimum;
    return minimum + static_cast<long>((v * range + VolumeMaximum / 2) / VolumeMaximum);
}

// An empty or inverted range reads as 0. A raw value outside the range is clamped first. Raw -50
// on -100..0 gives r = 50 and (3276750 + 50) / 100 = 32768, which returns the value written above.
std::int32_t VolumeFromRaw(long raw, long minimum, long maximum) {
    const long long range = maximum - minimum;
    if (range <= 0)
        return 0;
    const long long r = std::clamp<long>(raw, minimum, maximum) - minimum;
    return static_cast<std::int32_t>((r * VolumeMaximum + range / 2) / range);
}
