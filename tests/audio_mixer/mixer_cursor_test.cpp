// The mixer cursor on two fake cards: packed addresses, selection, values, failures and "Mixer.log".
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/audio_mixer/two_cards.h"
#include "tests/support/temp_folder.h"

#include <string>

// The fields of MIXERADDR fill the bytes from the lowest up, as in {1,255,2,0} giving 0x0002FF01;
// each field keeps only its low 8 bits, so -1 packs as FF, 0x1FF as FF and 0x102 as 02, and
// unpacking returns those byte values.
TEST(MixerAddress, PacksAndUnpacks) {
    struct Case {
        MIXERADDR Addr;
        std::uint32_t Packed;
        MIXERADDR Unpacked;
    };
    const Case cases[] = {
        {{1, 255, 2, 0}, 0x0002FF01, {1, 255, 2, 0}},         {{1, -1, 2, 0}, 0x0002FF01, {1, 255, 2, 0}},
        {{-1, -1, -1, -1}, 0xFFFFFFFF, {255, 255, 255, 255}}, {{3, 4, 5, 6}, 0x06050403, {3, 4, 5, 6}},
        {{0x1FF, 0, 0, 0x102}, 0x020000FF, {255, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MixerAddrToInt(c.Addr), c.Packed);
        MIXERADDR back;
        IntToMixerAddr(back, c.Packed);
        EXPECT_EQ(back, c.Unpacked) << std::hex << c.Packed;
    }
}

// A new cursor is expected on mixer 0, destination 0, on the destination line itself (source byte
// FF), with control 0 selected.
TEST_F(TwoCards, StartsOnTheFirstDestinationLineOfMixerZero) {
    EXPECT_EQ(Cursor->MixerCount, 2u);
    EXPECT_EQ(Cursor->GetName(), "Fake Audio A");
    EXPECT_EQ(Cursor->DestIndex, 0u);
    EXPECT_EQ(Cursor->SrcIndex, MixerDestinationLine);
    EXPECT_EQ(Cursor->ControlCount, 2u);
    EXPECT_EQ(Cursor->DestLine.Name, "Master");
    EXPECT_EQ(Cursor->GetControlAddr(), 0x0000FF00u);
    // 0x0502 reads as major 5 and minor 2, from the high and low bytes.
    EXPECT_EQ(Cursor->GetDriverVersion(), "5.2");
    EXPECT_EQ(Cursor->GetManufacturerName(), "Не указан");
    EXPECT_EQ(Cursor->GetProductName(), "");
    Cursor->SelectMixer(1);
    EXPECT_EQ(Cursor->GetManufacturerName(), "fakedrv");
    EXPECT_EQ(Cursor->GetProductName(), "Fake Codec");
    EXPECT_EQ(Cursor->GetDestinationCount(), 3u);
}

// Each address puts the mixer in the top byte; the loop runs one step past the last source to
// reach the destination line, and it stops at 20 controls.
TEST_F(TwoCards, EveryControlIsReachedByItsPackedAddress) {
    int controls = 0;
    for (std::uint32_t m = 0; m < Backend.Cards.size(); ++m) {
        const MixerCardLayout& card = Backend.Cards[m];
        for (std::uint32_t d = 0; d < card.Destinations.size(); ++d) {
            const MixerLayoutDestination& dst = card.Destinations[d];
            for (std::uint32_t s = 0; s <= dst.Sources.size(); ++s) {
                const std::uint32_t src = s == dst.Sources.size() ? MixerDestinationLine : s;
                const MixerLayoutLine& line = src == MixerDestinationLine ? dst.Line : dst.Sources[src];
                for (std::uint32_t c = 0; c < std::min<std::size_t>(line.Controls.size(), 20); ++c) {
                    const std::uint32_t addr = m << 24 | d << 16 | src << 8 | c;
                    ASSERT_TRUE(Cursor->SelectControlAddr(addr)) << std::hex << addr;
                    EXPECT_EQ(Cursor->GetControlAddr(), addr);
                    EXPECT_EQ(Cursor->CurrentControl()->ControlId, line.Controls[c].Record.ControlId);
                    EXPECT_EQ(Cursor->CurrentLine().Name, line.Record.Name);
                    MIXERADDR unpacked;
                    IntToMixerAddr(unpacked, addr);
                    EXPECT_EQ(MixerAddrToInt(unpacked), addr);
                    ++controls;
                }
            }
        }
    }
    // Card A has 10 controls on its playing side and 5 on its recording side; card B has 6 + 7 +
    // 21, because only 20 of the 22 controls of "Many" count.
    EXPECT_EQ(controls, 15 + 34);
}

TEST_F(TwoCards, ValuesAreSetAndReadBack) {
    // Playing microphone volume of card A, the mute of card B's line input, card B's input list.
    MIXERADDR micVolume{0, 1, 0, 0};
    ASSERT_TRUE(SetMixerControlValue(micVolume, 40000));
    EXPECT_EQ(Backend.Values(0, LayoutControl(0, 0, 1, 0).Record.ControlId)[0], 40000);
    // Moving away and clearing Value ensures that the later 40000 comes from the store and not
    // from a leftover.
    Cursor->SelectControlAddr(0);
    Cursor->Value = 0;
    ASSERT_TRUE(SelectMixerControl(micVolume));
    EXPECT_EQ(Cursor->Value, 40000);

    // {1,1,1,1} is card B, Speakers, source 1 (Line In), control 1 (Mute).
    ASSERT_TRUE(SetMixerControlValue({1, 1, 1, 1}, 1));
    ASSERT_TRUE(SelectMixerControl({1, 1, 1, 1}));
    EXPECT_EQ(Cursor->Value, 1);

    // 0x0100FF00 is card B's Recording line, control 0, the two-item Input list; item 2 is past
    // its end, so the name is empty.
    ASSERT_TRUE(Cursor->SelectControlAddr(0x0100FF00));
    EXPECT_EQ(Cursor->GetListItemName(1), "Microphone");
    EXPECT_EQ(Cursor->GetListItemName(2), "");
    Cursor->ItemValues[0] = 0;
    Cursor->ItemValues[1] = 1;
    ASSERT_TRUE(Cursor->WriteValue());
    // ItemValues is cleared so that the values seen after reselecting come from the backend.
    Cursor->ItemValues = {};
    ASSERT_TRUE(Cursor->SelectControlAddr(0x0100FF00));
    EXPECT_EQ(Cursor->ItemValues[0], 0);
    EXPECT_EQ(Cursor->ItemValues[1], 1);
}

// An all-0xFF address selects nothing and writes nothing; once the fixture's global Mixer pointer
// is null, both free functions fail.
TEST_F(TwoCards, AnAddressOfNoControlTouchesNothing) {
    const int writes = Backend.WriteCalls;
    EXPECT_FALSE(SetMixerControlValue({-1, -1, -1, -1}, 5));
    EXPECT_FALSE(Cursor->SelectControlAddr(0xFF000000));
    EXPECT_EQ(Backend.WriteCalls, writes);
    Mixer = nullptr;
    EXPECT_FALSE(SelectMixerControl({0, 1, 0, 0}));
    EXPECT_FALSE(SetMixerControlValue({0, 1, 0, 0}, 1));
}

TEST_F(TwoCards, IndexesOutOfRangeAreIgnoredAtEveryLevel) {
    ASSERT_TRUE(Cursor->SelectControlAddr(0x00000101)); // card A, Master, Mic, Mute
    // Mixer 7, destination 9, source 40 and control 30 do not exist: each level stays where it was.
    EXPECT_TRUE(Cursor->SelectControlAddr(0x07092A1E));
    EXPECT_EQ(Cursor->MixerIndex, 0u);
    EXPECT_EQ(Cursor->DestIndex, 0u);
    EXPECT_EQ(Cursor->SrcIndex, 1u);
    EXPECT_EQ(Cursor->ControlIndex, 1);
}

TEST_F(TwoCards, AFailingCallFailsTheSelectionWithItsText) {
    // Only card B's destination 0 fails; the selection returns false and keeps InvalidLine as its
    // last result.
    Backend.FailingDestinations = {{1, 0}};
    EXPECT_FALSE(Cursor->SelectControlAddr(0x0100FF00));
    EXPECT_EQ(Cursor->LastResult, MixerResult::InvalidLine);
    EXPECT_EQ(Cursor->ErrorText(), "MIXERR_INVALLINE Invalid line");
    EXPECT_EQ(Cursor->DestLine.Name, "") << "the record of a failed call is cleared";
    // {0,255,0,1} is control 0 on the destination line of destination 0 on mixer 1, which is the
    // failing destination.
    EXPECT_FALSE(SetMixerControlValue({0, 255, 0, 1}, 1));

    // The recording destinations over all mixers pass over the failing one.
    ASSERT_TRUE(Cursor->SelectRecordDestination(0));
    EXPECT_EQ(Cursor->GetControlAddr() & 0xFFFF0000, 0x00010000u);
    EXPECT_FALSE(Cursor->SelectRecordDestination(1));

    // With mixer 0's caps failing, even address 0 cannot be selected.
    Backend.FailingCaps = {0};
    EXPECT_FALSE(Cursor->SelectControlAddr(0x00000000));
    EXPECT_EQ(Cursor->ErrorText(), "No device driver present");
}

TEST_F(TwoCards, OnlyTheFirstTwentyControlsAndItemsAreHandled) {
    // The source has 22 controls, yet only 20 are loaded; control 20 is out of range, so
    // ControlIndex stays 0.
    ASSERT_TRUE(Cursor->SelectControlAddr(0x01020000)); // card B, Headphones, "Many"
    EXPECT_EQ(Cursor->ControlCount, 20u);
    EXPECT_EQ(Cursor->Controls[19].Name, "Volume 19");
    EXPECT_TRUE(Cursor->SelectControlAddr(0x01020014)) << "control 20 is out of range and passed over";
    EXPECT_EQ(Cursor->ControlIndex, 0);

    // All 25 items are stored, but reading asks for 20, and writing afterwards leaves exactly 20
    // in the store.
    auto& stored = Backend.Values(1, LayoutControl(1, 2, MixerDestinationLine, 0).Record.ControlId);
    stored.assign(25, 0);
    for (int i = 0; i < 25; ++i)
        stored[static_cast<std::size_t>(i)] = i + 1;
    ASSERT_TRUE(Cursor->SelectControlAddr(0x0102FF00));
    EXPECT_EQ(Backend.LastQuery.Items, 20u);
    EXPECT_EQ(Cursor->ItemValues[19], 20);
    EXPECT_EQ(Cursor->GetListItemName(0), "Item 1");
    EXPECT_EQ(Cursor->GetListItemName(19), "Item 20");
    EXPECT_EQ(Cursor->GetListItemName(20), "");
    Cursor->ItemValues.fill(9);
    ASSERT_TRUE(Cursor->WriteValue());
    EXPECT_EQ(Backend.Values(1, LayoutControl(1, 2, MixerDestinationLine, 0).Record.ControlId).size(), 20u);
}

TEST_F(TwoCards, MetersAndCustomControlsCarryNoValue) {
    // Reading and writing a peak meter fail before any backend call, as the unchanged ValueCalls
    // shows.
    ASSERT_TRUE(Cursor->SelectControlAddr(0x0100FF01)); // card B, Recording, the peak meter
    const int calls = Backend.ValueCalls;
    EXPECT_FALSE(Cursor->ReadValue());
    EXPECT_FALSE(Cursor->WriteValue());
    EXPECT_EQ(Backend.ValueCalls, calls);

    ASSERT_TRUE(Cursor->SelectControlAddr(0x0100FF02)); // the custom control
    EXPECT_FALSE(Cursor->ReadValue());
    // A custom control fails ReadValue, but ReadSingleValue succeeds with a query for zero
    // channels; the volume selected next asks for one channel of 4-byte items.
    EXPECT_TRUE(Cursor->ReadSingleValue());
    EXPECT_EQ(Backend.LastQuery.Channels, 0u) << "a custom control is asked for no channel";
    ASSERT_TRUE(Cursor->SelectControlAddr(0x01000000));
    EXPECT_EQ(Backend.LastQuery.Channels, 1u);
    EXPECT_EQ(Backend.LastQuery.ItemBytes, 4u);

    // With ControlIndex at -1 no control is selected, so reads, writes and list texts all fail and
    // item names are empty.
    Cursor->ControlIndex = -1;
    EXPECT_FALSE(Cursor->ReadSingleValue());
    EXPECT_FALSE(Cursor->WriteListValues());
    EXPECT_FALSE(Cursor->ReadListTexts());
    EXPECT_EQ(Cursor->GetListItemName(0), "");
}

TEST_F(TwoCards, MixersAreFoundByName) {
    // The wave-device lookups compare the backend's device name with the mixer names, with the
    // same exact matching.
    EXPECT_TRUE(Cursor->SelectMixerByName("Fake Audio B"));
    EXPECT_EQ(Cursor->MixerIndex, 1u);
    EXPECT_FALSE(Cursor->SelectMixerByName("fake audio b")) << "the name is compared exactly";
    EXPECT_FALSE(Cursor->SelectWaveInMixer()) << "no wave input device";
    Backend.WaveInName = "Fake Audio B";
    Backend.WaveOutName = "Fake Audio A";
    EXPECT_TRUE(Cursor->SelectWaveInMixer());
    EXPECT_EQ(Cursor->MixerIndex, 1u);
    EXPECT_TRUE(Cursor->SelectWaveOutMixer());
    EXPECT_EQ(Cursor->MixerIndex, 0u);
}

// Codes without a text, such as 22 and 1027, give "Unknown...".
TEST(MixerErrorText, CodesHaveTheirTexts) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "No error"},
        {2, "Device ID out of range"},
        {12, "Handle being used simultaneously on another thread (eg callback)"},
        {21, "More data to be returned"},
        {22, "Unknown..."},
        {1025, "MIXERR_INVALCONTROL Invalid Control"},
        {1026, "MIXERR_INVALVALUE Invalid value"},
        {1027, "Unknown..."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(MIXER::ErrorText(code), text) << code;
}

