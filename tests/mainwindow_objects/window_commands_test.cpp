// The main window's resize and "&Аудиозаписи...": the status panels share the width beside the lamps, the
// audio-archive program is started when it is there and the built-in window shown when it is not.
#include "core/ini/fast_ini_file.h"
#include "mainwindow/channel_lamps.h"
#include "mainwindow/objects/audio_records_service.h"
#include "mainwindow/objects/form_new_obj.h"
#include "mainwindow/objects/lift_main_audio_records.h"
#include "mainwindow/settings/setup_services.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {

// Records each owner it is shown with and shows nothing, so a test counts showings by the size of
// Owners and checks which widget owned each one.
class CountingRecordsWindow : public IAudioRecordsWindow {
public:
    void ShowModal(QWidget* owner) override { Owners.push_back(owner); }
    std::vector<QWidget*> Owners;
};

class WindowCommandsTest : public LiftMainTest {
protected:
    // Installed after the base set-up so every command the test triggers reaches Records.
    void SetUp() override {
        LiftMainTest::SetUp();
        SetAudioRecordsWindow(&Records);
    }
    // Cleared after the base tear-down so no later test finds this fixture's member still
    // installed.
    void TearDown() override {
        LiftMainTest::TearDown();
        SetAudioRecordsWindow(nullptr);
    }

    // The mode decides the case: 0755 makes the script runnable, 0644 leaves it a plain file; the
    // result of chmod is not checked.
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
    // The 120 case drives the width below the lamps plus 80, so max gives w = 0 and both shared
    // panels must be 0 wide.
    for (int width : {1000, 640, 120}) {
        // Cleared first, so each resize has to set it again on its own.
        Window->BackgroundNeedsReload = false;
        Window->resize(width, 600);
        // Lets the resize be handled before the widths are read.
        QApplication::processEvents();
        // For example, a window 1000 wide with lamps 200 wide gives w = 720, so 360 and 288 by
        // integer division, and the third panel keeps 80.
        const int w = std::max(0, Window->width() - Window->LampPanel()->width() - 80);
        EXPECT_EQ(panels[0]->width(), w * 5 / 10) << width;
        EXPECT_EQ(panels[1]->width(), w * 4 / 10) << width;
        EXPECT_EQ(panels[2]->width(), 80) << width;
        EXPECT_TRUE(Window->BackgroundNeedsReload) << width;
    }
    Window->resize(900, 700);
    SaveArtifact(Grab(), "main_window_status_panels.png");
}

TEST_F(WindowCommandsTest, MenuItemsOpenByRightsAndCreateAtTheCorner) {
    Start();
    QAction* add = Window->findChild<QAction*>("mAdd");
    QAction* saveAs = Window->findChild<QAction*>("mSaveAs");
    QAction* open = Window->findChild<QAction*>("mOpen");
    QAction* records = Window->findChild<QAction*>("mAudioRec");
    ASSERT_TRUE(add && saveAs && open && records);
    EXPECT_EQ(add->text(), "&Создать новый объект");
    EXPECT_EQ(saveAs->text(), "Сохранить карту &как ...");
    EXPECT_EQ(open->text(), "&Открыть карту ...");
    EXPECT_EQ(records->text(), "&Аудиозаписи...");
    QMenu* menu = nullptr;
    for (QMenu* m : Window->menuBar()->findChildren<QMenu*>())
        if (m->actions().contains(add))
            menu = m;
    ASSERT_TRUE(menu);
    struct Case {
        bool Add, EditPoint, Move;
    };
    // No rights, then each right alone: only Add opens the create item, and either EditPoint or
    // Move opens both file items.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, true}}) {
        MapAdd = c.Add;
        MapEditPoint = c.EditPoint;
        MapMove = c.Move;
        // The items are enabled or not when the menu is about to show, so the signal is sent after
        // each change of rights.
        emit menu->aboutToShow();
        EXPECT_EQ(add->isEnabled(), c.Add);
        EXPECT_EQ(saveAs->isEnabled(), c.EditPoint || c.Move);
        EXPECT_EQ(open->isEnabled(), c.EditPoint || c.Move);
    }

    // The main menu's item makes the object at (16, 32).
    MapAdd = true;
    emit menu->aboutToShow();
    // Picks row 8 of the third tab and presses create; dialog.result() hands back what the button
    // click set.
    Window->RunModal = [](QDialog& dialog) {
        auto* form = qobject_cast<TFormNewObj*>(&dialog);
        if (!form)
            return static_cast<int>(QDialog::Rejected);
        form->PageControl->setCurrentIndex(2);
        form->Lists[2]->setCurrentRow(8);
        form->ButtonCreate->click();
        return dialog.result();
    };
    const std::size_t before = PointList.Count();
    add->trigger();
    ASSERT_EQ(PointList.Count(), before + 1);
    const auto made = PointList.Snapshot().back();
    EXPECT_EQ(made->Left, 16);
    EXPECT_EQ(made->Top, 32);

    // No archive program is written here, so the built-in window is shown once.
    records->trigger();
    EXPECT_EQ(Records.Owners.size(), 1u);
}

TEST_F(WindowCommandsTest, BuiltInWindowWithoutTheArchiveProgram) {
    Start();
    // False means the built-in window was shown; its owner must be the main window.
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
    // The setting names the program; the test writes it into the folder and expects it to be found
    // there.
    MainSettingsFile->WriteString("Setup", AudioArchiveKey, "Архив записей");
    WriteProgram("Архив записей", "#!/bin/sh\necho started > started.txt\n", 0755);
    // True when the program was started, and then the built-in window stays unused.
    EXPECT_TRUE(mAudioRecClick(*Window));
    EXPECT_TRUE(Records.Owners.empty());
    // Not waited for: the program's mark turns up by itself.
    for (int n = 0; n < 1000 && !Folder.Exists("started.txt"); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Folder.Exists("started.txt"));
}

} // namespace
