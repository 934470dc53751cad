// The settings command of the main window: the password prompt, the settings dialog, and the restart of
// exactly what the dialog changed.
#include "core/ini/fast_ini_file.h"
#include "journal/journal.h"
#include "mainwindow/dialogs/form_parol.h"
#include "mainwindow/main_setup_services.h"
#include "mainwindow/settings/form_setup.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The remote-client server and the database writer, counting what they are asked.
class CountingServices : public IRemoteServerService, public IAlarmDatabaseService {
public:
    // Start and Stop count their calls and set the flag that Running reports; the load and save
    // calls succeed without doing anything.
    bool Start() override {
        ++ServerStarts;
        Runs = true;
        return true;
    }
    void Stop() override {
        ++ServerStops;
        Runs = false;
    }
    bool Running() override { return Runs; }
    bool LoadDatabaseSettings() override { return true; }
    bool LoadStatVarAddresses() override { return true; }
    bool SaveStatVarAddresses() override { return true; }
    bool StartWriter(bool) override {
        ++WriterStarts;
        return true;
    }
    void StopWriter() override { ++WriterStops; }

    bool Runs = false;
    int ServerStarts = 0, ServerStops = 0, WriterStarts = 0, WriterStops = 0;
};

// Routes both the remote server and the alarm database in Services to the one CountingServices
// object, so each test can read how often each was started or stopped.
class SettingsCommandTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Services.RemoteServer = &Counting;
        Services.AlarmDatabase = &Counting;
    }

    // Starts the window; the dialogs are answered by the members below.
    void StartAnswering() {
        Start();
        // For the password prompt, RunModal types Typed into the edit field. If the prompt has
        // already closed itself with OK, it returns Accepted; otherwise it returns PromptAnswer.
        Window->RunModal = [this](QDialog& dialog) {
            if (auto* prompt = dynamic_cast<TFormParol*>(&dialog)) {
                ++Prompts;
                prompt->Edit->setText(QString::fromStdString(Typed));
                return prompt->result() == QDialog::Accepted ? int(QDialog::Accepted) : PromptAnswer;
            }
            // Any dialog other than the prompt or the settings dialog is answered Rejected.
            auto* setup = dynamic_cast<TFormSetup*>(&dialog);
            if (!setup)
                return int(QDialog::Rejected);
            ++Dialogs;
            // Every yes/no question is answered "no", and message boxes are swallowed.
            setup->AskYesNo = [](const QString&) { return false; };
            setup->ShowBox = [](const QString&, const QString&, bool) {};
            if (Edit)
                Edit(*setup);
            // With Ok false the dialog is rejected; otherwise ButtonOKClick runs, and its own
            // result is returned.
            if (!Ok) {
                setup->reject();
                return int(QDialog::Rejected);
            }
            setup->ButtonOKClick();
            return setup->result();
        };
        // The counters are reset after Start, so starts made during startup are not counted;
        // ServerStops is left as it is.
        Counting.ServerStarts = Counting.WriterStarts = Counting.WriterStops = 0;
    }

    CountingServices Counting;
    std::string Typed;
    int PromptAnswer = QDialog::Accepted;
    bool Ok = true;
    std::function<void(TFormSetup&)> Edit;
    int Prompts = 0, Dialogs = 0;
};

TEST_F(SettingsCommandTest, PasswordGuardsTheDialog) {
    struct Case {
        const char* Password;
        const char* Typed;
        int Answer;
        int Prompts;
        int Dialogs;
    } cases[] = {
        {"", "", QDialog::Accepted, 0, 1},       // no password: no prompt
        {"abc", "abd", QDialog::Accepted, 1, 0}, // OK with a wrong text
        {"abc", "ab", QDialog::Rejected, 1, 0},  // closed without OK
        {"abc", "abc", QDialog::Rejected, 1, 1}, // the right text closes the prompt with OK at once
        {"Abc", "abc", QDialog::Accepted, 1, 0}, // letter case counts
    };
    // Row four shows the rule: the correct "abc" closes the prompt with OK by itself, so the
    // dialog opens even though PromptAnswer is Rejected.
    StartAnswering();
    // Every settings dialog is cancelled here, so SettingsChanged must stay false in all five
    // rows.
    Ok = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Pass is the password the prompt checks against; an empty Pass skips the prompt.
        Pass = c.Password;
        Typed = c.Typed;
        PromptAnswer = c.Answer;
        Prompts = Dialogs = 0;
        Window->mParamsClick();
        EXPECT_EQ(Prompts, c.Prompts);
        EXPECT_EQ(Dialogs, c.Dialogs);
    }
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Window->SettingsChanged);
}

