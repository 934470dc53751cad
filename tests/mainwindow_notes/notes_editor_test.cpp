// The notes editor offscreen: "Problems.txt" made, saved only when modified, find from the caret, plain
// files from elsewhere, and the editor's settings.
#include "mainwindow/notes/form_rtf_editor.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Writes a PNG of the window only when KAVLO_TEST_ARTIFACTS names a folder; if it is unset or
// empty, no file is written.
void SaveScreenshot(QWidget& window, const QString& name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Moves the caret to the end before inserting, so the text is appended wherever the caret was, as
// a user typing at the end would do.
void TypeAtEnd(QTextEdit* edit, const QString& text) {
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    edit->setTextCursor(cursor);
    edit->insertPlainText(text);
}

class NotesEditorTest : public ::testing::Test {
protected:
    void SetUp() override { OpenMainSettingsFile(); }
    void TearDown() override { CloseMainSettingsFile(); }

    // Editor is passed so that an open window is reused; the tests below expect the same pointer
    // back while that window lives.
    TFormRtfEditor* OpenNotes() {
        TFormRtfEditor* editor = OpenProblemsNotes(nullptr, Editor);
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    // Deleting at once nulls the QPointer, so the next OpenNotes builds a fresh window that must
    // read the file from disk.
    void Close() {
        ASSERT_TRUE(Editor);
        Editor->close();
        delete Editor.data(); // deleted later by Qt otherwise
    }

    TempFolder Folder;
    QPointer<TFormRtfEditor> Editor;
};

} // namespace

TEST_F(NotesEditorTest, FirstUseMakesTheFileAndWhatIsTypedComesBack) {
    TFormRtfEditor* editor = OpenNotes();
    EXPECT_TRUE(Folder.Exists("Problems.txt"));
    EXPECT_EQ(Folder.Read("Problems.txt"), "");
    EXPECT_EQ(editor->windowTitle().toStdString(), "Сведения о неисправностях");
    EXPECT_TRUE(editor->SaveOnClose);
    EXPECT_TRUE(editor->FileName().endsWith("Problems.txt"));
    // The tab and the double blank check that whitespace survives the save and reload unchanged.
    TypeAtEnd(editor->RichEdit1, QString::fromUtf8("Лифт 12: не закрываются двери\n\tподъезд  3"));
    QTextCursor bold = editor->RichEdit1->textCursor();
    bold.setPosition(0);
    bold.setPosition(4, QTextCursor::KeepAnchor);
    editor->RichEdit1->setTextCursor(bold);
    // Bolds the first four characters; position 2 below lies inside them, so its format shows
    // whether the bold was saved.
    editor->BoldButton->click();
    SaveScreenshot(*editor, "form_rtf_editor");
    Close();
    EXPECT_NE(Folder.Read("Problems.txt"), "");

    TFormRtfEditor* again = OpenNotes();
    EXPECT_EQ(again->RichEdit1->toPlainText().toStdString(), "Лифт 12: не закрываются двери\n\tподъезд  3");
    QTextCursor first(again->RichEdit1->document());
    first.setPosition(2);
    EXPECT_TRUE(first.charFormat().font().bold());
    EXPECT_FALSE(again->Modified());
    Close();
}

TEST_F(NotesEditorTest, ClosingWithoutAChangeWritesNothing) {
    Folder.Write("Problems.txt", "<html><body><p>старая запись</p></body></html>");
    const std::string before = Folder.Read("Problems.txt");
    TFormRtfEditor* editor = OpenNotes();
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "старая запись");
    // Save with no change must leave the bytes as they were, just as closing does.
    editor->SaveClick();
    Close();
    EXPECT_EQ(Folder.Read("Problems.txt"), before);
    // The caret never moved from the start after loading, so the saved position is 0.
    EXPECT_EQ(MainSettingsFile->ReadInteger("FormRtfEditor", "SelStart", -1), 0);
}

