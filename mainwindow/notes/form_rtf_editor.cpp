/*
 * Builds the notes editor window: a QTextEdit under a bar of colour swatches, style toggles and
 * font controls, with a status label that holds the file name. The bar and the text are kept in
 * step both ways. SelectionChange copies the caret's format into the bar controls, and the
 * controls send their changes back through MergeFormat. The Updating flag and signal blockers keep
 * one direction from setting off the other. Panel and status-bar visibility, swatch colours and
 * the caret position are kept in the main settings file under "FormRtfEditor". OpenProblemsNotes
 * opens "Problems.txt" in a single editor and has it saved when the window closes.
 */
#include "mainwindow/notes/form_rtf_editor.h"

#include "core/settings/settings.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/color_value.h"
#include "ui/form_placement.h"
#include "ui/user_file.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// The settings section for every key this editor reads and writes.
constexpr const char* Section = "FormRtfEditor";
constexpr const char* FileFilter = "Rich Text Files (*.RTF);;Text Files (*.TXT)";
// Black, teal, blue, green, red, fuchsia, aqua, yellow as Windows colour values.
constexpr std::int32_t DefaultShapes[8] = {0x000000, 0x808000, 0xFF0000, 0x008000,
                                           0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FFFF};
// The smallest value the size box accepts.
constexpr int MinimumFontSize = 5;
// The charset stored with each font that has Cyrillic glyphs; all other fonts get 0.
constexpr int RussianCharset = 204;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The file's text: UTF-8 when it is valid UTF-8 (a byte-order mark dropped), else Windows-1251.
QString DecodeNotes(const std::string& bytes) {
    // A UTF-8 byte-order mark is dropped before the test, so it never shows up as text.
    std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    const std::string utf8(view);
    // The bytes count as UTF-8 only when a round trip through UTF-32 gives back exactly the same
    // bytes. Any other file is read as Windows-1251.
    if (Utf32ToUtf8(Utf8ToUtf32(utf8)) == utf8)
        return QString::fromStdString(utf8);
    return QString::fromStdString(Cp1251ToUtf8(view));
}

QString ExecutableFolder() {
    std::error_code error;
    // The folder of the running program, found through the /proc link. It is an empty string when
    // the link cannot be read.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(self.parent_path().string());
}

} // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
    // The swatch has a fixed 16 x 16 size, so the bar's layout never stretches it.
    setFixedSize(16, 16);
}

void TColorSwatch::SetColor(const QColor& color) {
    Color_ = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color_);
    painter.setPen(Qt::gray);
    // The rectangle is shrunk by one pixel so the right and bottom edges of the grey border fall
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    // Every mouse button is passed on. SwatchClicked tells them apart: the left button applies the
    // colour, and any other button picks a new one.
    emit Clicked(event->button());
}

