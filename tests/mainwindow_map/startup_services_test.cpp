// The services the main window brings up with the real subsystems: the alarm database writer, the video
// server list, the recording format, the text viewer and the settings dialog's seams.
#include "audio/acm_dialog.h"
#include "core/services/text_viewer_service.h"
#include "journal/database/alarm_db_thread.h"
#include "mainwindow/main_setup_services.h"
#include "mainwindow/settings/setup_services.h"
#include "mainwindow/settings/video_server_list.h"
#include "platform/file_replace.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QPlainTextEdit>

namespace {

// Start creates the writer thread with Port 1; the state seen through SetupNeighbours is the
// thread's own, and destroying the window clears AlarmDbThread.
TEST_F(LiftMainTest, DatabaseWriterRunsFromStartToShutDown) {
    // A port nobody listens on: the writer keeps trying, and still ends at once.
    Write("Lift.ini",
          "[Database]\r\nEnablePostgres=1\r\nHost=127.0.0.1\r\nPort=1\r\nConnectionTimeout=1\r\n");
    Start();
    ASSERT_NE(AlarmDbThread, nullptr);
    EXPECT_EQ(AlarmDbThread->Settings().Port, 1);
    EXPECT_EQ(SetupNeighbours().DatabaseWriterState(), AlarmDbThreadState());
    Window.reset();
    EXPECT_EQ(AlarmDbThread, nullptr);
}

// Without EnablePostgres no thread is made, and the writer state reads -1.
TEST_F(LiftMainTest, DatabaseDisabledStartsNoWriter) {
    Start();
    EXPECT_EQ(AlarmDbThread, nullptr);
    EXPECT_EQ(SetupNeighbours().DatabaseWriterState(), -1);
}

// One server is loaded from VideoServers.ini. Its Location is changed in memory, and destroying
// the window writes both VideoServers.ini and WaveForm.ini and releases AcmDialog.
TEST_F(LiftMainTest, VideoServersAndRecordingFormatAreLoadedAndSaved) {
    Write("VideoServers.ini", "[Server1]\r\nAlias=Двор\r\nIp=10.0.0.5\r\nPassword=p\r\n");
    Start();
    ASSERT_EQ(VideoServers.Count(), 1);
    EXPECT_EQ(VideoServers.Get(0)->Alias, "Двор");
    ASSERT_NE(AcmDialog, nullptr);
    VideoServers.Get(0)->Location = "Ворота";
    Window.reset();
    EXPECT_EQ(AcmDialog, nullptr);
    EXPECT_TRUE(FileExists(Folder.File("WaveForm.ini")));
    // A fresh list loaded from the file shows the changed Location, so the change was saved.
    VIDEOSERVERLIST back;
    back.Load(Folder.File("VideoServers.ini"));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Get(0)->Location, "Ворота");
    // VideoServers is global, so it is emptied to keep the next test clean.
    VideoServers.Clear();
}

// While the window runs, ShowTextFile opens a read-only view titled as asked, with each CRLF read
// as a single line break.
TEST_F(LiftMainTest, TextViewerShowsALogWhileTheWindowRuns) {
    Write("Kavlo.txt", "первая строка\r\nвторая строка\r\n");
    Start();
    ASSERT_NE(Window->WindowServices(), nullptr);
    TextViewerService().ShowTextFile(nullptr, "Журнал", Folder.File("Kavlo.txt"));
    TFormTextView* view = Window->WindowServices()->TextViewer.LastWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Loaded());
    EXPECT_TRUE(view->Text->isReadOnly());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Журнал"));
    EXPECT_EQ(view->Text->toPlainText(), QStringLiteral("первая строка\nвторая строка\n"));
    SaveArtifact(view->grab().toImage(), "text_viewer.png");
    view->close();
    QApplication::processEvents();
    // After the window is destroyed, ShowTextFile opens no new view, so LastWindow stays as it
    // was.
    Window.reset();
    // Removed with the window: the stand-in opens nothing.
    TQtTextViewer probe;
    const TFormTextView* before = probe.LastWindow();
    TextViewerService().ShowTextFile(nullptr, "Журнал", Folder.File("Kavlo.txt"));
    EXPECT_EQ(probe.LastWindow(), before);
}

// An unreadable path leaves the view unloaded with empty text.
TEST(TextViewer, MissingFileShowsAnEmptyText) {
    TFormTextView view(nullptr, "Нет", "/nonexistent/Kavlo.log");
    EXPECT_FALSE(view.Loaded());
    EXPECT_TRUE(view.Text->toPlainText().isEmpty());
}

} // namespace
