// The settings dialog's list pages offscreen: the lines against a real "Cmv.ini", the schedules, the SMS
// subscribers and the announcement recording.
#include "list_page_fakes.h"
#include "setup_dialog_fixture.h"

#include "audio/wave_recorder.h"
#include "core/settings/settings.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "mainwindow/settings/setup_lists.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "remote/abonents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <cstdlib>

namespace {

// Writes a PNG only when KAVLO_TEST_ARTIFACTS is set and non-empty.
void SaveScreenshot(QWidget& window, const QString& name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Builds a local line, with Remote 0, the given COM port index and the given ray list.
CMVINFO Line(const std::string& rays, int comPort) {
    CMVINFO line;
    line.Remote = 0;
    line.ComPort = comPort;
    line.LuchNumbers = rays;
    return line;
}

// Reads the ray lists back from Cmv.ini in file order.
std::vector<std::string> Rays() {
    std::vector<std::string> rays;
    for (const CMVINFO& line : CmvInfoLoadAll())
        rays.push_back(line.LuchNumbers);
    return rays;
}

class ListPagesTest : public SetupDialogTest {
protected:
    // MaxRay is saved, set to 4 and restored in TearDown; Abonents is cleared at both ends, so no
    // test sees another test's subscribers.
    void SetUp() override {
        SetupDialogTest::SetUp();
        SavedMaxRay = MaxRay.load();
        MaxRay = 4;
        Abonents.fill(ABONENT());
    }
    void TearDown() override {
        MaxRay = SavedMaxRay;
        Abonents.fill(ABONENT());
        // The test clock is reset because the lighting test sets it.
        ResetTestClock();
        SetupDialogTest::TearDown();
    }
    // Line n is saved at index n with COM port index n, and port index 0 is listed as COM1.
    void WriteLines(std::initializer_list<const char*> rays) {
        int n = 0;
        for (const char* r : rays) {
            ASSERT_TRUE(CmvInfoSave(Line(r, n), n));
            ++n;
        }
    }
    // inputs is copied into the mutable lambda and answered front first; once it runs out, each
    // query returns nullopt. Queries are logged as caption|prompt|text and errors as caption|text.
    std::unique_ptr<TFormSetup> OpenWithAnswers(std::vector<std::string> inputs) {
        auto dialog = Open();
        dialog->InputQuery = [this, inputs](const QString& caption, const QString& prompt,
                                            const QString& text) mutable -> std::optional<QString> {
            Queries.push_back(caption.toStdString() + "|" + prompt.toStdString() + "|" + text.toStdString());
            if (inputs.empty())
                return std::nullopt;
            const QString answer = QString::fromStdString(inputs.front());
            inputs.erase(inputs.begin());
            return answer;
        };
        dialog->ShowError = [this](const QString& caption, const QString& text) {
            Errors.push_back(caption.toStdString() + "|" + text.toStdString());
        };
        return dialog;
    }

    FakeSetupEditors Editors;
    std::int32_t SavedMaxRay = 0;
    std::vector<std::string> Queries, Errors;
};

} // namespace

TEST_F(ListPagesTest, AddingLinesProposesTheNextRayAndWritesCmvIni) {
    WriteLines({"1,2", "3", "4"});
    auto dialog = OpenWithAnswers({});
    ASSERT_EQ(dialog->ListCmv->count(), 3);
    EXPECT_EQ(dialog->ListCmv->item(0)->text().toStdString(), "ЦМВ-Л-4 (COM1)");

    // The answers for the three clicks are cancel, then 12 13, then cancel, so the second click
    // proposes 5 again.
    Editors.Answers = {"", "12 13", ""};
    dialog->AddLineClick(); // cancelled: the proposal is taken back
    dialog->AddLineClick();
    dialog->AddLineClick();
    ASSERT_EQ(Editors.Proposed.size(), 3u);
    EXPECT_EQ(Editors.Proposed[0].LuchNumbers, "5");
    EXPECT_EQ(Editors.Proposed[0].Name, "127.0.0.1");
    EXPECT_EQ(Editors.Proposed[0].Remote, 2);
    EXPECT_EQ(Editors.Proposed[0].Port, 0);
    EXPECT_EQ(Editors.Proposed[1].LuchNumbers, "5");
    // Once 12 13 is stored, the next proposal is 13 and NextRay is expected to be 12.
    EXPECT_EQ(Editors.Proposed[2].LuchNumbers, "13");
    EXPECT_EQ(dialog->NextRay, 12);
    EXPECT_EQ(Rays(), (std::vector<std::string>{"1,2", "3", "4", "12 13"}));
    EXPECT_EQ(dialog->ListCmv->count(), 4);
    // A line with Remote 2 is listed by host and port rather than by COM port.
    EXPECT_EQ(dialog->ListCmv->item(3)->text().toStdString(), "ZUL73GW:127.0.0.1 (порт 0)");
    EXPECT_TRUE(dialog->LinesChanged);
}

TEST_F(ListPagesTest, ChangingAndDeletingRenumberTheFileAtOnce) {
    WriteLines({"1", "2", "3"});
    auto dialog = OpenWithAnswers({});
    dialog->show();
    dialog->PageControl()->setCurrentIndex(1);
    SaveScreenshot(*dialog, "form_setup_lines");

    dialog->ChangeLineClick(); // nothing selected
    EXPECT_TRUE(Editors.Proposed.empty());
    dialog->ListCmv->setCurrentRow(2);
    Editors.Answers = {"7"};
    // The editor is offered the stored rays 3, and its answer 7 is written at once.
    dialog->ChangeLineClick();
    ASSERT_EQ(Editors.Proposed.size(), 1u);
    EXPECT_EQ(Editors.Proposed[0].LuchNumbers, "3");
    EXPECT_EQ(Rays(), (std::vector<std::string>{"1", "2", "7"}));

    dialog->ListCmv->setCurrentRow(1);
    // Deleting the middle line rewrites Cmv.ini with the rest renumbered and leaves no Cmv.tmp
    // behind; the former third line, with port index 2, now shows as COM3 in row 1.
    dialog->DeleteLineClick();
    EXPECT_EQ(Rays(), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(CmvInfoCount(), 2);
    EXPECT_FALSE(Folder.Exists("Cmv.tmp"));
    ASSERT_EQ(dialog->ListCmv->count(), 2);
    EXPECT_EQ(dialog->ListCmv->item(1)->text().toStdString(), "ЦМВ-Л-4 (COM3)");

    // Cancel discards the flag, not the file.
    EXPECT_TRUE(dialog->LinesChanged);
    dialog->reject();
    EXPECT_FALSE(dialog->Result().Accepted);
    EXPECT_EQ(Rays(), (std::vector<std::string>{"1", "7"}));
}

TEST_F(ListPagesTest, DeletingEveryLineRemovesTheFileEvenAfterCancel) {
    WriteLines({"1", "2"});
    auto dialog = OpenWithAnswers({});
    // The shown list is cleared first; DeleteAllLines still removes the file and returns true, and
    // rejecting does not bring the file back.
    dialog->ListCmv->clear();
    EXPECT_TRUE(dialog->DeleteAllLines());
    dialog->reject();
    EXPECT_FALSE(Folder.Exists("Cmv.ini"));
    // A later dialog starts with an empty list.
    auto next = OpenWithAnswers({});
    EXPECT_EQ(next->ListCmv->count(), 0);
}

TEST_F(ListPagesTest, DeletingEveryLineThatFailsKeepsTheLinesShown) {
    WriteLines({"1", "2"});
    // An immutable "Cmv.ini" cannot be removed, not even by root.
    const std::string file = Folder.File("Cmv.ini");
    // The test is skipped where chattr is missing or cannot set the flag.
    if (std::system(("chattr +i '" + file + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no immutable files here";
    // Clears the immutable flag when the scope ends, including when an assertion returns early.
    struct Unlock {
        std::string File;
        ~Unlock() { std::system(("chattr -i '" + File + "'").c_str()); }
    } unlock{file};
    auto dialog = OpenWithAnswers({});
    auto* popup = dialog->findChild<QMenu*>("PopupCmv");
    ASSERT_NE(popup, nullptr);
    // The popup's first action deletes all lines; here it fails, so the file stays and both lines
    // stay listed.
    popup->actions().front()->trigger();
    EXPECT_TRUE(Folder.Exists("Cmv.ini"));
    ASSERT_EQ(dialog->ListCmv->count(), 2);
    EXPECT_EQ(dialog->ListCmv->item(1)->text().toStdString(), "ЦМВ-Л-4 (COM2)");
}

TEST_F(ListPagesTest, TimeoutTakesOnlyNumbersFrom30To2000AtOnce) {
    const int saved = CmvTimeOut.load();
    struct Case {
        const char* Typed;
        int After;
    };
    // The cases run in order from 1500, and each takes effect despite the reject. 25 is below the
    // range, abc and 12x are not numbers and 2001 is above the range, so each keeps the previous
    // value; 30 and " 2000 " are taken.
    const Case cases[] = {{"25", 1500}, {"30", 30},       {"abc", 30},
                          {"2001", 30}, {" 2000 ", 2000}, {"12x", 2000}};
    CmvTimeOut = 1500;
    for (const Case& c : cases) {
        auto dialog = OpenWithAnswers({c.Typed});
        dialog->LineTimeoutClick();
        dialog->reject();
        EXPECT_EQ(CmvTimeOut.load(), c.After) << c.Typed;
    }
    ASSERT_FALSE(Queries.empty());
    // The prompt offers the current value, 1500.
    EXPECT_EQ(Queries.front(), "Таймаут обмена с ЦМВ|Задайте величину таймаута 30-2000 млсек|1500");
    CmvTimeOut = saved;
}

TEST_F(ListPagesTest, TestControlGridShowsLoadsAndStoresTimes) {
    // Grid row r + 1 shows AutoTestTimes[r], and row 0 holds the title.
    AutoTestTimes = {};
    AutoTestTimes[0] = {25, 10}; // out of range: shown empty, loaded as 0:00
    AutoTestTimes[1] = {7, 59};
    auto dialog = OpenWithAnswers({});
    QTableWidget* grid = dialog->TestGrid;
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "Время тест контроля");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "");
    EXPECT_EQ(grid->item(2, 1)->text().toStdString(), "07:59");
    // The editors stay disabled until a schedule row is clicked.
    EXPECT_FALSE(dialog->TestHour->isEnabled());

    grid->setCurrentCell(1, 1);
    dialog->TestGridClick(1);
    EXPECT_TRUE(dialog->TestHour->isEnabled());
    EXPECT_EQ(dialog->TestHour->value(), 0);
    EXPECT_EQ(dialog->TestMinute->value(), 0);
    dialog->TestHour->setValue(6);
    dialog->TestMinute->setValue(15);
    // Spin box changes are written to the grid cell at once.
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "06:15");

    grid->setCurrentCell(2, 1);
    dialog->TestGridClick(2);
    EXPECT_EQ(dialog->TestHour->value(), 7);
    dialog->findChild<QPushButton*>("ButtonDeleteTest")->click();
    EXPECT_EQ(grid->item(2, 1)->text().toStdString(), "");
    // Deleting clears only the grid; the schedule changes on OK, where the deleted entry becomes
    // 0:00.
    EXPECT_EQ(AutoTestTimes[1].Hour, 7); // until OK

    dialog->ButtonOKClick();
    EXPECT_EQ(AutoTestTimes[0].Hour, 6);
    EXPECT_EQ(AutoTestTimes[0].Min, 15);
    EXPECT_EQ(AutoTestTimes[1].Hour, 0);
    EXPECT_EQ(AutoTestTimes[1].Min, 0);
}

TEST_F(ListPagesTest, LightingGridOpensOnTheCurrentMonthAndTakesTheDefaults) {
    // The clock is set to 15 July at noon, month index 6, which is grid row 7 after the title row.
    SetTestClock(EncodeDateTime(2024, 7, 15, 12));
    LightingSchedule.fill({});
    // The first two values appear as the 23:05 on-time and the last two as the 04:45 off-time, and
    // all four fill LightEdits 0 to 3.
    LightingSchedule[6] = {23, 5, 4, 45};
    auto dialog = OpenWithAnswers({});
    QTableWidget* grid = dialog->LightGrid;
    EXPECT_EQ(grid->currentRow(), 7);
    EXPECT_EQ(dialog->LightEdits[0]->value(), 23);
    EXPECT_EQ(dialog->LightEdits[1]->value(), 5);
    EXPECT_EQ(dialog->LightEdits[2]->value(), 4);
    EXPECT_EQ(dialog->LightEdits[3]->value(), 45);
    EXPECT_EQ(dialog->LightMonthLabels[0]->text().toStdString(), "Июль");
    EXPECT_EQ(grid->item(7, 0)->text().toStdString(), "Июль");
    EXPECT_EQ(grid->item(7, 1)->text().toStdString(), "23:05");
    EXPECT_EQ(grid->item(7, 2)->text().toStdString(), "04:45");

    dialog->LightEdits[1]->setValue(30);
    EXPECT_EQ(grid->item(7, 1)->text().toStdString(), "23:30");
    // The default button fills every month; July becomes 21:40 to 05:30, and the edits follow.
    dialog->findChild<QToolButton*>("ButtonDefaultLighting")->click();
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "16:00");
    EXPECT_EQ(grid->item(7, 1)->text().toStdString(), "21:40");
    EXPECT_EQ(grid->item(7, 2)->text().toStdString(), "05:30");
    EXPECT_EQ(dialog->LightEdits[0]->value(), 21);
    dialog->reject();
    EXPECT_EQ(LightingSchedule[6].HourOn, 23); // Cancel keeps the schedule
    EXPECT_EQ(LightingSchedule[6].MinOn, 5);

    auto again = OpenWithAnswers({});
    // The defaults are applied and OK stores them for all twelve months.
    again->SetDefaultLightingTimes();
    again->ButtonOKClick();
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(LightingSchedule[m].HourOn, DefaultLightingTimes()[m].HourOn) << m;
        EXPECT_EQ(LightingSchedule[m].MinOff, DefaultLightingTimes()[m].MinOff) << m;
    }
}

