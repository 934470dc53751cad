// The common small dialogs driven offscreen: input query, password prompt, message box, port and loop
// pickers, version history, clock alarm, exit warning and the in-place editor.
#include "core/settings/settings.h"
#include "mainwindow/dialogs/form_parol.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"
#include "ui/dialogs/form_about.h"
#include "ui/dialogs/form_clock_alarm.h"
#include "ui/dialogs/form_edit_text.h"
#include "ui/dialogs/form_exit.h"
#include "ui/dialogs/form_input_text.h"
#include "ui/dialogs/form_mess.h"
#include "ui/dialogs/form_msg.h"
#include "ui/dialogs/form_sel_dir.h"
#include "ui/dialogs/form_sel_port.h"
#include "ui/dialogs/form_sh_num.h"
#include "ui/dialogs/form_ver_info.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sends only a key press, with no release, and sendEvent delivers it at once, so its effect is
// visible on return.
void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Types the text key by key as the keyboard would.
void Type(QWidget* target, const QString& text) {
    // Each character goes as its own key press with key code 0, so the widget receives text rather
    // than a key code.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
    }
}

// The callback stands in for running the dialog modally: it gets the built form, acts on it and
// returns the result code it saw. The string passed by reference must change only when OK closed
// the dialog.
TEST(SmallDialogs, InputTextQueryCopiesBackOnlyAfterOk) {
    struct Case {
        const char* Name;
        std::function<void(TFormInputText&)> Act;
        bool Result;
        const char* Text;
    } cases[] = {
        {"ОК", [](TFormInputText& f) { f.findChildren<QPushButton*>()[0]->click(); }, true, "новый"},
        {"Отмена", [](TFormInputText& f) { f.findChildren<QPushButton*>()[1]->click(); }, false, "старый"},
        {"Escape", [](TFormInputText& f) { Key(&f, Qt::Key_Escape); }, false, "старый"},
    };
    for (const auto& c : cases) {
        std::string text = "старый";
        const bool result = InputTextQuery(nullptr, "Имя", "Введите имя:", text, [&](TFormInputText& form) {
            EXPECT_EQ(form.windowTitle(), "Имя");
            EXPECT_EQ(form.Edit->text(), "старый");
            form.Edit->setText("новый");
            SaveScreenshot(form, "form_input_text");
            int r = -1;
            // finished carries the code the dialog closed with; r stays -1 if the action did not
            // close the form.
            QObject::connect(&form, &QDialog::finished, [&](int value) { r = value; });
            c.Act(form);
            return r;
        });
        EXPECT_EQ(result, c.Result) << c.Name;
        EXPECT_EQ(text, c.Text) << c.Name;
    }
}

// Pass is the settings password, put back by the snapshot when the test ends. The dialog must
// accept by itself once the typed text equals the password exactly, case included; a wrong, longer
// or shorter text must not be granted, even after OK.
TEST(SmallDialogs, PasswordPromptClosesOnTheExactText) {
    SettingsSnapshot settings;
    Pass = "aB3";
    struct Case {
        const char* Typed;
        bool Ok; // OK pressed after typing
        bool Granted;
    } cases[] = {{"aB3", false, true},
                 {"aB4", true, false},
                 {"ab3", true, false},
                 {"xaB3", true, false},
                 {"aB", true, false}};
    for (const auto& c : cases) {
        bool closedByText = false;
        const bool granted = CheckSettingsPassword(nullptr, [&](TFormParol& form) {
            Type(form.Edit, c.Typed);
            // Read right after typing: if the last key completed the password, the dialog is
            // already accepted before any button is pressed.
            closedByText = form.result() == QDialog::Accepted;
            if (c.Ok && !closedByText)
                form.findChild<QPushButton*>()->click();
            return form.result();
        });
        EXPECT_EQ(granted, c.Granted) << c.Typed;
        EXPECT_EQ(closedByText, c.Granted) << c.Typed;
    }
}

