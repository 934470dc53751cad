// The searches of the mixer cursor over the two fake cards.
#include "audio/mixer/mixer_names.h"
#include "tests/audio_mixer/two_cards.h"

#include <functional>
#include <string>

namespace {

// Each case starts the cursor on one card, runs one search and checks whether it found anything.
// When it did, the case also checks the control address; a non-empty Control also checks the
// control's name and that the address selects the same control again.
struct SearchCase {
    const char* Name;
    // Passed to SelectMixer before the search; 0 is FakeCardA and 1 is FakeCardB, in the order
    // TwoCards puts them into Backend.Cards.
    std::uint32_t StartMixer;
    // Returns whether the search matched, and leaves the cursor on the match so the loop can read
    // the address and the control from it.
    std::function<bool(MIXER&)> Search;
    bool Found;
    std::uint32_t Addr;  // where the cursor stands when found
    const char* Control; // the current control's name when found ("" = not checked)
};

} // namespace

// The argument of each search is the zero-based number of the match. "FindRecordMicrophone second"
// fails on card A, which has only one such line, while FindAnyRecordMicrophone(1) counts across
// both cards and ends on card B (address 0x01000100, even though the search started on mixer 0).
TEST_F(TwoCards, SearchesFindLinesAndControlsByKind) {
    // Addresses from destination-line searches such as SelectRecordDestination(1) = 0x0100FF00
    // carry FF where a source address carries its source number. The describe test further down
    // selects this same address and gets the Recording line of card B.
    const SearchCase cases[] = {
        {"FindRecordMicrophone A", 0, [](MIXER& m) { return m.FindRecordMicrophone(0); }, true, 0x00010000,
         ""},
        {"FindRecordMicrophone B", 1, [](MIXER& m) { return m.FindRecordMicrophone(0); }, true, 0x01000100,
         ""},
        {"FindRecordMicrophone second", 0, [](MIXER& m) { return m.FindRecordMicrophone(1); }, false, 0, ""},
        {"FindRecordLine", 0, [](MIXER& m) { return m.FindRecordLine(0); }, true, 0x00010100, ""},
        {"FindRecordLine second", 0, [](MIXER& m) { return m.FindRecordLine(1); }, false, 0, ""},
        {"FindRecordWaveOut A", 0, [](MIXER& m) { return m.FindRecordWaveOut(0); }, true, 0x00010200, ""},
        {"FindRecordWaveOut B", 1, [](MIXER& m) { return m.FindRecordWaveOut(0); }, false, 0, ""},
        {"FindPlayMicrophone A", 0, [](MIXER& m) { return m.FindPlayMicrophone(0); }, true, 0x00000100, ""},
        {"FindPlayLine B", 1, [](MIXER& m) { return m.FindPlayLine(0); }, true, 0x01010100, ""},
        {"FindPlaySource analog B", 1, [](MIXER& m) { return m.FindPlaySource(LineComponent::SrcAnalog, 0); },
         true, 0x01020000, ""},
        {"FindAnyRecordMicrophone 1", 0, [](MIXER& m) { return m.FindAnyRecordMicrophone(1); }, true,
         0x01000100, ""},
        {"FindAnyRecordMicrophone 2", 0, [](MIXER& m) { return m.FindAnyRecordMicrophone(2); }, false, 0, ""},
        {"FindAnyPlayMicrophone 1", 0, [](MIXER& m) { return m.FindAnyPlayMicrophone(1); }, true, 0x01010000,
         ""},
        {"FindAnyPlayLine 1", 0, [](MIXER& m) { return m.FindAnyPlayLine(1); }, true, 0x01010100, ""},
        {"FindAnyPlayLine of line kind", 0, [](MIXER& m) { return m.FindAnyPlayLine(2); }, true, 0x01010200,
         ""},
        {"SelectRecordMicVolume on the destination", 0, [](MIXER& m) { return m.SelectRecordMicVolume(0); },
         true, 0x0001FF00, "Volume"},
        {"SelectRecordMicMute on the destination", 0, [](MIXER& m) { return m.SelectRecordMicMute(0); }, true,
         0x0001FF01, "Mute"},
        {"SelectRecordMicVolume B", 1, [](MIXER& m) { return m.SelectRecordMicVolume(0); }, true, 0x01000100,
         "Volume"},
        {"SelectRecordMicBoost loudness", 1, [](MIXER& m) { return m.SelectRecordMicBoost(0); }, true,
         0x01000101, "Loud"},
        {"SelectRecordMicBoost none", 0, [](MIXER& m) { return m.SelectRecordMicBoost(0); }, false, 0, ""},
        {"SelectPlayMicVolume A", 0, [](MIXER& m) { return m.SelectPlayMicVolume(0); }, true, 0x00000100,
         "Volume"},
        {"SelectPlayMicBoost A", 0, [](MIXER& m) { return m.SelectPlayMicBoost(0); }, true, 0x00000102,
         "Mic Boost"},
        {"SelectPlayMicBoost +20", 1, [](MIXER& m) { return m.SelectPlayMicBoost(0); }, true, 0x01010002,
         "Mic +20dB"},
        {"SelectPlayLineVolume B", 1, [](MIXER& m) { return m.SelectPlayLineVolume(0); }, true, 0x01010100,
         "Volume"},
        {"SelectPlayLineMute A", 0, [](MIXER& m) { return m.SelectPlayLineMute(0); }, true, 0x00000201,
         "Mute"},
        {"SelectPlayDestination 2", 0, [](MIXER& m) { return m.SelectPlayDestination(2); }, true, 0x0102FF00,
         ""},
        {"SelectPlayDestination 3", 0, [](MIXER& m) { return m.SelectPlayDestination(3); }, false, 0, ""},
        {"SelectRecordDestination 1", 0, [](MIXER& m) { return m.SelectRecordDestination(1); }, true,
         0x0100FF00, ""},
    };
    // The cases share one cursor, so each case selects its start mixer first; otherwise it would
    // begin wherever the previous search left the cursor.
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Cursor->SelectMixer(c.StartMixer);
        // ASSERT stops the whole test on the first wrong found flag, so later cases are not run
        // after such a failure.
        ASSERT_EQ(c.Search(*Cursor), c.Found);
        if (!c.Found)
            continue;
        // The actual address is streamed in hex so that a mismatch shows up in the same form as
        // the table.
        EXPECT_EQ(Cursor->GetControlAddr(), c.Addr) << std::hex << Cursor->GetControlAddr();
        // Cases that do not name a control skip the name check and the round trip below.
        if (*c.Control) {
            ASSERT_NE(Cursor->CurrentControl(), nullptr);
            EXPECT_EQ(Cursor->CurrentControl()->Name, c.Control);
            // The address found selects the same control again.
            const std::uint32_t id = Cursor->CurrentControl()->ControlId;
            // SelectControlAddr must accept the address that GetControlAddr reported and land on a
            // control with the same ControlId.
            ASSERT_TRUE(Cursor->SelectControlAddr(c.Addr));
            EXPECT_EQ(Cursor->CurrentControl()->ControlId, id);
        }
    }
}

