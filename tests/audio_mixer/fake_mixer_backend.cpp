/*
 * Extends the layout backend with test controls: chosen mixers or destinations can be made to
 * fail, read and write calls are counted, and the last details query is kept. Control values live
 * in a map keyed by mixer and control id. Values written through the layout end up there through
 * WriteControl, and the cursor tests inspect them with Values. FakeControl, FakeList and FakeLine
 * build layout pieces, and FakeCardA and FakeCardB put them together into two cards with different
 * orders and sizes.
 */
#include "tests/audio_mixer/fake_mixer_backend.h"

// A mixer listed in FailingCaps answers NoDriver with its caps cleared; every other mixer falls
// through to the layout.
std::uint32_t FakeMixerBackend::GetCaps(std::uint32_t mixer, MixerCaps& caps) {
    if (FailingCaps.count(mixer)) {
        caps = {};
        return MixerResult::NoDriver;
    }
    return LayoutMixerBackend::GetCaps(mixer, caps);
}

// A listed (mixer, destination) pair answers InvalidLine with the line cleared; the cursor test
// expects the record of a failed call to be empty.
std::uint32_t FakeMixerBackend::GetDestination(std::uint32_t mixer, std::uint32_t destination,
                                               MixerLine& line) {
    if (FailingDestinations.count({mixer, destination})) {
        line = {};
        return MixerResult::InvalidLine;
    }
    return LayoutMixerBackend::GetDestination(mixer, destination, line);
}

// Value reads and list-text reads both count in ValueCalls, so a test can check that a meter never
// reaches the backend; LastQuery keeps the query for checks on channels and item counts.
std::uint32_t FakeMixerBackend::GetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                          std::int32_t* values) {
    ++ValueCalls;
    LastQuery = query;
    return LayoutMixerBackend::GetValues(mixer, query, values);
}

// WriteCalls counts only writes, so a test can prove that a rejected address wrote nothing.
std::uint32_t FakeMixerBackend::SetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                          const std::int32_t* values) {
    ++WriteCalls;
    LastQuery = query;
    return LayoutMixerBackend::SetValues(mixer, query, values);
}

std::uint32_t FakeMixerBackend::GetListTexts(std::uint32_t mixer, const MixerDetailsQuery& query,
                                             MixerListText* texts) {
    ++ValueCalls;
    LastQuery = query;
    return LayoutMixerBackend::GetListTexts(mixer, query, texts);
}

// An empty name for the chosen direction answers BadDeviceId, so the wave-device mixer lookup
// fails until a test sets a name.
std::uint32_t FakeMixerBackend::WaveDeviceName(WaveDirection direction, std::string& name) {
    name = direction == WaveDirection::Input ? WaveInName : WaveOutName;
    return name.empty() ? MixerResult::BadDeviceId : MixerResult::NoError;
}

// operator[] creates an empty vector on first access, so asking for a control that was never
// written does not fail.
std::vector<std::int32_t>& FakeMixerBackend::Values(std::uint32_t mixer, std::uint32_t controlId) {
    return Store_[{mixer, controlId}];
}

std::uint32_t FakeMixerBackend::ReadControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                            std::uint32_t count, std::int32_t* values) {
    std::vector<std::int32_t>& stored = Values(mixer, control.Record.ControlId);
    // The vector grows with zeros and never shrinks: an unwritten control reads as zeros, and
    // stored values beyond count are kept.
    stored.resize(std::max<std::size_t>(stored.size(), count));
    for (std::uint32_t i = 0; i < count; ++i)
        values[i] = stored[i];
    return MixerResult::NoError;
}

std::uint32_t FakeMixerBackend::WriteControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                             std::uint32_t count, const std::int32_t* values) {
    std::vector<std::int32_t>& stored = Values(mixer, control.Record.ControlId);
    // A write replaces the stored values with exactly count values; writing 20 items over 25
    // stored leaves 20.
    stored.assign(values, values + count);
    return MixerResult::NoError;
}

// The short name is cut to 15 characters; a volume gets a maximum of 65535, and every other type
// gets 1.
MixerLayoutControl FakeControl(std::uint32_t type, const std::string& name) {
    MixerLayoutControl control;
    control.Record.Type = type;
    control.Record.Name = name;
    control.Record.ShortName = name.substr(0, 15);
    control.Record.Maximum = type == ControlType::Volume ? 65535 : 1;
    return control;
}

MixerLayoutControl FakeList(std::uint32_t type, const std::string& name, std::vector<std::string> items) {
    MixerLayoutControl control = FakeControl(type, name);
    control.ItemNames = std::move(items);
    return control;
}