TEST(SmallDialogs, MessageFormColoursAndCopies) {
    // A multi-line error text shown in dark red and copied through the copy action; Escape must
    // close it as accepted, not rejected.
    ShowMessageForm(nullptr, "Ошибка базы\nданных", "База", [](TFormMsg& form) {
        EXPECT_EQ(form.windowTitle(), "База");
        EXPECT_EQ(form.Text->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        form.CopyClick();
        SaveScreenshot(form, "form_msg");
        Key(&form, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        return form.result();
    });
    EXPECT_EQ(QApplication::clipboard()->text(), "Ошибка базы\nданных");
    // An empty title falls back to the default caption, and an information text is not drawn in
    // the error colour.
    ShowInfoForm(nullptr, "Проверка прошла", "", [](TFormMsg& form) {
        EXPECT_EQ(form.windowTitle(), "Сообщение");
        EXPECT_NE(form.Text->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        return 1;
    });
}

TEST(SmallDialogs, PortPickerIndexAndGatewayLines) {
    TempFolder folder;
    // One line per port, COM1 to COM256; the list fills ports from the first, and both a 0 entry
    // and every port past the list show a dash.
    const QStringList lines = GatewayPortLines({4001, 0});
    ASSERT_EQ(lines.size(), 256);
    EXPECT_EQ(lines[0], "COM1:     4001");
    EXPECT_EQ(lines[1], "COM2:     -");
    EXPECT_EQ(lines[255], "COM256:     -");

    TFormSelPort form(nullptr);
    form.List->addItems(lines);
    // OK with no row selected still accepts, but reports index -1.
    form.findChild<QPushButton*>()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SelectedIndex, -1);
    form.List->setCurrentRow(2);
    form.findChild<QPushButton*>()->click();
    EXPECT_EQ(form.SelectedIndex, 2);
    SaveScreenshot(form, "form_sel_port");
}

TEST(SmallDialogs, LoopPickerLimitsTheNumber) {
    TFormShNum form(nullptr);
    // With 3 loops the range is 1 to 3, as the group title shows, and values outside it are
    // clamped to the nearest bound.
    form.SetLoops(3, 2);
    EXPECT_EQ(form.Group->title(), "Шлейф (1..3)");
    form.UpDown->setValue(7);
    EXPECT_EQ(form.UpDown->value(), 3);
    form.UpDown->setValue(0);
    EXPECT_EQ(form.UpDown->value(), 1);
    QLineEdit* edit = form.UpDown->findChild<QLineEdit*>();
    edit->selectAll();
    // With the old text selected, the letter is rejected and only the digit is kept, giving 2.
    Type(edit, "x2");
    EXPECT_EQ(form.UpDown->value(), 2);
    SaveScreenshot(form, "form_sh_num");
}

// The history file lives in the program folder, here the TempFolder. F2 saves the memo, and the
// first save makes no backup. A later save moves the previous contents into Readme.~tx, replacing
// an older backup, and writes lines ending in CRLF.
TEST(SmallDialogs, VersionHistorySavesWithABackup) {
    TempFolder folder;
    {
        TFormVerInfo empty(nullptr);
        EXPECT_TRUE(empty.Memo->toPlainText().isEmpty());
        empty.Memo->setPlainText("Версия 7.14");
        Key(empty.Memo, Qt::Key_F2);
        EXPECT_EQ(folder.Read("Readme.txt"), "\xC2\xE5\xF0\xF1\xE8\xFF 7.14");
        EXPECT_FALSE(folder.Exists("Readme.~tx"));
    }
    folder.Write("Readme.~tx", "very old");
    TFormVerInfo form(nullptr);
    EXPECT_EQ(form.Memo->toPlainText(), "Версия 7.14");
    form.Memo->setPlainText("a\nb");
    EXPECT_TRUE(form.SaveMemo());
    EXPECT_EQ(folder.Read("Readme.~tx"), "\xC2\xE5\xF0\xF1\xE8\xFF 7.14");
    EXPECT_EQ(folder.Read("Readme.txt"), "a\r\nb");
    SaveScreenshot(form, "form_ver_info");
}

TEST(SmallDialogs, ClockAlarmClosesItselfAfterIdleSeconds) {
    TFormClockAlarm form(nullptr);
    form.SetAlarm({7, 30, true, true, false});
    // Thirty ticks without input bring the form to the edge of closing.
    for (int i = 0; i < 30; ++i)
        form.Timer1Timer();
    // Changing the minutes counts as activity, so another thirty ticks leave the form open and
    // only the next one closes it as accepted.
    form.Minutes->setValue(31); // a click resets the count
    for (int i = 0; i < 30; ++i)
        form.Timer1Timer();
    EXPECT_EQ(form.result(), 0);
    form.Timer1Timer();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TClockAlarm alarm = form.Alarm();
    EXPECT_EQ(alarm.Hour, 7);
    EXPECT_EQ(alarm.Minute, 31);
    EXPECT_TRUE(alarm.On);
    EXPECT_TRUE(alarm.EveryDay);
    EXPECT_FALSE(alarm.ShowSeconds);
    SaveScreenshot(form, "form_clock_alarm");
}

TEST(SmallDialogs, ExitWarningResultsAndEditorKeys) {
    struct Case {
        int Button;
        int Result;
    } cases[] = {{0, TFormExit::ResultYes}, {1, QDialog::Rejected}, {2, QDialog::Accepted}};
    for (const auto& c : cases) {
        TFormExit form(nullptr);
        QPushButton* buttons[] = {form.Save, form.Cancel, form.DontSave};
        buttons[c.Button]->click();
        EXPECT_EQ(form.result(), c.Result) << c.Button;
        SaveScreenshot(form, "form_exit");
    }
    TFormEditText editor(nullptr);
    editor.Edit->setText("Подъезд 1");
    // Return in the one-line editor accepts it, and Escape rejects it.
    Key(editor.Edit, Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    TFormEditText cancelled(nullptr);
    Key(cancelled.Edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(SmallDialogs, AboutNoticeAndFolderPickerShowTheirTexts) {
    TFormAbout about(nullptr);
    EXPECT_EQ(about.windowTitle(), "О программе");
    // The two spaces between the word and the number are part of the expected caption.
    EXPECT_EQ(about.Version->text(), "Версия  7.14");
    // The build date only has to differ from the placeholder.
    EXPECT_NE(about.BuildDate->text(), "---");
    SaveScreenshot(about, "form_about");

    TFormMess notice(nullptr, "Ждите! Анализ журнала...");
    notice.ShowNow();
    // The notice must already be visible when ShowNow returns.
    EXPECT_TRUE(notice.isVisible());
    SaveScreenshot(notice, "form_mess");

    TempFolder folder;
    TFormSelDir picker(nullptr);
    picker.Path->setText(QString::fromStdString(folder.Path()));
    // Setting the path text moves the folder tree's current item to that folder; comparing as QDir
    // ignores the trailing slash of Path().
    EXPECT_EQ(QDir(picker.Folders->currentIndex().data(QFileSystemModel::FilePathRole).toString()),
              QDir(QString::fromStdString(folder.Path())));
    picker.Path->setText("/no/such/folder");
    SaveScreenshot(picker, "form_sel_dir");
}

} // namespace
