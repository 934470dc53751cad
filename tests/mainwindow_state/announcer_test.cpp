// Event announcements: what goes into the announcement queue for a code and an object.
#include "core/record/device_kinds.h"
#include "tests/mainwindow_state/state_fixture.h"

#include <filesystem>

namespace {

using Entries = std::vector<std::string>;

// Uses the state-handler fixture's Queue, Host, Dir and global settings. The tests read only what
// lands in the queue and the host's web-ring counter.
class Announcements : public StateHandlerTest {};

TEST_F(Announcements, PrefixAndAttentionComeFirst) {
    SoundPrefix = true;
    SoundAttention = true;
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled);
    // Prefix and attention each bring a pause: ":200" after the prefix and ":400" after attention.
    // The event's own file follows, and the web clients ring once.
    Announcer.AnnounceEvent(*lift, AnnounceCode::Call);
    EXPECT_EQ(Queue.Entries(),
              (Entries{"Wave\\VoicePrefix.wav", ":200", "Wave\\Attention.wav", ":400", "Wave\\Call0.wav"}));
    EXPECT_EQ(Host.WebRings, 1);
}

TEST_F(Announcements, QueueWithoutSoundThreadKeepsOnlyTheNewest) {
    // Nothing takes the entries: a workstation that runs for months must not keep every one.
    const std::size_t extra = 10;
    // Pauses 1 to Capacity + 10 are added and the ten oldest are dropped. With a capacity of 100,
    // for example, ":11" to ":110" would remain.
    for (std::size_t i = 0; i < RecordingAnnouncementQueue::Capacity + extra; ++i)
        Queue.AddPause(static_cast<int>(i + 1));
    const Entries entries = Queue.Entries();
    ASSERT_EQ(entries.size(), RecordingAnnouncementQueue::Capacity);
    EXPECT_EQ(entries.front(), ":" + std::to_string(extra + 1));
    EXPECT_EQ(entries.back(), ":" + std::to_string(RecordingAnnouncementQueue::Capacity + extra));
}

TEST_F(Announcements, SuppressedCasesLeaveNoTrace) {
    const auto lift = MakeObject(KindLiftBlock);
    StartupMuteCounter = 12; // start-up: not even the web ring
    Announcer.AnnounceEvent(*lift, AnnounceCode::Call);
    EXPECT_EQ(Host.WebRings, 0);
    StartupMuteCounter = 0;

    Host.AnswerOpen = true; // answering: web clients ring, nothing queued
    Announcer.AnnounceEvent(*lift, AnnounceCode::Call);
    EXPECT_EQ(Host.WebRings, 1);
    Host.AnswerOpen = false;
    // With the voice window visible, the fault is dropped unless SoundAnswer is set, so only the
    // second of the two LiftFault calls reaches the queue.
    Host.VoiceVisible = true;
    Announcer.AnnounceEvent(*lift, AnnounceCode::LiftFault);
    SoundAnswer = true; // unless sound is wanted while answering
    Announcer.AnnounceEvent(*lift, AnnounceCode::LiftFault);
    EXPECT_EQ(Queue.Entries(), Entries{"Wave\\LiftBreak0.wav"});
    Queue.Clear();

    // Sound 0 silences codes that have files. Codes 23 to 26, 28, 31 and -1 give nothing even with
    // Sound 1, and AnnouncementFileName returns an empty name for 23 and 31.
    lift->Sound = 0;
    for (int code : {1, 4, 8, 27, 29, 30})
        Announcer.AnnounceEvent(*lift, code);
    lift->Sound = 1;
    for (int code : {23, 24, 25, 26, 28, 31, -1})
        Announcer.AnnounceEvent(*lift, code);
    EXPECT_TRUE(Queue.Entries().empty());
    Announcer.AnnounceEvent(*lift, AnnounceCode::Indicator);
    EXPECT_EQ(Queue.Entries(), Entries{"Wave\\Ind0.wav"});
}

TEST_F(Announcements, OwnSoundOfTheObjectReplacesTheStandardFile) {
    const auto loop = MakeObject(KindSecurityLoop);
    // The sub-name selects Wave\<name>.wav only once that file exists; before AddWave the standard
    // Ohrana0 is queued.
    loop->SetSubName("Подвал");
    Announcer.AnnounceEvent(*loop, AnnounceCode::Security);
    AddWave("Подвал.wav");
    Announcer.AnnounceEvent(*loop, AnnounceCode::Security);
    loop->SetSubName("../Подвал"); // a name that leaves the folder is not used
    Announcer.AnnounceEvent(*loop, AnnounceCode::Security);
    EXPECT_EQ(Queue.Entries(), (Entries{"Wave\\Ohrana0.wav", "Wave\\Подвал.wav", "Wave\\Ohrana0.wav"}));
}

