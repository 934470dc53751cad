// The close question of the main window: refused without a question when every edit right is off and
// closing is disabled, the plain question, and the questions about unsaved maps with their save; on
// closing the window keeps its placement and [Setup] keys.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main_actions.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "ui/text_viewer.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <filesystem>

namespace {

class CloseQuestionTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Start();
        Window->AskYesNo = [this](const QString& title, const QString& text) {
            Asked.push_back((title + "? " + text).toStdString());
            return Yes;
        };
        Window->AskUnsavedMap = [this] {
            Asked.push_back("unsaved map?");
            return UnsavedAnswer;
        };
        Window->ShowInformation = [this](const QString& title, const QString& text) {
            Asked.push_back((title + ": " + text).toStdString());
        };
        Window->AskMapSetFile = [](const QString&, const std::string&, bool) {
            return std::string("Все.lms");
        };
    }

    bool Closed() const { return !Window->isVisible(); }

    std::vector<std::string> Asked;
    bool Yes = true;
    int UnsavedAnswer = QMessageBox::Discard;
};

TEST_F(CloseQuestionTest, EveryEditRightOffWithCloseDisabledRefusesWithoutAQuestion) {
    MapMove = false;
    MapEditPoint = false;
    MapPuskoNal = false;
    MapDisableClose = true;
    Window->MapModified = true;
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Asked.empty());
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(MainSettingsFile->SectionExists("Window"));
    // One right back: the question is asked again.
    MapPuskoNal = true;
    Window->MapModified = false;
    Yes = false;
    EXPECT_FALSE(Window->close());
    EXPECT_EQ(Asked, std::vector<std::string>{"Внимание? Действительно завершить программу?"});
}

TEST_F(CloseQuestionTest, ExitCommandIsOpenUnlessClosingIsDisabled) {
    auto* exit = Window->findChild<QAction*>("mExit");
    ASSERT_NE(exit, nullptr);
    for (const bool disabled : {true, false}) {
        MapDisableClose = disabled;
        Window->RunTime().Timers.Idle();
        EXPECT_EQ(exit->isEnabled(), !disabled);
    }
}

TEST_F(CloseQuestionTest, QuestionsDecideWhetherTheProgramEnds) {
    const std::string plain = "Внимание? Действительно завершить программу?";
    const std::string unsaved = "Подтверждение...? Изменения не сохранены...\nВыйти из программы?";
    struct Case {
        bool Modified;
        int Unsaved;
        bool Yes;
        std::vector<std::string> Asked;
        bool Closes;
    };
    const Case cases[] = {
        {false, 0, false, {plain}, false},
        {true, QMessageBox::Cancel, true, {"unsaved map?"}, false},
        {true, QMessageBox::Discard, false, {"unsaved map?", unsaved}, false},
        {true, QMessageBox::Discard, true, {"unsaved map?", unsaved}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Asked) + (c.Yes ? " yes" : " no"));
        Asked.clear();
        Window->show();
        Window->MapModified = c.Modified;
        UnsavedAnswer = c.Unsaved;
        Yes = c.Yes;
        EXPECT_EQ(Window->close(), c.Closes);
        EXPECT_EQ(Asked, c.Asked);
        EXPECT_EQ(Closed(), c.Closes);
    }
    // The map was not saved on the way.
    EXPECT_FALSE(Folder.Exists("Все.lms"));
}

TEST_F(CloseQuestionTest, SaveClosesOnlyWhenTheMapsWereSaved) {
    Window->MapModified = true;
    UnsavedAnswer = QMessageBox::Save;
    // The map is the single page its own file names: that page is saved and the window closes.
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Window->MapModified);
    EXPECT_FALSE(Folder.Exists("Все.lms"));

    // No map file known: the set's name is asked for, pages and set are written, and the window closes.
    Window->show();
    Window->MapModified = true;
    FileName = std::string();
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Folder.Exists("Все.lms"));
    EXPECT_FALSE(Window->MapModified);
    EXPECT_EQ(Asked, (std::vector<std::string>{"unsaved map?", "unsaved map?"}));
}

TEST_F(CloseQuestionTest, ClosingKeepsPlacementAndSetupKeys) {
    Window->setGeometry(30, 40, 820, 610);
    QApplication::processEvents();
    SaveArtifact(Grab(), "close_question.png");
    MainSettingsFile->WriteInteger("Setup", "ShapePenColor", 0x00FF00);
    MainSettingsFile->WriteString("Setup", "LocalNetInterface", "127.0.0.1");
    ASSERT_TRUE(Window->close());
    TFastIniFile& ini = *MainSettingsFile;
    EXPECT_EQ(ini.ReadInteger("Window", "Width", 0), Window->width());
    EXPECT_EQ(ini.ReadInteger("Window", "Height", 0), Window->height());
    EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), Window->x());
    EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), Window->y());
    EXPECT_EQ(ini.ReadInteger("Setup", "FontSize", 0), Window->font().pointSize());
    EXPECT_EQ(ini.ReadInteger("Setup", "ShapePenColor", 0), 0x00FF00);
    EXPECT_EQ(ini.ReadInteger("Setup", "ShapePenWidth", 0), 1);
    EXPECT_EQ(ini.ReadString("Setup", "LocalNetInterface", ""), "127.0.0.1");
    // The settings table went in with them.
    EXPECT_TRUE(ini.SectionExists("Setup"));
    Window->FormDestroy();
    const std::string written = Cp1251ToUtf8(Folder.Read("Lift.ini"));
    EXPECT_NE(written.find("ShapePenWidth=1"), std::string::npos);
}

// A window that stands on its own (a log opened from the settings dialog) does not keep the program
// running, hidden, once the main window has closed.
TEST_F(CloseQuestionTest, ClosingEndsTheProgramWithAStandAloneWindowOpen) {
    Folder.Write("Cmv.log", "Луч: 1\r\n");
    TQtTextViewer viewer;
    viewer.ShowTextFile(Window.get(), "Cmv.log", Folder.File("Cmv.log"));
    const QPointer<TFormTextView> log = viewer.LastWindow();
    ASSERT_TRUE(log && log->isVisible());
    bool closed = false;
    bool logStillOpen = false;
    QTimer::singleShot(0, Window.get(), [&] {
        closed = Window->close();
        logStillOpen = log && log->isVisible();
        // Ends the loop in any case.
        if (log)
            log->close();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(logStillOpen);
}

} // namespace