// The window deletes itself on close, so a QPointer that holds it goes null afterwards. The dialog
// hooks are set first so they can be replaced later. RichEdit1 and the panel must exist before
// BuildMenus and LoadSettings, which both use them.
TFormRtfEditor::TFormRtfEditor(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormRtfEditor");
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    ChooseOpenFile = [this](bool& readOnly) {
        QFileDialog dialog(this, QString(), ExecutableFolder(), QString::fromUtf8(FileFilter));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // readOnly is always reported false here.
        readOnly = false;
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), ExecutableFolder(),
                                            QString::fromUtf8(FileFilter));
    };
    AskYesNo = [this](const QString& text) {
        return QMessageBox::question(this, Text("Внимание"), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ChooseColor = [this](const QColor& preset) { return QColorDialog::getColor(preset, this); };

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildPanel();
    layout->addWidget(Panel);
    layout->addWidget(RichEdit1);
    setCentralWidget(central);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName("StatusPanel");
    statusBar()->addWidget(StatusPanel, 1);
    BuildMenus();

    // Moving the caret and changing the format both refresh the bar from the text at the caret.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(RichEdit1, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });

    LoadFormPosition(this);
    LoadSettings();
    // The bar is synced once, so it shows the format of the empty document from the start.
    SelectionChange();
}

TFormRtfEditor::~TFormRtfEditor() = default;

void TFormRtfEditor::BuildPanel() {
    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    auto* bar = new QHBoxLayout(Panel);
    bar->setContentsMargins(4, 2, 4, 2);
    // Each swatch starts with its default colour, and LoadSettings may replace it later. The index
    // is captured by value, so each lambda remembers its own swatch.
    for (int i = 0; i < 8; ++i) {
        Shapes[i] = new TColorSwatch(Panel);
        Shapes[i]->setObjectName(QString("Shape%1").arg(i));
        Shapes[i]->SetColor(ColorValueToQColor(DefaultShapes[i]));
        connect(Shapes[i], &TColorSwatch::Clicked, this,
                [this, i](Qt::MouseButton button) { SwatchClicked(i, button); });
        bar->addWidget(Shapes[i]);
    }
    auto makeToggle = [this, bar](const char* text, const char* name) {
        auto* button = new QToolButton(Panel);
        button->setText(text);
        button->setObjectName(name);
        button->setCheckable(true);
        bar->addWidget(button);
        return button;
    };
    BoldButton = makeToggle("B", "BoldButton");
    ItalicButton = makeToggle("I", "ItalicButton");
    UnderlineButton = makeToggle("U", "UnderlineButton");
    // A toggle only sets the attribute it owns and merges it into the current format, so every
    // other attribute is left alone.
    connect(BoldButton, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    });
    connect(ItalicButton, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        MergeFormat(format);
    });
    connect(UnderlineButton, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        MergeFormat(format);
    });

    FontName = new QComboBox(Panel);
    FontName->setObjectName("FontName");
    QStringList families = QFontDatabase::families();
    // The families are sorted without regard to letter case.
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families) {
        const bool cyrillic = QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
        FontName->addItem(family, QVariant::fromValue(TCharsetObject{cyrillic ? RussianCharset : 0}));
    }
    bar->addWidget(FontName, 1);
    // textActivated fires only when the user picks an item, never when SelectionChange sets the
    // index.
    connect(FontName, &QComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        MergeFormat(format);
    });
    FontSize = new QSpinBox(Panel);
    FontSize->setObjectName("FontSize");
    FontSize->setRange(MinimumFontSize, 200);
    bar->addWidget(FontSize);
    // A change to the size box applies that point size through MergeFormat.
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (size == 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        MergeFormat(format);
    });
}

void TFormRtfEditor::BuildMenus() {
    QMenu* file = menuBar()->addMenu(Text("&Файл"));
    file->addAction(Text("&Открыть..."), this, [this] { OpenClick(); });
    file->addAction(Text("&Сохранить"), this, [this] { SaveClick(); });
    file->addAction(Text("&Сохранить как..."), this, [this] { SaveAsClick(); });
    file->addAction(Text("&Создать"), this, [this] { NewClick(); });
    file->addAction(Text("&Печать"), this, [this] { PrintClick(); });
    file->addAction(Text("&Выход"), this, [this] { close(); });

    // The same edit commands go into both the Edit menu and the context menu.
    auto addEditItems = [this](QMenu* menu) {
        menu->addAction(Text("&Копировать"), RichEdit1, &QTextEdit::copy);
        menu->addAction(Text("В&ставить"), RichEdit1, &QTextEdit::paste);
        menu->addAction(Text("&Вырезать"), RichEdit1, &QTextEdit::cut);
        menu->addAction(Text("Вы&делить все"), RichEdit1, &QTextEdit::selectAll);
        menu->addAction(Text("Найти..."), this, [this] { ShowFindDialog(); });
        menu->addAction(Text("&Отменить"), RichEdit1, &QTextEdit::undo);
        menu->addAction(Text("&Шрифт"), this, [this] {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, RichEdit1->currentCharFormat().font(), this);
            if (!ok)
                return;
            QTextCharFormat format;
            format.setFont(font);
            MergeFormat(format);
        });
    };
    addEditItems(menuBar()->addMenu(Text("&Правка")));

    QMenu* view = menuBar()->addMenu(Text("&Вид"));
    QAction* panel = view->addAction(Text("&Панель"));
    panel->setCheckable(true);
    connect(panel, &QAction::triggered, this, [this](bool on) { Panel->setVisible(on); });
    QAction* status = view->addAction(Text("&Строка состояния"));
    status->setCheckable(true);
    connect(status, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });
    // The checks are re-read from the widgets each time the menu opens, because the settings can
    // also change their visibility.
    connect(view, &QMenu::aboutToShow, this, [this, panel, status] {
        panel->setChecked(Panel->isVisible());
        status->setChecked(statusBar()->isVisible());
    });

    auto* popup = new QMenu(this);
    popup->setObjectName("PopupMenu1");
    addEditItems(popup);
    popup->addAction(Text("&Добавить текущую дату"), this, [this] { AddDateClick(); });
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(RichEdit1->mapToGlobal(at)); });
}

