// ALSA's simple mixer elements laid out as mixer lines, and the real ALSA mixers of this computer.
#include "audio/mixer/alsa_mixer_backend.h"
#include "audio/mixer/mixer.h"
#include "core/files/serial_log.h"
#include "platform/codec.h"
#include "tests/audio_mixer/fake_mixer_backend.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Builds an element from four capability flags, given in the order playback volume, playback
// switch, capture volume, capture switch; the cards below rely on that order.
AlsaMixerElement Element(const std::string& name, bool pvol, bool psw, bool cvol, bool csw) {
    AlsaMixerElement e;
    e.Name = name;
    e.PlaybackVolume = pvol;
    e.PlaybackSwitch = psw;
    e.CaptureVolume = cvol;
    e.CaptureSwitch = csw;
    return e;
}

// Makes an enumerated capture element whose items are the capture choices; the first test expects
// it to become a Mux control on the recording line and one recording source per item.
AlsaMixerElement Selector(const std::string& name, std::vector<std::string> items) {
    AlsaMixerElement e;
    e.Name = name;
    e.Enumerated = true;
    e.CaptureEnum = true;
    e.Items = std::move(items);
    return e;
}

// A card with a capture source selector and a boost level on the microphone.
std::vector<AlsaMixerElement> SelectorCard() {
    // Order matters: element 4 is "Capture", which the cursor test expects to be the element
    // behind the recording microphone's level.
    return {Element("Master", true, true, false, false),
            Element("PCM", true, false, false, false),
            Element("Mic", true, true, false, false),
            Element("Mic Boost", true, false, false, false),
            Element("Capture", false, false, true, true),
            Selector("Capture Source", {"Mic", "Line", "Front Mic"})};
}

// A card whose inputs are chosen by their capture switches, with a boost switch.
std::vector<AlsaMixerElement> SwitchCard() {
    // The elements with a capture volume (Line, Mic, CD) are expected to become recording sources
    // in this order, which makes Mic recording source 1; both boost elements have only a playback
    // switch.
    return {Element("Master", true, true, false, false),
            Element("Line", true, true, true, true),
            Element("Mic", true, true, true, true),
            Element("Mic Boost (+20dB)", false, true, false, false),
            Element("Mic Boost", false, true, false, false),
            Element("CD", true, true, true, true)};
}

// Sets only the card name; every other field keeps its default.
MixerCaps Caps(const std::string& name) {
    MixerCaps caps;
    caps.Name = name;
    return caps;
}

// The values of a card laid out from elements, kept in memory.
class LaidOut : public FakeMixerBackend {};

} // namespace

// On the playing side, Master's switch is expected to become its mute, PCM and Mic become sources,
// and Mic Boost joins Mic as a third control instead of being a source; "Capture", which has no
// playback flags, does not appear there.
TEST(AlsaMixerLayout, ASelectorCardHasAPlayingAndARecordingDestination) {
    const MixerCardLayout card = BuildAlsaCardLayout(Caps("HDA"), SelectorCard());
    ASSERT_EQ(card.Caps.Destinations, 2u);
    const MixerLayoutDestination& play = card.Destinations[0];
    EXPECT_EQ(play.Line.Record.ComponentType, LineComponent::DstSpeakers);
    ASSERT_EQ(play.Line.Controls.size(), 2u);
    EXPECT_EQ(play.Line.Controls[1].Binding, AlsaBinding::PlaybackMute);
    ASSERT_EQ(play.Sources.size(), 2u);
    EXPECT_EQ(play.Sources[0].Record.ComponentType, LineComponent::SrcWaveOut);
    EXPECT_EQ(play.Sources[1].Record.ComponentType, LineComponent::SrcMicrophone);
    ASSERT_EQ(play.Sources[1].Controls.size(), 3u);
    EXPECT_EQ(play.Sources[1].Controls[2].Record.Name, "Mic Boost");
    EXPECT_EQ(play.Sources[1].Controls[2].Binding, AlsaBinding::PlaybackBoostLevel);

    // The selector's three items give the mux on the recording line and three recording sources,
    // including "Front Mic", which has no element of its own.
    const MixerLayoutDestination& record = card.Destinations[1];
    EXPECT_EQ(record.Line.Record.ComponentType, LineComponent::DstWaveIn);
    ASSERT_EQ(record.Line.Controls.size(), 3u);
    EXPECT_EQ(record.Line.Controls[2].Record.Type, ControlType::Mux);
    EXPECT_EQ(record.Line.Controls[2].ItemNames, (std::vector<std::string>{"Mic", "Line", "Front Mic"}));
    ASSERT_EQ(record.Sources.size(), 3u);
    EXPECT_EQ(record.Sources[2].Record.Name, "Front Mic");
    EXPECT_EQ(record.Sources[1].Record.ComponentType, LineComponent::SrcLine);
    EXPECT_EQ(record.Sources[0].Record.Flags & LineFlagSource, LineFlagSource);
}