TEST_F(Announcements, MissingEventFileIsSkippedPrefixIsNot) {
    SoundAttention = true;
    // The event's file is removed from the fixture's wave folder, yet the attention wave and its
    // ":400" pause are still queued.
    std::filesystem::remove(Dir.File("Wave/Smoke0.wav"));
    const auto smoke = MakeObject(KindSmokeSensor);
    Announcer.AnnounceEvent(*smoke, AnnounceCode::Smoke);
    EXPECT_EQ(Queue.Entries(), (Entries{"Wave\\Attention.wav", ":400"}));
}

TEST_F(Announcements, HoistCallHasItsOwnFileWhenPresent) {
    const auto hoist = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled | AttribBit::Hoist);
    // Before the hoist's own file exists, the call falls back to Call0.wav.
    Announcer.AnnounceEvent(*hoist, AnnounceCode::Call);
    AddWave("ПУ подъемник.wav");
    Announcer.AnnounceEvent(*hoist, AnnounceCode::Call);
    EXPECT_EQ(Queue.Entries(), (Entries{"Wave\\Call0.wav", "Wave\\ПУ подъемник.wav"}));
}

TEST_F(Announcements, FaultSensorsOfABlockWithoutController) {
    const auto lift = MakeObject(KindLiftBlock);
    lift->KindArea.JrnAlarm1 = 1; // input 1
    lift->KindArea.JrnAlarm2 = 2; // input 2
    // Bit 3 alone adds the sensor file named by the block's norma text. Adding bit 4 also adds the
    // numbered file for input 2. Without either file only LiftBreak0 is queued.
    lift->KindArea.InputBits = 1u << 3;
    lift->SetTextNorma("Шахта");
    Announcer.AnnounceEvent(*lift, AnnounceCode::LiftFault); // no file for the sensor
    AddWave("Шахта.wav");
    AddWave("Датчик неисправности 2.wav");
    Announcer.AnnounceEvent(*lift, AnnounceCode::LiftFault);
    lift->KindArea.InputBits = (1u << 3) | (1u << 4);
    Announcer.AnnounceEvent(*lift, AnnounceCode::LiftFault);
    EXPECT_EQ(Queue.Entries(),
              (Entries{"Wave\\LiftBreak0.wav", "Wave\\LiftBreak0.wav", "Wave\\Шахта.wav",
                       "Wave\\LiftBreak0.wav", "Wave\\Шахта.wav", "Wave\\Датчик неисправности 2.wav"}));
}

TEST_F(Announcements, VoiceFilesOfTheObjectAndOfItsBlock) {
    AddWave("Дом 5.wav");
    AddWave("Подъезд 2.wav");
    const auto lift = MakeObject(KindLiftBlock, AttribBit::LiftControllerPolled);
    // From this list the queue gets each existing wave, and each "+300" as a ":300" pause.
    // missing.wav is not queued, and the text after the comma adds nothing. A ":400" pause
    // separates the event file from the list.
    lift->SetVoiceFile("Wave\\Дом 5.wav+300+missing.wav;Wave\\Подъезд 2.wav,abc,0,10000");
    Announcer.AnnounceEvent(*lift, AnnounceCode::Call);
    EXPECT_EQ(Queue.Entries(),
              (Entries{"Wave\\Call0.wav", ":400", "Wave\\Дом 5.wav", ":300", "Wave\\Подъезд 2.wav"}));
    Queue.Clear();

    // A loop shows the block's data: the block's list up to its first ";".
    const auto loop = MakeObject(KindSecurityLoop);
    loop->SetDataSource(lift);
    Announcer.AnnounceEvent(*loop, AnnounceCode::Security);
    EXPECT_EQ(Queue.Entries(), (Entries{"Wave\\Ohrana0.wav", ":400", "Wave\\Дом 5.wav", ":300"}));
    Queue.Clear();

    // With UseVoiceFile off, only the event's own file remains.
    UseVoiceFile = false;
    Announcer.AnnounceEvent(*lift, AnnounceCode::Call);
    EXPECT_EQ(Queue.Entries(), Entries{"Wave\\Call0.wav"});
}

// Codes without a file give an empty name, as 0, 23 and 31 do here.
TEST(AnnouncementFiles, NamesOfTheCodes) {
    EXPECT_EQ(AnnouncementFileName(8), "Wave\\LiftBreak0.wav");
    EXPECT_EQ(AnnouncementFileName(21), "Wave\\Call30.wav");
    EXPECT_EQ(AnnouncementFileName(30), "Wave\\Smoke0.wav");
    EXPECT_EQ(AnnouncementFileName(0), "");
    EXPECT_EQ(AnnouncementFileName(23), "");
    EXPECT_EQ(AnnouncementFileName(31), "");
}

} // namespace