// Only maker id 65535 has a name; every other id tried gives an empty string.
TEST(MultimediaManufacturer, OnlyTheNotGivenMakerIsNamed) {
    EXPECT_EQ(MultimediaManufacturerName(65535), "Не указан");
    EXPECT_EQ(MultimediaManufacturerName(1), "");
    EXPECT_EQ(MultimediaManufacturerName(0), "");
}

// Log puts the test clock's time in front as dd.mm.yyyy hh:mm:ss and ": ", while LogText with
// false writes the text bare; every line ends in CR LF, an empty text still gives a line, a
// newline inside the text becomes a space, and nothing is written while LogEnabled is false.
TEST(MixerLog, LinesAreAppendedStampedOrPlain) {
    TempFolder folder;
    FakeMixerBackend backend;
    MIXER mixer(backend);
    // A backend without cards gives no mixers, yet logging still works.
    EXPECT_EQ(mixer.MixerCount, 0u);
    SetTestClock(EncodeDateTime(2024, 3, 5, 7, 8, 9));
    mixer.Log("Микшер записи: A");
    mixer.LogText("plain", false);
    mixer.LogText("", false);
    mixer.LogText("two\nlines", false);
    mixer.LogEnabled = false;
    mixer.Log("lost");
    ResetTestClock();
    EXPECT_EQ(Cp1251ToUtf8(folder.Read("Mixer.log")),
              "05.03.2024 07:08:09: Микшер записи: A\r\nplain\r\n\r\ntwo lines\r\n");
}

TEST(MixerLog, AFileThatCannotBeOpenedLosesTheLine) {
    TempFolder folder;
    // A folder named Mixer.log blocks the file from opening; Log returns without throwing and
    // leaves the folder's contents as they were.
    folder.Write("Mixer.log/keep", "x"); // a folder in the way
    FakeMixerBackend backend;
    MIXER mixer(backend);
    mixer.Log("lost");
    EXPECT_EQ(folder.Read("Mixer.log/keep"), "x");
}

// With zero mixers, every selection and finder fails, including a lookup by the empty name.
TEST(MixerWithoutCards, SelectsNothingAndFindsNothing) {
    FakeMixerBackend backend;
    MIXER mixer(backend);
    EXPECT_EQ(mixer.MixerCount, 0u);
    EXPECT_FALSE(mixer.ReadValue());
    EXPECT_FALSE(mixer.WriteValue());
    EXPECT_FALSE(mixer.SelectControlAddr(0));
    EXPECT_FALSE(mixer.SelectMixerByName(""));
    EXPECT_FALSE(mixer.SelectPlayDestination(0));
    EXPECT_FALSE(mixer.FindAnyRecordMicrophone(0));
    EXPECT_FALSE(mixer.SelectRecordMicVolume(0));
}