// Both laid-out cards go into one fake backend, so the cursor's finders work over the layout while
// values stay in memory.
TEST(AlsaMixerLayout, TheCursorFindsTheRecordingMicrophoneOfBothKindsOfCard) {
    LaidOut backend;
    backend.Cards = {BuildAlsaCardLayout(Caps("HDA"), SelectorCard()),
                     BuildAlsaCardLayout(Caps("SB"), SwitchCard())};
    MIXER mixer(backend);
    ASSERT_EQ(mixer.MixerCount, 2u);

    // Selector card: the microphone has no capture level of its own; that of "Capture" stands for it.
    ASSERT_TRUE(mixer.SelectRecordMicVolume(0));
    // 0x00010000 unpacks as mixer 0, destination 1 (recording), source 0, control 0.
    EXPECT_EQ(mixer.GetControlAddr(), 0x00010000u);
    EXPECT_EQ(backend.Cards[0].Destinations[1].Sources[0].Controls[0].Elements, std::vector<int>{4});
    ASSERT_TRUE(mixer.SelectRecordMicBoost(0));
    EXPECT_EQ(mixer.CurrentControl()->Name, "Mic Boost");
    ASSERT_TRUE(mixer.FindRecordMicrophone(0));
    ASSERT_TRUE(mixer.SelectAsRecordInput());
    ASSERT_TRUE(mixer.SelectPlayMicVolume(0));

    // Switch card: the capture switches make a multiple-select list on "Capture".
    mixer.SelectMixer(1);
    ASSERT_TRUE(mixer.SelectRecordMicVolume(0));
    // 0x01010100 unpacks as mixer 1, destination 1, source 1 (Mic, which follows Line), control 0.
    EXPECT_EQ(mixer.GetControlAddr(), 0x01010100u);
    ASSERT_TRUE(mixer.SelectRecordMicBoost(0));
    // Of the two boost switches, the test expects the one listed first in SwitchCard.
    EXPECT_EQ(mixer.CurrentControl()->Name, "Mic Boost (+20dB)");
    ASSERT_TRUE(mixer.FindRecordMicrophone(0));
    ASSERT_TRUE(mixer.SelectAsRecordInput());
    EXPECT_EQ(mixer.CurrentControl()->Type, ControlType::MixerList);
    // The list has one entry for each recording source (Line, Mic, CD), and choosing the
    // microphone as input sets only its entry.
    EXPECT_EQ(std::vector<std::int32_t>(mixer.ItemValues.begin(), mixer.ItemValues.begin() + 3),
              (std::vector<std::int32_t>{0, 1, 0}));
    ASSERT_TRUE(mixer.SelectPlayLineMute(0));
}