void TFormRtfEditor::LoadSettings() {
    // Without a settings file, the built-in defaults stay in place.
    if (!MainSettingsFile)
        return;
    TFastIniFile& ini = *MainSettingsFile;
    Panel->setVisible(ini.ReadBool(Section, "Panel", true));
    statusBar()->setVisible(ini.ReadBool(Section, "Status", true));
    for (int i = 0; i < 8; ++i)
        Shapes[i]->SetColor(
            ColorValueToQColor(ini.ReadInteger(Section, "Shape" + std::to_string(i), DefaultShapes[i])));
    // The position is only stored here. ApplyCaretPosition applies it after a file has loaded.
    SelStartSetting = ini.ReadInteger(Section, "SelStart", 0);
}

void TFormRtfEditor::SaveSettings() {
    if (!MainSettingsFile)
        return;
    TFastIniFile& ini = *MainSettingsFile;
    // isHidden is read rather than isVisible. isHidden reflects an explicit hide, so the bars keep
    // their saved state even while the window itself is being hidden on close.
    SaveFormPosition(this);
    ini.WriteBool(Section, "Panel", !Panel->isHidden());
    ini.WriteBool(Section, "Status", !statusBar()->isHidden());
    for (int i = 0; i < 8; ++i)
        ini.WriteInteger(Section, "Shape" + std::to_string(i), QColorToColorValue(Shapes[i]->Color()));
    // The start of the selection is saved so the next opening can put the caret back there.
    ini.WriteInteger(Section, "SelStart", RichEdit1->textCursor().selectionStart());
}

QString TFormRtfEditor::FileName() const {
    // The label text is the only place the file name is kept, so FileName and SetFileName must go
    // through it together.
    return StatusPanel->text();
}

bool TFormRtfEditor::Modified() const {
    return RichEdit1->document()->isModified();
}

void TFormRtfEditor::SetFileName(const QString& fileName) {
    StatusPanel->setText(fileName);
}

bool TFormRtfEditor::LoadFile(const QString& fileName) {
    std::string bytes;
    // Existence is checked before reading. On failure the editor keeps its current text and name.
    if (!FileExists(fileName.toStdString()) || !ReadWholeFile(fileName.toStdString(), bytes))
        return false;
    const QString text = DecodeNotes(bytes);
    // Text that Qt takes for rich text is loaded as HTML. Anything else loads as plain text.
    if (Qt::mightBeRichText(text))
        RichEdit1->setHtml(text);
    else
        RichEdit1->setPlainText(text);
    // The load itself is not counted as an edit. Without this reset, Modified would be true right
    // after loading.
    RichEdit1->document()->setModified(false);
    SetFileName(fileName);
    return true;
}