TEST_F(ListPagesTest, SubscribersChangeAtOnceAndUnnamedRowsCannotBeTicked) {
    // Slot 0 is named and enabled; slot 1 has only a phone number.
    Abonents[0].SetName("Иванов");
    Abonents[0].SetPhone("+79001234567");
    Abonents[0].Send = AbonentSendEnabled | AbonentSendLiftFault;
    Abonents[1].SetPhone("123");
    Abonents[1].Send = AbonentSendEnabled;
    auto dialog = OpenWithAnswers({});
    QListWidget* list = dialog->ListAbonents;
    ASSERT_EQ(list->count(), 32);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Иванов  (+79001234567)");
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->text().toStdString(), "");
    EXPECT_EQ(Abonents[1].Send & AbonentSendEnabled, 0); // a slot without a name loses the flag

    // Ticking an unnamed row is undone, and unticking row 0 clears only its enabled bit, which is
    // saved at once.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Abonents[0].Send, AbonentSendLiftFault);

    list->setCurrentRow(0);
    EXPECT_EQ(dialog->GroupMessage->title().toStdString(), "Сообщение абоненту Иванов");
    Editors.SubscriberName = "Петров";
    Editors.SubscriberPhone = "555";
    // Change and delete write to Abonents immediately and refresh both the row text and the group
    // title.
    dialog->ChangeSubscriberClick();
    EXPECT_EQ(Abonents[0].GetName(), "Петров");
    EXPECT_EQ(list->item(0)->text().toStdString(), "Петров  (555)");
    dialog->DeleteSubscriberClick();
    EXPECT_EQ(Abonents[0].GetName(), "");
    EXPECT_EQ(Abonents[0].GetPhone(), "");
    EXPECT_EQ(list->item(0)->text().toStdString(), "");
    EXPECT_EQ(dialog->GroupMessage->title().toStdString(), "Сообщение");
    dialog->reject();
    EXPECT_EQ(Abonents[0].GetPhone(), ""); // kept after Cancel
}

