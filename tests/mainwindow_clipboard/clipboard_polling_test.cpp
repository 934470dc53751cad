// The clipboard on a map whose line its polling thread serves on the device simulator: copies join the
// running map without an address, a fragment goes out and comes back, and the selection is deleted with
// the line paused, while the polls go on.
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/transport/serial_port_path.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/editing/map_editing.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/support/device_simulator_polling.h"

namespace {

// The registry's threads, with the first line on the simulator.
class SimulatedPolling : public IPollingService {
public:
    // Only a reference to the line is kept, so the line must outlive the service.
    explicit SimulatedPolling(SimulatedLinePort& line) : Line_(line) {}
    void CreateChannels() override {
        Threads.CreateChannels();
        // After the registry makes its channels, the thread at index 0 is attached to the
        // simulator; the test checks Attached.
        if (ComThread* thread = Threads.GetByIndex(0))
            Attached = Line_.Attach(*thread);
    }
    void SetGatewayTimeout(int ms) override { Threads.SetGatewayTimeout(ms); }
    void ResumeAll() override { Threads.ResumeAll(); }
    bool PauseAll() override {
        // Every call is counted, whether or not the threads pause.
        ++Pauses;
        return Threads.PauseAll();
    }
    void ReleaseAll() override { Threads.ReleaseAll(); }
    void StopAll() override {
        Threads.StopAll();
        // The threads are joined before the call returns.
        Threads.WaitForStopped();
    }
    void RestartChannels() override {}
    void StartPingThread() override {}
    void StopPingThread() override {}
    int LineCount() const override { return Threads.Count(); }
    int SerialLineCount() const override { return Threads.Count(); }

    bool Attached = false;
    int Pauses = 0;

private:
    SimulatedLinePort& Line_;
};

// A lift block polled on line 1 at the address.
std::string PolledBlock(int n, const char* name, int left, int adr) {
    // The block is written as an ini section with CRLF lines; Attrib is the bitwise OR of Shown,
    // ProtocolX and LiftControllerPolled.
    return "[OBJECT" + std::to_string(n) + "]\r\nName=" + name +
           "\r\nType=0\r\nLeft=" + std::to_string(left) +
           "\r\nTop=40\r\nLuch=0\r\nAdr=" + std::to_string(adr) + "\r\nAttem=1\r\nAttrib=" +
           std::to_string(AttribBit::Shown | AttribBit::ProtocolX | AttribBit::LiftControllerPolled) +
           "\r\n\r\n";
}

class ClipboardPollingTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Write("Lift.ini", "[Map]\r\nFileName=Этаж 1.lmp\r\n[Setup]\r\nOprosPeriod=20\r\nOprosPause=0\r\n"
                          "NoMoveTime=0\r\n");
        Write("Этаж 1.lmp", "[Setup]\r\nMapPicture=Фон1.bmp\r\n\r\n" + PolledBlock(0, "Лифт 1", 40, 1) +
                                PolledBlock(1, "Лифт 2", 140, 1 + 1));
        CMVINFO line;
        line.Remote = 0;
        line.ComPort = 0;
        line.LuchNumbers = "1";
        // Line index 0 is saved as a local serial line serving number 1.
        ASSERT_TRUE(CmvInfoSave(line, 0));
        SetSerialDevicePath(1, Line.Sim.SlavePath());
        Line.Sim.Change([](SimLineController& c) {
            // The simulated controller gets devices for both lifts' addresses, 1 and 2.
            c.Device(0, 1);
            c.Device(0, 2);
        });
    }
    void TearDown() override {
        LiftMainTest::TearDown(); // the window stops and joins the threads
        ClearSerialDevicePaths();
    }

    void StartPolled() {
        // The test services are copied with the simulated polling swapped in.
        TStartupServices services = Services;
        services.Polling = &Service;
        Window = std::make_unique<TLiftMain>(services);
        // Messages are collected instead of shown; the test expects none.
        Window->ShowMessage = [this](const QString& title, const QString& text) {
            Messages.push_back((title + ": " + text).toStdString());
        };
        Window->FormCreate();
        Window->resize(900, 700);
        Window->show();
        Clip = &Window->Clipboard();
        // Confirmation and info dialogs are answered at once, so nothing modal blocks the event
        // loop.
        Clip->AskYesNo = [](const QString&, const QString&) { return true; };
        Window->Editing().Ask = [](const QString&) { return true; };
        Clip->ShowInfo = [](const QString&, const QString&) {};
    }

    // Pumps the window until the line has answered more requests than now.
    bool MorePolls() {
        // The wait needs at least four more answered requests than now, for example 10 becomes 14.
        const std::size_t mark = Line.Sim.Requests().size() + 4;
        return WaitUntil([&] {
            QApplication::processEvents();
            return Line.Sim.Requests().size() >= mark;
        });
    }

    SimulatedLinePort Line;
    // Line is declared first, so it is built before Service and destroyed after it.
    SimulatedPolling Service{Line};
    TMapClipboard* Clip = nullptr;
};

} // namespace

TEST_F(ClipboardPollingTest, CopyPasteFragmentAndDeleteWhileTheLinePolls) {
    StartPolled();
    ASSERT_TRUE(Service.Attached);
    ASSERT_EQ(PointList.Count(), 2u);
    ASSERT_TRUE(MorePolls());

    TMapEditing& selection = Window->Editing();
    // The frame from x 40 to 190 at y 40 covers both blocks, at Left 40 and 140, Top 40.
    ASSERT_EQ(selection.SelectFrame(QRect(40, 40, 150, 40)), 2);
    Clip->pm3CopyClick();
    Clip->PopupPoint = QPoint(40, 300);
    // The paste lands at PopupPoint.
    Clip->pmPasteClick();
    ASSERT_EQ(PointList.Count(), 4u);
    ASSERT_TRUE(MorePolls());

    // The same path serves both saving and loading the fragment.
    Clip->AskFragmentFile = [this](bool) { return Folder.File("Лифты.lmp"); };
    Clip->pmSaveToFileClick();
    Clip->PopupPoint = QPoint(400, 100);
    // Loading the fragment at x 400 adds a third and fourth copy.
    Clip->pmLoadFromFileClick();
    ASSERT_EQ(PointList.Count(), 6u);
    ASSERT_TRUE(MorePolls());

    const auto all = PointList.Snapshot();
    EXPECT_EQ(all[2]->GetName(), "Новый");
    EXPECT_EQ(all[3]->GetName(), "Новый 1");
    // Pasted copies get address 255 rather than the originals' addresses.
    EXPECT_EQ(all[2]->Adr, 255);
    EXPECT_EQ(all[3]->Adr, 255);
    EXPECT_EQ(all[4]->Left, 400);
    EXPECT_EQ(all[4]->GetName(), "Новый 2");
    EXPECT_EQ(all[5]->GetName(), "Новый 3");
    EXPECT_TRUE(Messages.empty());

    // The originals go with the line paused; the copies stay and the line polls on.
    Clip->pmDeleteSelectedClick();
    // Deleting the selection pauses the line exactly once.
    EXPECT_EQ(Service.Pauses, 1);
    ASSERT_EQ(PointList.Count(), 4u);
    // The originals are gone, so the first copy now leads the list.
    EXPECT_EQ(PointList.Snapshot()[0]->GetName(), "Новый");
    ASSERT_TRUE(MorePolls());
    SaveArtifact(Grab(), "clipboard_polled_map.png");
}