// Card A picks recording inputs from a three-item list on its recording destination, and selecting
// one item clears the others. Card B uses a two-item single-select list.
TEST_F(TwoCards, TheMicrophoneBecomesTheOnlyRecordingInput) {
    // The list is control 2 on the destination line of card A's destination 1; its
    // Record.ControlId is the key for the fake backend's values.
    const std::uint32_t list = LayoutControl(0, 1, MixerDestinationLine, 2).Record.ControlId;
    // Two items start switched on, so the expectations show that SelectAsRecordInput clears every
    // item except the chosen one.
    Backend.Values(0, list) = {0, 1, 1};
    ASSERT_TRUE(Cursor->FindRecordMicrophone(0));
    ASSERT_TRUE(Cursor->SelectAsRecordInput());
    // The microphone is item 0 of card A's list.
    EXPECT_EQ(Backend.Values(0, list), (std::vector<std::int32_t>{1, 0, 0}));

    ASSERT_TRUE(Cursor->FindRecordWaveOut(0));
    ASSERT_TRUE(Cursor->SelectAsRecordInput());
    // The wave output found by FindRecordWaveOut is item 2, and the microphone chosen before is
    // cleared.
    EXPECT_EQ(Backend.Values(0, list), (std::vector<std::int32_t>{0, 0, 1}));

    // Card B chooses with a single-select list.
    Cursor->SelectMixer(1);
    ASSERT_TRUE(Cursor->FindRecordMicrophone(0));
    ASSERT_TRUE(Cursor->SelectAsRecordInput());
    // On card B the list is control 0 of destination 0's own line, and the microphone is its item
    // 1.
    EXPECT_EQ(Backend.Values(1, LayoutControl(1, 0, MixerDestinationLine, 0).Record.ControlId),
              (std::vector<std::int32_t>{0, 1}));
}

// SelectAsRecordInput fails and returns false both when the cursor stands on a destination line
// and when it stands on a playback source.
TEST_F(TwoCards, NoRecordingInputWithoutAMatchingItem) {
    // On the destination line itself there is no source to choose.
    Cursor->SelectRecordDestination(0);
    EXPECT_FALSE(Cursor->SelectAsRecordInput());
    // A playing line has no list on its destination.
    ASSERT_TRUE(Cursor->FindPlayMicrophone(0));
    EXPECT_FALSE(Cursor->SelectAsRecordInput());
}

// HasMuteControl looks at the current source line. HasListControl finds the list on the
// destination line for a recording source, but not on the playback destination.
TEST_F(TwoCards, MuteAndListControlsAreTold) {
    ASSERT_TRUE(Cursor->FindPlayMicrophone(0));
    EXPECT_TRUE(Cursor->HasMuteControl());
    ASSERT_TRUE(Cursor->FindRecordMicrophone(0));
    EXPECT_FALSE(Cursor->HasMuteControl()) << "no fallback to the destination line";
    EXPECT_TRUE(Cursor->HasListControl());
    // After these checks the cursor's SrcIndex is expected to stand on the destination line.
    EXPECT_EQ(Cursor->SrcIndex, MixerDestinationLine);
    Cursor->SelectPlayDestination(0);
    EXPECT_FALSE(Cursor->HasListControl());
}

// DescribeControl writes the control name, its type, its class, the line name and the line type on
// separate lines. A fixed explanatory text for the line's kind follows.
TEST_F(TwoCards, TheControlIsDescribedWithItsLine) {
    ASSERT_TRUE(Cursor->SelectPlayMicVolume(0));
    EXPECT_EQ(Cursor->DescribeControl(),
              "Volume\nТип:VOLUME\nКласс:FADER\nЛиния:Mic\nТип линии:SRC_MICROPHONE\n"
              "Регулируемый выход\n микрофонного предусилителя");
    ASSERT_TRUE(Cursor->SelectControlAddr(0x0100FF00));
    EXPECT_EQ(Cursor->DescribeControl(),
              "Input\nТип:MUX\nКласс:LISTTEXT\nЛиния:Recording\nТип линии:DST_WAVEIN\n"
              "Регулируемый вход АЦП цифрового\n (Wave) тракта адаптера, "
              "предназначенного\n для записи звука от внешних источников");
    // With ControlIndex at -1 there is no current control, and the description is empty.
    Cursor->ControlIndex = -1;
    EXPECT_EQ(Cursor->DescribeControl(), "");
}