TEST_F(ListPagesTest, ObjectListFileHoldsTheRequestExamples) {
    auto dialog = OpenWithAnswers({});
    dialog->ObjectListClick();
    // ObjList.txt is in CP1251 and is converted before its text is searched.
    const std::string text = Cp1251ToUtf8(Folder.Read("ObjList.txt"));
    EXPECT_EQ(text.rfind("SMS запросы:\r\nL    - количество неисправных Лифтов\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("S021 - Cостояние объекта 21 на карте\r\n"), std::string::npos);
    EXPECT_NE(text.find("P025  - остановить лифт (объект 25 на карте)\r\n\r\nСписок объектов карты\r\n"),
              std::string::npos);
}

TEST_F(ListPagesTest, FailedRecordingKeepsTheOldAnnouncement) {
    Folder.Write("Wave/old.wav", "old recording");
    // Every Open on this backend fails with MMSYSERR_NODRIVER.
    NoWaveBackend backend;
    CWAVEIN recorder(&backend);
    auto dialog = OpenWithAnswers({"Wave/old.wav"});
    dialog->Recorder = &recorder;
    // The record button asks for a file name, tries one open and reports one error. It leaves
    // old.wav untouched and re-enables itself, and the mixer gets RecVolume and then 0.
    dialog->ButtonRecordStart->click();
    EXPECT_EQ(backend.Opens, 1);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].rfind("Не удается запустить запись ...|", 0), 0u) << Errors[0];
    EXPECT_EQ(Folder.Read("Wave/old.wav"), "old recording");
    EXPECT_FALSE(recorder.IsRecording);
    EXPECT_TRUE(dialog->ButtonRecordStart->isEnabled());
    EXPECT_EQ(Editors.MixerValues, (std::vector<int>{RecVolume.load(), 0}));
    ASSERT_EQ(Queries.size(), 1u);
    EXPECT_EQ(Queries[0], "Имя файла|Введите имя звукового файла|");

    // An empty name starts nothing.
    auto other = OpenWithAnswers({""});
    other->Recorder = &recorder;
    other->StartRecording();
    EXPECT_EQ(backend.Opens, 1);
}
