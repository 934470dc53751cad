// Answering a call: which call a press answers, the journal entry, the announcements and the talk window.
#include "core/settings/settings.h"
#include "devices/polling/talk_state.h"
#include "journal/journal_kinds.h"
#include "tests/mainwindow_menu/answer_fixture.h"

#include <gtest/gtest.h>

namespace {

// TearDown clears the answer-window state that ChooseTalkTarget sets, so the next test starts with
// no window open.
class AnswerCallTest : public ::testing::Test {
protected:
    void TearDown() override { SetAnswerWindow(false, nullptr); }
    TempFolder Folder;
    SettingsSnapshot Settings;
    RecordingAnswerHost Host{Folder};
};

using Records = std::vector<std::pair<int, int>>;

// The lift has both a car call and a machine-room call, and a second lift waits in the queue.
TEST_F(AnswerCallTest, CarCallFirstLeavesTheMachineRoomCall) {
    auto lift = MakeObject(KindLiftBlock, "Лифт 1", AttribBit::CarPanel | AttribBit::MachineRoomPanel);
    lift->HandledState = StateBit::CarCall | StateBit::MachineRoomCall;
    Host.Queue.Add(lift);
    auto other = MakeObject(KindLiftBlock, "Лифт 2");
    Host.Queue.Add(other);
    // The car call goes first, with the car volumes. Only the CarCall bit is cleared, the lift
    // leaves the queue, a JK_TALK record with 0 is written, and announcements are stopped once.
    ChooseTalkTarget(Host, lift);
    ASSERT_EQ(Host.AnswerWindows.size(), 1u);
    EXPECT_EQ(Host.AnswerWindows[0].Channel, TalkChannelCar);
    EXPECT_EQ(Host.AnswerWindows[0].Mic, &lift->MicVolume);
    EXPECT_EQ(Host.AnswerWindows[0].Aux, &lift->AuxVolume);
    EXPECT_EQ(lift->HandledState.load(), StateBit::MachineRoomCall);
    EXPECT_EQ(Host.CallCount, 1u);
    EXPECT_FALSE(Host.Queue.Contains(lift.get()));
    EXPECT_EQ(Host.Records(), (Records{{JK_TALK, 0}}));
    EXPECT_EQ(Host.AnnouncementStops, 1);
    EXPECT_TRUE(AnswerWindowOpen());
    EXPECT_TRUE(TakeAnsweredCall(*lift));

    // A second answer only brings the window to the front.
    ChooseTalkTarget(Host, lift);
    EXPECT_EQ(Host.Raises, 1);
    EXPECT_EQ(Host.AnswerWindows.size(), 1u);
    EXPECT_EQ(lift->HandledState.load(), StateBit::MachineRoomCall);

    // After the window closed, the machine-room call is answered with its own volumes.
    Host.WindowOpen = false;
    // With the window closed, the remaining machine-room call opens a talk with the MO volumes and
    // clears the last bit; its record carries 1.
    ChooseTalkTarget(Host, lift);
    ASSERT_EQ(Host.AnswerWindows.size(), 2u);
    EXPECT_EQ(Host.AnswerWindows[1].Channel, TalkChannelMachineRoom);
    EXPECT_EQ(Host.AnswerWindows[1].Mic, &lift->MicVolumeMO);
    EXPECT_EQ(Host.AnswerWindows[1].Aux, &lift->AuxVolumeMO);
    EXPECT_EQ(lift->HandledState.load(), 0u);
    EXPECT_EQ(Host.Records(), (Records{{JK_TALK, 0}, {JK_TALK, 1}}));
}

// LogAnswer off writes no record, and SoundAnswer on leaves the announcements playing, but the
// window still opens.
TEST_F(AnswerCallTest, SettingsDecideJournalAndAnnouncements) {
    auto lift = MakeObject(KindLiftBlock, "Лифт");
    LogAnswer = false;
    SoundAnswer = true;
    AnswerCall(Host, lift, TalkChannelMachineRoom, &lift->MicVolumeMO, &lift->AuxVolumeMO, lift);
    EXPECT_TRUE(Host.Records().empty());
    EXPECT_EQ(Host.AnnouncementStops, 0);
    EXPECT_EQ(Host.AnswerWindows.size(), 1u);
}

// With DigitalSound, the machine-room call becomes a network talk instead of a window; it is still
// recorded and still stops the announcements.
TEST_F(AnswerCallTest, DigitalSoundTalksOverTheNetwork) {
    auto lift = MakeObject(KindLiftBlock, "Лифт", AttribBit::DigitalSound);
    lift->HandledState = StateBit::MachineRoomCall;
    ChooseTalkTarget(Host, lift);
    EXPECT_TRUE(Host.AnswerWindows.empty());
    ASSERT_EQ(Host.NetworkTalks.size(), 1u);
    EXPECT_EQ(Host.NetworkTalks[0].Channel, TalkChannelMachineRoom);
    EXPECT_EQ(Host.Records(), (Records{{JK_TALK, 1}}));
    EXPECT_EQ(Host.AnnouncementStops, 1);
    EXPECT_FALSE(AnswerWindowOpen());
}

// With no call bit set, the host is asked to pick a panel. The first offered text depends on the
// block, the chosen index gives the channel, and nullopt cancels.
TEST_F(AnswerCallTest, NoWaitingCallAsksForThePanel) {
    struct Case {
        const char* Name;
        std::uint32_t Attrib;
        std::uint8_t JrnAlarm1;
        std::optional<int> Choice;
        const char* First;
        int Channel; // -1: no talk
    };
    const Case cases[] = {
        {"lift, car chosen", AttribBit::LiftControllerPolled, 0, 0, "", TalkChannelCar},
        {"lift with a fault input", 0, 1, 1, "", TalkChannelMachineRoom},
        {"stand-alone block", 0, 0, 1, "        Начать разговор с внешним ПУ", TalkChannelMachineRoom},
        {"hoist", AttribBit::Hoist, 0, 0, "        Начать разговор c подъёмником", TalkChannelCar},
        {"cancelled", AttribBit::LiftControllerPolled, 0, std::nullopt, "", -1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh host, and the window state is cleared at the end of each case so
        // the next one can open a window.
        RecordingAnswerHost host(Folder);
        auto lift = MakeObject(KindLiftBlock, "Лифт", c.Attrib);
        lift->KindArea.JrnAlarm1 = c.JrnAlarm1;
        host.PanelChoice = c.Choice;
        ChooseTalkTarget(host, lift);
        ASSERT_EQ(host.Choices.size(), 1u) << c.Name;
        EXPECT_EQ(host.Choices[0].first, c.First) << c.Name;
        if (c.Channel < 0) {
            EXPECT_TRUE(host.AnswerWindows.empty()) << c.Name;
        } else {
            ASSERT_EQ(host.AnswerWindows.size(), 1u) << c.Name;
            EXPECT_EQ(host.AnswerWindows[0].Channel, c.Channel) << c.Name;
        }
        SetAnswerWindow(false, nullptr);
    }
}

// Setting Magic to 0 during the modal choice makes the object count as deleted, so after the
// choice nothing is answered, recorded or stopped.
TEST_F(AnswerCallTest, BlockRemovedWhileThePanelIsChosenIsNotAnswered) {
    auto lift = MakeObject(KindLiftBlock, "Лифт", AttribBit::LiftControllerPolled);
    Host.PanelChoice = 0;
    // The object is deleted while the modal choice is open.
    Host.DuringChoice = [&] { lift->Magic = 0; };
    ChooseTalkTarget(Host, lift);
    ASSERT_EQ(Host.Choices.size(), 1u);
    EXPECT_TRUE(Host.AnswerWindows.empty());
    EXPECT_TRUE(Host.NetworkTalks.empty());
    EXPECT_TRUE(Host.Records().empty());
    EXPECT_EQ(Host.AnnouncementStops, 0);
    EXPECT_FALSE(AnswerWindowOpen());
    EXPECT_FALSE(TakeAnsweredCall(*lift));
}

// A voice block is answered through the lift block of the same name. Its Podval value selects the
// channel (1 basement, 0 electrical room, 7 car), and the voice block's own MicVolume is used.
TEST_F(AnswerCallTest, VoiceBlockTalksThroughItsLift) {
    auto lift = MakeObject(KindLiftBlock, "Дом 5");
    Host.Lifts.push_back(lift);
    const std::pair<int, int> podvalChannels[] = {
        {1, TalkChannelBasement}, {0, TalkChannelElectricalRoom}, {7, TalkChannelCar}};
    for (auto [podval, channel] : podvalChannels) {
        // Closing the window and emptying the list lets each pass open exactly one new window.
        Host.WindowOpen = false;
        Host.AnswerWindows.clear();
        auto voice = MakeObject(KindVoiceBlock, "Дом 5");
        voice->KindArea.Podval = static_cast<std::uint8_t>(podval);
        voice->HandledState = StateBit::CarCall;
        ChooseTalkTarget(Host, voice);
        ASSERT_EQ(Host.AnswerWindows.size(), 1u);
        EXPECT_EQ(Host.AnswerWindows[0].Block, lift);
        EXPECT_EQ(Host.AnswerWindows[0].Source, voice);
        EXPECT_EQ(Host.AnswerWindows[0].Channel, channel);
        EXPECT_EQ(Host.AnswerWindows[0].Mic, &voice->MicVolume);
        EXPECT_EQ(voice->HandledState.load(), 0u);
    }
    // Named like no lift block: the call bit goes, nothing else happens.
    Host.WindowOpen = false;
    // For a voice block named like no lift, no record is added and no window opens; the count
    // stays at the one left by the last pass.
    const auto before = Host.Records().size();
    auto lone = MakeObject(KindVoiceBlock, "Нигде");
    lone->HandledState = StateBit::CarCall;
    ChooseTalkTarget(Host, lone);
    EXPECT_EQ(Host.Records().size(), before);
    EXPECT_EQ(Host.AnswerWindows.size(), 1u);
}

TEST_F(AnswerCallTest, SpeechUnitsStartANetworkTalk) {
    // Manual call points and emergency blocks start a network talk on the machine-room channel,
    // clear their call bit, open no window and stop no announcements.
    for (std::uint8_t kind : {KindManualCallPoint, KindEmergencyBlock}) {
        RecordingAnswerHost host(Folder);
        auto unit = MakeObject(kind, "РЦ");
        unit->HandledState = StateBit::CarCall;
        ChooseTalkTarget(host, unit);
        ASSERT_EQ(host.NetworkTalks.size(), 1u);
        EXPECT_EQ(host.NetworkTalks[0].Channel, TalkChannelMachineRoom);
        EXPECT_EQ(host.NetworkTalks[0].Block, unit);
        EXPECT_EQ(unit->HandledState.load(), 0u);
        EXPECT_TRUE(host.AnswerWindows.empty());
        EXPECT_EQ(host.AnnouncementStops, 0);
    }
    // Host itself was never used here, yet Records() shows two entries, one per unit, because the
    // entries are not held by each host.
    EXPECT_EQ(Host.Records().size(), 2u);
}

} // namespace