// Each fake line has two channels and the active flag.
MixerLayoutLine FakeLine(const std::string& name, std::uint32_t component,
                         std::vector<MixerLayoutControl> controls) {
    MixerLayoutLine line;
    line.Record.Name = name;
    line.Record.ShortName = name.substr(0, 15);
    line.Record.ComponentType = component;
    line.Record.Channels = 2;
    line.Record.Flags = LineFlagActive;
    line.Controls = std::move(controls);
    return line;
}

namespace {

MixerLayoutControl Volume() {
    return FakeControl(ControlType::Volume, "Volume");
}
MixerLayoutControl Mute() {
    return FakeControl(ControlType::Mute, "Mute");
}

} // namespace

// Maker id 65535 and driver version 0x0502 are read back by the cursor test as a named maker and
// "5.2".
MixerCardLayout FakeCardA() {
    MixerCardLayout card;
    card.Caps.Name = "Fake Audio A";
    card.Caps.ManufacturerId = 65535;
    card.Caps.ProductId = 7;
    card.Caps.DriverVersion = 0x0502;
    MixerLayoutDestination play;
    play.Line = FakeLine("Master", LineComponent::DstSpeakers, {Volume(), Mute()});
    play.Sources = {
        FakeLine("PCM", LineComponent::SrcWaveOut, {Volume(), Mute()}),
        FakeLine("Mic", LineComponent::SrcMicrophone,
                 {Volume(), Mute(), FakeControl(ControlType::OnOff, "Mic Boost")}),
        FakeLine("Line", LineComponent::SrcLine, {Volume(), Mute()}),
        FakeLine("CD", LineComponent::SrcCompactDisc, {Volume()}),
    };
    // The recording line's multiple-select list names three of the recording sources; the
    // recording "Mic" source has no controls.
    MixerLayoutDestination record;
    record.Line = FakeLine(
        "Capture", LineComponent::DstWaveIn,
        {Volume(), Mute(), FakeList(ControlType::MixerList, "Capture Source", {"Mic", "Line", "PCM"})});
    record.Sources = {
        FakeLine("Mic", LineComponent::SrcMicrophone, {}),
        FakeLine("Line", LineComponent::SrcLine, {Volume()}),
        FakeLine("PCM", LineComponent::SrcWaveOut, {Volume()}),
    };
    card.Destinations = {play, record};
    FinishMixerLayout(card);
    return card;
}

// This card puts its recording destination first, unlike card A, and gives its maker and product
// as strings instead of an id.
MixerCardLayout FakeCardB() {
    MixerCardLayout card;
    card.Caps.Name = "Fake Audio B";
    card.Caps.Manufacturer = "fakedrv";
    card.Caps.Product = "Fake Codec";
    card.Caps.DriverVersion = 0x010A;
    MixerLayoutDestination record;
    record.Line =
        FakeLine("Recording", LineComponent::DstWaveIn,
                 {FakeList(ControlType::Mux, "Input", {"Line In", "Microphone"}),
                  FakeControl(ControlType::PeakMeter, "Level"), FakeControl(ControlType::Custom, "Own")});
    record.Sources = {
        FakeLine("Line In", LineComponent::SrcLine, {Volume()}),
        FakeLine("Microphone", LineComponent::SrcMicrophone,
                 {Volume(), FakeControl(ControlType::Loudness, "Loud")}),
    };
    MixerLayoutDestination play;
    play.Line = FakeLine("Speakers", LineComponent::DstSpeakers, {Volume()});
    play.Sources = {
        FakeLine("Microphone", LineComponent::SrcMicrophone,
                 {Volume(), Mute(), FakeControl(ControlType::OnOff, "Mic +20dB")}),
        FakeLine("Line In", LineComponent::SrcLine, {Volume(), Mute()}),
        FakeLine("Loop", LineComponent::DstLine, {Volume()}),
    };
    // The 25 items and the 22 controls of "Many" go past the 20-item and 20-control limits that
    // the cursor test checks.
    MixerLayoutDestination phones;
    std::vector<std::string> items;
    for (int i = 1; i <= 25; ++i)
        items.push_back("Item " + std::to_string(i));
    phones.Line = FakeLine("Headphones", LineComponent::DstHeadphones,
                           {FakeList(ControlType::MultipleSelect, "Many items", items)});
    std::vector<MixerLayoutControl> many;
    for (int i = 0; i < 22; ++i)
        many.push_back(FakeControl(ControlType::Volume, "Volume " + std::to_string(i)));
    phones.Sources = {FakeLine("Many", LineComponent::SrcAnalog, many)};
    card.Destinations = {record, play, phones};
    FinishMixerLayout(card);
    return card;
}