bool TFormRtfEditor::SaveToFile(const QString& fileName) {
    // The text is always written as HTML, whatever the file's extension.
    if (!WriteUserFile(fileName.toStdString(), RichEdit1->toHtml().toStdString()))
        return false;
    RichEdit1->document()->setModified(false);
    return true;
}

void TFormRtfEditor::ApplyCaretPosition() {
    QTextCursor cursor = RichEdit1->textCursor();
    // characterCount includes the closing paragraph separator, so the last position is count - 1.
    // For example, a saved 500 in a 120-character document (count 121) becomes 120, the end of the
    // text, and a negative value becomes 0.
    cursor.setPosition(std::clamp(SelStartSetting, 0, RichEdit1->document()->characterCount() - 1));
    RichEdit1->setTextCursor(cursor);
}

void TFormRtfEditor::OpenClick() {
    bool readOnly = false;
    const QString chosen = ChooseOpenFile(readOnly);
    if (chosen.isEmpty() || !LoadFile(chosen))
        return;
    setWindowTitle(chosen);
    RichEdit1->setReadOnly(readOnly);
    // A file opened by hand is not saved automatically on close.
    SaveOnClose = false;
}

bool TFormRtfEditor::SaveClick() {
    // An unchanged document counts as saved, and nothing is written.
    if (!Modified())
        return true;
    // A document with no name yet goes through the Save As dialog.
    if (FileName().isEmpty())
        return SaveAsClick();
    return SaveToFile(FileName());
}

bool TFormRtfEditor::SaveAsClick() {
    const QString chosen = ChooseSaveFile();
    if (chosen.isEmpty() || !SaveToFile(chosen))
        return false;
    // The name changes only after the write succeeds. SaveToFile has already cleared the modified
    // flag by then.
    SetFileName(chosen);
    return true;
}

void TFormRtfEditor::NewClick() {
    // Unsaved text is discarded only after the user says Yes.
    if (Modified() && !AskYesNo(Text("Файл не сохранен...Продолжить?")))
        return;
    SetFileName(QString());
    RichEdit1->clear();
    RichEdit1->document()->setModified(false);
}

void TFormRtfEditor::PrintClick() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The document name is set only after the user accepts the print dialog.
    printer.setDocName(FileName());
    RichEdit1->print(&printer);
}

void TFormRtfEditor::AddDateClick() {
    // The cursor works on the document, not the view, so the user's caret and selection do not
    // move. The date goes into a new paragraph at the end of the text.
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QString::fromStdString(FormatDateTime("dd.mm.yyyy hh:nn:ss", Now())));
}

bool TFormRtfEditor::FindNext(const QString& what) {
    if (what.isEmpty())
        return false;
    // The search starts at the end of the selection, so each call moves on to the next hit. It
    // does not wrap: past the last hit it returns false and leaves the selection alone.
    const QTextCursor hit = RichEdit1->document()->find(what, RichEdit1->textCursor().selectionEnd());
    if (hit.isNull())
        return false;
    RichEdit1->setTextCursor(hit);
    RichEdit1->setFocus();
    return true;
}

void TFormRtfEditor::ShowFindDialog() {
    // The dialog is built once as a child of the editor and reused afterwards. Its Find Next
    // button reads the line edit each time it is pressed.
    if (!FindDialog_) {
        auto* dialog = new QDialog(this);
        dialog->setObjectName("FindDialog1");
        dialog->setWindowTitle(Text("Найти"));
        auto* edit = new QLineEdit(dialog);
        edit->setObjectName("FindText");
        auto* next = new QPushButton(Text("Найти далее"), dialog);
        next->setDefault(true);
        auto* row = new QHBoxLayout(dialog);
        row->addWidget(edit);
        row->addWidget(next);
        connect(next, &QPushButton::clicked, this, [this, edit] { FindNext(edit->text()); });
        FindDialog_ = dialog;
    }
    FindDialog_->adjustSize();
    const QPoint corner = RichEdit1->mapToGlobal(QPoint(RichEdit1->width(), 0));
    // The dialog is placed each time with its right edge at the editor's top-right corner.
    FindDialog_->move(corner.x() - FindDialog_->width(), corner.y());
    FindDialog_->show();
    FindDialog_->raise();
}