TEST_F(NotesEditorTest, AnotherFileOpenedIsNotSavedOnClose) {
    Folder.Write("other.rtf", "{\\rtf1 text}");
    TFormRtfEditor* editor = OpenNotes();
    // The file dialog is replaced by a hook that returns other.rtf with read-only off.
    editor->ChooseOpenFile = [this](bool& readOnly) {
        readOnly = false;
        return QString::fromStdString(Folder.File("other.rtf"));
    };
    editor->OpenClick();
    EXPECT_FALSE(editor->SaveOnClose);
    // The RTF source appears as literal text, so this file is loaded as plain text rather than
    // parsed.
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "{\\rtf1 text}");
    TypeAtEnd(editor->RichEdit1, "more");
    Close();
    // Neither file changes: the typed "more" is not saved because the other file is not saved on
    // close, and Problems.txt keeps its empty content.
    EXPECT_EQ(Folder.Read("other.rtf"), "{\\rtf1 text}");
    EXPECT_EQ(Folder.Read("Problems.txt"), "");
}

TEST_F(NotesEditorTest, PlainTextFromElsewhereLosesNothingOnSave) {
    // Windows-1251 plain text, with markup-like characters and runs of blanks.
    const std::string text = "Заявка <№5> & \"срочно\"\r\nстрока  с   пробелами\r\n\tтаб";
    Folder.Write("Problems.txt", Utf8ToCp1251(text));
    TFormRtfEditor* editor = OpenNotes();
    const QString shown = editor->RichEdit1->toPlainText();
    // CRLF line ends come back as single newlines, and the <, & and quote characters show as typed
    // instead of being read as markup.
    EXPECT_EQ(shown.toStdString(), "Заявка <№5> & \"срочно\"\nстрока  с   пробелами\n\tтаб");
    TypeAtEnd(editor->RichEdit1, "!");
    Close();
    TFormRtfEditor* again = OpenNotes();
    // After the save, the reloaded text equals what was shown plus the appended character, so
    // nothing was lost or escaped twice.
    EXPECT_EQ(again->RichEdit1->toPlainText(), shown + "!");
    Close();
}

TEST_F(NotesEditorTest, FindRunsFromTheCaretToTheEnd) {
    Folder.Write("Problems.txt", "<p>alpha Beta gamma</p><p>delta</p>");
    TFormRtfEditor* editor = OpenNotes();
    QTextCursor cursor = editor->RichEdit1->textCursor();
    // Position 7 is inside "Beta" (a=0 through B=6), so "alpha" lies wholly before the caret.
    cursor.setPosition(7);
    editor->RichEdit1->setTextCursor(cursor);
    EXPECT_FALSE(editor->FindNext("alpha")); // only before the caret
    EXPECT_EQ(editor->RichEdit1->textCursor().position(), 7);
    EXPECT_TRUE(editor->FindNext("GAMMA"));
    EXPECT_EQ(editor->RichEdit1->textCursor().selectedText().toStdString(), "gamma");
    EXPECT_TRUE(editor->FindNext("delta"));
    EXPECT_FALSE(editor->FindNext("gamma")); // from the end of the selection
    Close();
}

TEST_F(NotesEditorTest, SettingsComeBackAtTheNextStart) {
    Folder.Write("Problems.txt", "<p>0123456789</p>");
    TFormRtfEditor* editor = OpenNotes();
    editor->ChooseColor = [](const QColor&) { return QColor(10, 20, 30); };
    // A right-click on a colour shape opens the colour chooser, which here is the hook returning
    // 10, 20, 30.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(editor->Shapes[4], &right);
    EXPECT_EQ(editor->Shapes[4]->Color(), QColor(10, 20, 30));
    editor->Panel->setVisible(false);
    QTextCursor cursor = editor->RichEdit1->textCursor();
    cursor.setPosition(6);
    editor->RichEdit1->setTextCursor(cursor);
    Close();
    // The colour is stored as one integer with red in the low byte: 10 | 20<<8 | 30<<16 = 10 +
    // 5120 + 1966080 = 1971210.
    EXPECT_EQ(MainSettingsFile->ReadInteger("FormRtfEditor", "Shape4", 0), 10 | 20 << 8 | 30 << 16);

    TFormRtfEditor* again = OpenNotes();
    EXPECT_EQ(again->Shapes[4]->Color(), QColor(10, 20, 30));
    EXPECT_EQ(again->Shapes[0]->Color(), QColor(Qt::black));
    EXPECT_TRUE(again->Panel->isHidden());
    EXPECT_EQ(again->RichEdit1->textCursor().position(), 6);
    Close();
}

