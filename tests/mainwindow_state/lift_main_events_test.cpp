// The main window with a map offscreen: state messages of a lift block and a machine-room loop reach the
// journal file, the alarm lists on disk and the map picture.
#include "core/record/device_kinds.h"
#include "devices/polling/talk_state.h"
#include "journal/alarm.h"
#include "journal/journal_kinds.h"
#include "mainwindow/lift_main_events.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QElapsedTimer>

#include <filesystem>

namespace {

// Works on the real main window started by the fixture. Objects are found by their name on the
// map, and changes go through the same posted message a polling thread sends.
class LiftMainEvents : public LiftMainTest {
protected:
    std::shared_ptr<TGraphPoint> Object(const std::string& name) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }
    // What a polling thread does: a new state word and the message; then waits until it is handled.
    bool Report(const std::shared_ptr<TGraphPoint>& object, std::uint32_t state) {
        object->NewState = state;
        // The mark is taken before posting, so a handler that finishes quickly is still counted.
        const int mark = Window->Events().HandledCount.load() + 1;
        if (!PostObjectState(*object, *PointList.IndexOf(object.get())))
            return false;
        QElapsedTimer timer;
        timer.start();
        // Pumping Qt events lets the posted message be delivered on this thread. The 20-second
        // limit makes a lost message fail the test instead of hanging it.
        while (Window->Events().HandledCount.load() < mark && timer.elapsed() < 20000)
            QApplication::processEvents();
        return Window->Events().HandledCount.load() >= mark;
    }
    std::vector<JOURNALREC> Records() const {
        const std::string bytes = Folder.Read("Lift.jur");
        std::vector<JOURNALREC> records;
        // Only whole records are read, so trailing bytes shorter than JOURNALREC_SIZE are ignored.
        for (std::size_t at = 0; at + JOURNALREC_SIZE <= bytes.size(); at += JOURNALREC_SIZE)
            records.push_back(JOURNALREC::FromBytes(std::string_view(bytes).substr(at)));
        return records;
    }
};

TEST_F(LiftMainEvents, FaultStopCallAndIntrusionEndToEnd) {
    // LogOhrana=1 enables the loop's journal record. The map name decides the alarm-list files
    // "Этаж 1.alr" and "Этаж 1.ohr" read at the end.
    Write("Lift.ini", "[Map]\r\nFileName=Этаж 1.lmp\r\n[Setup]\r\nLogOhrana=1\r\n");
    Start();
    // Cleared so the events below are handled normally and not muted as start-up events.
    StartupMuteCounter = 0;
    const auto lift = Object("Лифт 1");
    const auto loop = Object("Шлейф");
    ASSERT_TRUE(lift && loop);
    lift->Attrib &= ~AttribBit::SwitchedOff;
    lift->Attrib |= AttribBit::LiftControllerPolled;
    loop->Attrib &= ~AttribBit::SwitchedOff;
    loop->KindArea.OhranaNum = 1;
    for (const auto& p : {lift, loop}) {
        p->PollHistory = 0xFF;
        p->AnswerHistory = 0xFF;
    }
    // The first two reports set a base state, so only the changes after them produce records.
    ASSERT_TRUE(Report(lift, StateBit::FirstStatusTaken));
    ASSERT_TRUE(Report(loop, 0));
    const QImage before = Grab();

    // Each report adds one bit to the last, giving one record per step. The fault gets value 4
    // from FaultBits and the safety trip value 3 from LiftMode. Then comes the call, and the
    // loop's trip with its OhranaNum 1.
    lift->KindArea.FaultBits = 4;
    ASSERT_TRUE(Report(lift, StateBit::FirstStatusTaken | StateBit::Fault));
    lift->KindArea.LiftMode = 3;
    ASSERT_TRUE(Report(lift, StateBit::FirstStatusTaken | StateBit::Fault | StateBit::Stopped));
    ASSERT_TRUE(
        Report(lift, StateBit::FirstStatusTaken | StateBit::Fault | StateBit::Stopped | StateBit::CarCall));
    ASSERT_TRUE(Report(loop, StateBit::Tripped));
    const QImage after = Grab();
    SaveArtifact(after, "lift_main_events.png");
    EXPECT_NE(before, after);

    auto records = Records();
    // Five records: the program-start record from Start, then the four events.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].Kind, JK_PROGRAM_START);
    records.erase(records.begin());
    EXPECT_EQ(records[0].Kind, JK_LIFT_FAULT);
    EXPECT_EQ(records[0].Value, 4);
    EXPECT_EQ(records[1].Kind, JK_SAFETY_TRIP);
    EXPECT_EQ(records[1].Value, 3);
    EXPECT_EQ(records[2].Kind, JK_CALL);
    EXPECT_EQ(records[3].Kind, JK_SECURITY);
    EXPECT_EQ(records[3].Value, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(records[i].Name, "Лифт 1");
    EXPECT_EQ(records[3].Name, "Шлейф");
    EXPECT_EQ(Window->Events().CallQueue.Count(), 1u);
    EXPECT_EQ(Window->Events().TriggeredLoopCount, 1);
    EXPECT_TRUE(Window->Events().AnnouncementQueue().Entries().empty()); // no wave files here

    // FormDestroy writes the open alarms, and each file holds exactly one ALARM_SAVE: one lift
    // fault and one loop trip were opened.
    Window->FormDestroy();
    const std::string lifts = Folder.Read("Этаж 1.alr");
    const std::string loops = Folder.Read("Этаж 1.ohr");
    ASSERT_EQ(lifts.size(), ALARM_SAVE_SIZE);
    ASSERT_EQ(loops.size(), ALARM_SAVE_SIZE);
    const ALARM_SAVE fault = ALARM_SAVE::FromBytes(lifts);
    EXPECT_EQ(fault.Name, "Лифт 1");
    EXPECT_EQ(fault.Value, 4);
    // The fault was never cleared, and its saved End is 0.0.
    EXPECT_EQ(fault.End, 0.0);
    const ALARM_SAVE trip = ALARM_SAVE::FromBytes(loops);
    EXPECT_EQ(trip.Name, "Шлейф");
    EXPECT_EQ(trip.Value, 1);
}

TEST_F(LiftMainEvents, NoAnnouncementWhileTheAnswerWindowIsOpen) {
    Start();
    StartupMuteCounter = 0;
    SoundAnswer = false;
    SoundPrefix = false;
    SoundAttention = false;
    // Only Call0.wav exists, so it is the one file the call can queue.
    std::filesystem::create_directories(Folder.File("Wave"));
    Folder.Write("Wave/Call0.wav", "RIFF");
    auto lift = std::make_shared<TGraphPoint>(Window->Handle(), 40, 0, "Лифт", 40);
    lift->SetType(KindLiftBlock);
    lift->Attrib = AttribBit::LiftControllerPolled;
    lift->Sound = 1;
    PointList.Add(lift);
    RecordingAnnouncementQueue& queue = Window->Events().AnnouncementQueue();
    // Cleared so that only entries from the two calls below are counted.
    queue.Clear();

    // The answer window that answering opened is up: the call is not announced over the talk.
    SetAnswerWindow(true, lift);
    // Code 4 queues Call0.wav once the answer window is closed again.
    Window->Events().AnnounceEvent(*lift, 4);
    EXPECT_EQ(queue.Count(), 0u);

    SetAnswerWindow(false, nullptr);
    Window->Events().AnnounceEvent(*lift, 4);
    EXPECT_EQ(queue.Entries(), std::vector<std::string>{"Wave\\Call0.wav"});
}

} // namespace