void TFormRtfEditor::SelectionChange() {
    // Updating stays true until the end. Together with the signal blockers, it keeps the bar's own
    // setters from merging formats back onto the text.
    Updating = true;
    const QTextCharFormat format = RichEdit1->currentCharFormat();
    const QFont font = format.font();
    const QSignalBlocker b(BoldButton), i(ItalicButton), u(UnderlineButton), n(FontName), s(FontSize);
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    // The point size is rounded to the nearest whole number, so 10.5 becomes 11.
    const int size = static_cast<int>(font.pointSizeF() + 0.5);
    // When the format carries no point size, the rounded value is not positive and the size box
    // keeps its last value.
    if (size > 0)
        FontSize->setValue(size);
    // A family that is not in the list gives index -1, which leaves the box with nothing selected.
    FontName->setCurrentIndex(FontName->findText(font.family()));
    Updating = false;
}

void TFormRtfEditor::MergeFormat(const QTextCharFormat& format) {
    // Changes made while SelectionChange is copying the format into the bar are ignored.
    if (Updating)
        return;
    RichEdit1->mergeCurrentCharFormat(format);
}

void TFormRtfEditor::SwatchClicked(int index, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        QTextCharFormat format;
        format.setForeground(Shapes[index]->Color());
        MergeFormat(format);
        return;
    }
    // The chooser opens with the swatch's own colour. A cancel returns an invalid colour, which
    // leaves the swatch unchanged. SaveSettings stores a changed colour when the window closes.
    const QColor chosen = ChooseColor(Shapes[index]->Color());
    if (chosen.isValid())
        Shapes[index]->SetColor(chosen);
}

void TFormRtfEditor::closeEvent(QCloseEvent* event) {
    // Settings are written first, so they are kept even when the close is then refused.
    SaveSettings();
    // Notes that could not be written stay open unless the user lets them go.
    if (SaveOnClose && !SaveClick() &&
        !AskYesNo(Text("Не удалось сохранить файл ") + FileName() + Text("\nЗакрыть без сохранения?"))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFormRtfEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close(), so it also runs closeEvent's save and question.
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFormRtfEditor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The bar is refreshed from the current format after every resize.
    SelectionChange();
}

void TFormRtfEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RichEdit1->setFocus();
    QMainWindow::changeEvent(event);
}

TFormRtfEditor* OpenProblemsNotes(QWidget* mainWindow, QPointer<TFormRtfEditor>& editor) {
    const std::string path = MakeProgramPath("Problems.txt");
    // A missing file is first created empty. If that fails, nothing opens.
    if (!FileExists(path) && !ReplaceFile(path, ""))
        return nullptr;
    // The QPointer goes null once the editor has closed and deleted itself, so the next call
    // builds a new editor.
    if (!editor)
        editor = new TFormRtfEditor(mainWindow);
    else if (editor->Modified() && !editor->AskYesNo(Text("Файл не сохранен...Продолжить?"))) {
        // Unsaved text in the open editor is kept; the editor just comes forward.
        editor->show();
        editor->raise();
        return editor;
    }
    // Unless the user kept their unsaved text above, the file is reloaded and any edits are lost.
    if (!editor->LoadFile(QString::fromStdString(path)))
        return nullptr;
    editor->ApplyCaretPosition();
    editor->setWindowTitle(Text("Сведения о неисправностях"));
    // Notes opened this way are saved on close.
    editor->SaveOnClose = true;
    editor->show();
    return editor;
}