// OK with no edits still sets SettingsChanged, but restarts no polling, server or writer, leaves
// the map unmodified, and keeps the journal limit at LogMax.
TEST_F(SettingsCommandTest, OkWithoutChangesRestartsNothing) {
    StartAnswering();
    Window->mParamsClick();
    ASSERT_EQ(Dialogs, 1);
    EXPECT_TRUE(Window->SettingsChanged);
    EXPECT_FALSE(Window->MapModified);
    EXPECT_EQ(Polling.Restarts, 0);
    EXPECT_EQ(Counting.ServerStarts, 0);
    EXPECT_EQ(Counting.WriterStarts + Counting.WriterStops, 0);
    EXPECT_EQ(MainJournal.Limit.load(), LogMax.load());
}

// Cmv.ini holds one line; deleting all lines in the dialog restarts polling once and shows the CMV
// restart wait text.
TEST_F(SettingsCommandTest, ChangedLinesAreRebuiltAndNothingElse) {
    Folder.Write("Cmv.ini", "[CMV0]\r\nComPort=1\r\n");
    StartAnswering();
    Edit = [](TFormSetup& setup) { setup.DeleteAllLines(); };
    Window->mParamsClick();
    ASSERT_EQ(Dialogs, 1);
    EXPECT_EQ(Polling.Restarts, 1);
    EXPECT_EQ(Window->WindowServices()->Restarts.LastWaitText,
              QStringLiteral("Выполняется перезапуск ЦМВ..."));
    EXPECT_EQ(Counting.ServerStarts, 0);
    EXPECT_EQ(Counting.WriterStarts + Counting.WriterStops, 0);
    Ok = false;
    Window->mParamsClick();
    EXPECT_EQ(Polling.Restarts, 1); // Cancel restarts nothing
}

// Enabling Postgres and the control bound to "Enabled" starts the writer and the server once each,
// without restarting polling.
TEST_F(SettingsCommandTest, DatabaseAndServerFollowTheirSettings) {
    StartAnswering();
    Edit = [](TFormSetup& setup) {
        setup.CheckBoxEnablePostgres->setChecked(true);
        qobject_cast<QCheckBox*>(setup.BoundControl("Enabled"))->setChecked(true);
    };
    Window->mParamsClick();
    EXPECT_EQ(Counting.WriterStarts, 1);
    EXPECT_EQ(Counting.ServerStarts, 1);
    EXPECT_EQ(Polling.Restarts, 0);
    // The same settings again: the running server and the writer are left alone.
    Edit = {};
    Window->mParamsClick();
    EXPECT_EQ(Counting.WriterStarts, 1);
    EXPECT_EQ(Counting.ServerStarts, 1);
    EXPECT_EQ(Counting.ServerStops, 0);
}

// A new picture for the current page marks the map as modified; at (300,300) the grabbed window
// must show Page2Backdrop.
TEST_F(SettingsCommandTest, NewPagePictureReloadsTheBackgroundAndMarksTheMap) {
    StartAnswering();
    Edit = [](TFormSetup& setup) { setup.EditMapPicture->setText(QStringLiteral("Фон2.png")); };
    Window->mParamsClick();
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Window->GetCurrentMapPage()->PictureFile, "Фон2.png");
    SaveArtifact(Grab(), "settings_command_new_picture.png");
    EXPECT_EQ(Grab().pixelColor(300, 300), Page2Backdrop);
}

} // namespace
