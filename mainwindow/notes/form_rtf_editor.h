#pragma once
// The notes editor: a small stay-on-top word processor for the dispatcher's fault notes ("Problems.txt"),
// with a formatting bar, find, print and a status bar that shows the file name. Rich text is kept in the
// HTML form Qt reads and writes; a file Qt does not read as rich text opens as plain text.
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;
class QToolButton;
class QWidget;
class TColorSwatch;

// The character set of one font of the font list, kept with the font's entry.
struct TCharsetObject {
    int Charset = 0;
};
Q_DECLARE_METATYPE(TCharsetObject)

class TFormRtfEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormRtfEditor(QWidget* owner);
    ~TFormRtfEditor() override;

    // Loads the file (rich text, or plain text when Qt does not read it as rich text) and shows its name;
    // false (nothing changed) when it does not exist or cannot be read.
    bool LoadFile(const QString& fileName);
    // Writes the text to the file; false when it could not be written.
    bool SaveToFile(const QString& fileName);
    // The caret at the remembered position.
    void ApplyCaretPosition();

    // Menu commands.
    void OpenClick();
    // Save and save as: false when the text was not written (no name chosen or the write failed).
    bool SaveClick();
    bool SaveAsClick();
    void NewClick();
    void PrintClick();
    void AddDateClick();
    // Selects the next hit of the text after the selection (no letter case); false when there is none.
    bool FindNext(const QString& what);
    void ShowFindDialog();

    // The file name in the status bar ("" for a new document).
    QString FileName() const;
    bool Modified() const;

    bool SaveOnClose = false;
    int SelStartSetting = 0;

    // Dialogs answered by tests: the file to open (readOnly: the dialog's read-only box), the file to save
    // as, a Yes/No question titled "Внимание", a colour from a preset.
    std::function<QString(bool& readOnly)> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    std::function<bool(const QString& text)> AskYesNo;
    std::function<QColor(const QColor& preset)> ChooseColor;

    QTextEdit* RichEdit1 = nullptr;
    QWidget* Panel = nullptr;
    QLabel* StatusPanel = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    std::array<TColorSwatch*, 8> Shapes{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void BuildPanel();
    void LoadSettings();
    void SaveSettings();
    void SelectionChange();
    void MergeFormat(const class QTextCharFormat& format);
    void SwatchClicked(int index, Qt::MouseButton button);
    void SetFileName(const QString& fileName);

    bool Updating = false;
    QWidget* FindDialog_ = nullptr;
};

// A colour square of the formatting bar.
class TColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget* parent);
    void SetColor(const QColor& color);
    QColor Color() const { return Color_; }

signals:
    void Clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor Color_;
};

// The main window's "&Неисправности": "Problems.txt" of the program folder (made empty when missing) in
// the one notes editor (made when editor is null; an open one with unsaved text asks first and, on No,
// only comes forward), caret at the remembered place, caption "Сведения о
// неисправностях", saved when it closes (when that fails, the user is asked whether to close anyway). Null
// when the file cannot be made or read.
TFormRtfEditor* OpenProblemsNotes(QWidget* mainWindow, QPointer<TFormRtfEditor>& editor);
