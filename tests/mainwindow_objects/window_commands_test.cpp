// The main window's resize and "&Аудиозаписи...": the status panels share the width beside the lamps, the
// audio-archive program is started when it is there and the built-in window shown when it is not.
#include "core/ini/fast_ini_file.h"
#include "mainwindow/channel_lamps.h"
#include "mainwindow/objects/audio_records_service.h"
#include "mainwindow/objects/lift_main_audio_records.h"
#include "mainwindow/settings/setup_services.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QLabel>
#include <QStatusBar>

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {

class CountingRecordsWindow : public IAudioRecordsWindow {
public:
    void ShowModal(QWidget* owner) override { Owners.push_back(owner); }
    std::vector<QWidget*> Owners;
};

class WindowCommandsTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        SetAudioRecordsWindow(&Records);
    }
    void TearDown() override {
        LiftMainTest::TearDown();
        SetAudioRecordsWindow(nullptr);
    }

    void WriteProgram(const char* name, const std::string& script, unsigned mode) {
        Folder.Write(name, script);
        ::chmod(Folder.File(name).c_str(), mode);
    }

    CountingRecordsWindow Records;
};

TEST_F(WindowCommandsTest, StatusPanelsShareTheWidthBesideTheLamps) {
    Start();
    const auto panels = Window->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(panels.size(), 3);
    for (int width : {1000, 640, 120}) {
        Window->BackgroundNeedsReload = false;
        Window->resize(width, 600);
        QApplication::processEvents();
        const int w = std::max(0, Window->width() - Window->LampPanel()->width() - 80);
        EXPECT_EQ(panels[0]->width(), w * 5 / 10) << width;
        EXPECT_EQ(panels[1]->width(), w * 4 / 10) << width;
        EXPECT_EQ(panels[2]->width(), 80) << width;
        EXPECT_TRUE(Window->BackgroundNeedsReload) << width;
    }
    Window->resize(900, 700);
    SaveArtifact(Grab(), "main_window_status_panels.png");
}

TEST_F(WindowCommandsTest, BuiltInWindowWithoutTheArchiveProgram) {
    Start();
    EXPECT_FALSE(mAudioRecClick(*Window));
    ASSERT_EQ(Records.Owners.size(), 1u);
    EXPECT_EQ(Records.Owners[0], Window.get());

    // A file that is not a program falls back to the window too.
    WriteProgram(DefaultAudioArchive, "not a program", 0644);
    EXPECT_FALSE(mAudioRecClick(*Window));
    EXPECT_EQ(Records.Owners.size(), 2u);

    // The settings dialog's button runs the same command.
    SetupNeighbours().ShowAudioRecords();
    EXPECT_EQ(Records.Owners.size(), 3u);
}

TEST_F(WindowCommandsTest, ArchiveProgramInTheProgramFolderIsStarted) {
    Start();
    MainSettingsFile->WriteString("Setup", AudioArchiveKey, "Архив записей");
    WriteProgram("Архив записей", "#!/bin/sh\necho started > started.txt\n", 0755);
    EXPECT_TRUE(mAudioRecClick(*Window));
    EXPECT_TRUE(Records.Owners.empty());
    // Not waited for: the program's mark turns up by itself.
    for (int n = 0; n < 1000 && !Folder.Exists("started.txt"); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Folder.Exists("started.txt"));
}

} // namespace