// Several names map to one type, and names such as Headphone, Speaker and Surround fall to
// SrcUndefined.
TEST(AlsaMixerLayout, SourcesAreTypedByName) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"Mic", LineComponent::SrcMicrophone},     {"Front Mic", LineComponent::SrcMicrophone},
        {"Line", LineComponent::SrcLine},          {"CD", LineComponent::SrcCompactDisc},
        {"PCM", LineComponent::SrcWaveOut},        {"Aux", LineComponent::SrcAuxiliary},
        {"Beep", LineComponent::SrcPcSpeaker},     {"PC Speaker", LineComponent::SrcPcSpeaker},
        {"Phone", LineComponent::SrcTelephone},    {"Headphone", LineComponent::SrcUndefined},
        {"Speaker", LineComponent::SrcUndefined},  {"IEC958", LineComponent::SrcDigital},
        {"Video", LineComponent::SrcAnalog},       {"Synth", LineComponent::SrcSynthesizer},
        {"Surround", LineComponent::SrcUndefined},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(SourceComponentOf(name), type) << name;
}

// The cases fit a 0..65535 volume mapped onto minimum..maximum with rounding to nearest: 32768
// times 31 over 65535 is about 15.5, which gives 16; -5 clamps to 0, 70000 clamps to 31, and an
// empty range (0, 0) gives its minimum.
TEST(AlsaMixerLayout, VolumesScaleOntoTheRawRange) {
    const std::tuple<std::int32_t, long, long, long> cases[] = {
        {0, 0, 31, 0},      {65535, 0, 31, 31},   {32768, 0, 31, 16},      {-5, 0, 31, 0},
        {70000, 0, 31, 31}, {0, -100, 100, -100}, {65535, -100, 100, 100}, {32767, 0, 0, 0},
    };
    for (const auto& [volume, minimum, maximum, raw] : cases)
        EXPECT_EQ(VolumeToRaw(volume, minimum, maximum), raw) << volume;
    EXPECT_EQ(VolumeFromRaw(31, 0, 31), 65535);
    EXPECT_EQ(VolumeFromRaw(0, 0, 31), 0);
    // A raw range of zero width reads back as volume 0.
    EXPECT_EQ(VolumeFromRaw(5, 5, 5), 0);
    // The round trip holds for each raw step from 0 to 31, so reading a level and writing it back
    // does not drift.
    for (long raw = 0; raw <= 31; ++raw)
        EXPECT_EQ(VolumeToRaw(VolumeFromRaw(raw, 0, 31), 0, 31), raw);
}

// Runs against the real ALSA backend; which branch runs depends on whether this machine has sound
// cards.
TEST(AlsaMixer, TheRealBackendOpensAndSaysWhenThereIsNoCard) {
    TempFolder folder;
    auto log = std::make_unique<SERIAL_LOG>("Kavlo.log");
    log->Open();
    // SerialLog is pointed at the log before the backend opens so that the no-card message gets
    // written; the inner block destroys the mixer and backend before the pointer is cleared, and
    // the log object outlives both.
    SerialLog = log.get();
    {
        AlsaMixerBackend alsa;
        MIXER mixer(alsa);
        std::string name;
        if (mixer.MixerCount == 0) {
            // The log is decoded with Cp1251ToUtf8, so the message is expected in that encoding.
            EXPECT_NE(Cp1251ToUtf8(folder.Read("Kavlo.log")).find("Микшер: звуковые карты не найдены"),
                      std::string::npos);
            EXPECT_FALSE(mixer.SelectControlAddr(0));
            EXPECT_FALSE(mixer.ReadValue());
            EXPECT_FALSE(mixer.SelectWaveInMixer());
            EXPECT_FALSE(mixer.FindAnyRecordMicrophone(0));
            EXPECT_NE(alsa.WaveDeviceName(WaveDirection::Output, name), MixerResult::NoError);
        } else {
            // A computer with sound cards: each is named and its lines can be walked.
            for (std::uint32_t m = 0; m < mixer.MixerCount; ++m) {
                mixer.SelectMixer(m);
                EXPECT_EQ(mixer.LastResult, MixerResult::NoError);
                EXPECT_FALSE(mixer.GetName().empty());
            }
        }
    }
    SerialLog = nullptr;
}