TEST_F(NotesEditorTest, NewAsksOnlyWhenModified) {
    TFormRtfEditor* editor = OpenNotes();
    std::vector<std::string> asked;
    bool answer = false;
    editor->AskYesNo = [&](const QString& text) {
        asked.push_back(text.toStdString());
        return answer;
    };
    TypeAtEnd(editor->RichEdit1, "x");
    // Modified text makes New ask first; the answer false keeps the text as it was.
    editor->NewClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Файл не сохранен...Продолжить?");
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "x");
    answer = true;
    editor->NewClick();
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "");
    // Once accepted, New clears both the text and the file name.
    EXPECT_EQ(editor->FileName().toStdString(), "");
    // The document is now unmodified, so this New does not ask again.
    editor->NewClick();
    EXPECT_EQ(asked.size(), 2u);
    Close();
    // Closing after New leaves Problems.txt empty, as it was first made.
    EXPECT_EQ(Folder.Read("Problems.txt"), "");
}

TEST_F(NotesEditorTest, NotesThatCannotBeWrittenKeepTheWindowOpenUnlessTheUserLetsThemGo) {
    TFormRtfEditor* editor = OpenNotes();
    // The file cannot be replaced: a folder with something in it stands in its place.
    std::filesystem::remove(Folder.File("Problems.txt"));
    std::filesystem::create_directories(Folder.File("Problems.txt") + "/x");
    TypeAtEnd(editor->RichEdit1, "Лифт 3 стоит");
    QStringList asked;
    bool letGo = false;
    editor->AskYesNo = [&](const QString& text) {
        asked << text;
        return letGo;
    };
    // The save fails and the user answers no, so close() is refused and the window keeps its text
    // and its modified flag.
    EXPECT_FALSE(editor->close());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("Problems.txt"));
    EXPECT_TRUE(Editor);
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "Лифт 3 стоит");
    EXPECT_TRUE(editor->Modified());

    letGo = true;
    // Answering yes lets the window close without the notes; the second question shows the save
    // was tried and failed again.
    EXPECT_TRUE(editor->close());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(Folder.File("Problems.txt") + "/x"));
    // Close() is not used here because the window is already closed; only the delete remains.
    delete Editor.data();
}

TEST_F(NotesEditorTest, OpeningTheNotesAgainAsksBeforeDroppingUnsavedText) {
    Folder.Write("Problems.txt", "old");
    TFormRtfEditor* editor = OpenNotes();
    TypeAtEnd(editor->RichEdit1, " and new");
    int asked = 0;
    bool drop = false;
    editor->AskYesNo = [&](const QString&) {
        ++asked;
        return drop;
    };
    // Reopening while the window lives returns the same window and asks before reloading over
    // unsaved text.
    EXPECT_EQ(OpenNotes(), editor);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "old and new");
    EXPECT_TRUE(editor->Modified());

    drop = true;
    EXPECT_EQ(OpenNotes(), editor);
    EXPECT_EQ(asked, 2);
    // Yes reloads the file from disk, dropping " and new".
    EXPECT_EQ(editor->RichEdit1->toPlainText().toStdString(), "old");

    EXPECT_EQ(OpenNotes(), editor); // nothing typed since: no question
    EXPECT_EQ(asked, 2);
    Close();
}

TEST_F(NotesEditorTest, SaveAsLeavesTheUsersOtherFilesAlone) {
    Folder.Write("Мои/заметки.tmp", "чужой файл");
    TFormRtfEditor* editor = OpenNotes();
    TypeAtEnd(editor->RichEdit1, "текст");
    // The save dialog is a hook; the target lies in a subfolder that already holds a file of the
    // same stem ending in .tmp.
    editor->ChooseSaveFile = [this] { return QString::fromStdString(Folder.File("Мои/заметки.rtf")); };
    EXPECT_TRUE(editor->SaveAsClick());
    EXPECT_NE(Folder.Read("Мои/заметки.rtf"), "");
    // The neighbouring .tmp file is left byte for byte as it was.
    EXPECT_EQ(Folder.Read("Мои/заметки.tmp"), "чужой файл");
    Close();
}
