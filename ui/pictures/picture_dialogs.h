#pragma once
// The questions the picture-set windows ask the operator: file dialogs, message boxes, an input box and
// opening a picture in the desktop's editor. The standard set shows Qt dialogs; a test passes its own.
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

class QWidget;

struct TPictureDialogs {
    // A file chosen in an open dialog starting at start (a file or a folder); empty when cancelled. Only
    // existing files can be chosen.
    std::function<std::string(QWidget* owner, const QString& title, const QString& filter,
                              const std::string& start)>
        OpenFileName;
    // A file chosen in a save dialog; empty when cancelled.
    std::function<std::string(QWidget* owner, const QString& title, const QString& filter,
                              const QString& defaultSuffix, const std::string& start)>
        SaveFileName;
    // A message box with an OK button.
    std::function<void(QWidget* owner, const QString& text, const QString& title, QMessageBox::Icon icon)>
        Message;
    // A question with Yes and No; true for Yes.
    std::function<bool(QWidget* owner, const QString& text, const QString& title)> Ask;
    // An input box; true and the text changed after OK.
    std::function<bool(QWidget* owner, const QString& caption, const QString& prompt, std::string& text)>
        Input;
    // Opens a file with the program the desktop chose for it.
    std::function<void(const std::string& fileName)> OpenFile;
};

const TPictureDialogs& StandardPictureDialogs();

// The texts the windows show.
inline const QString FileNotFoundText = QStringLiteral("Файл не найден...");
inline const QString SaveFailedText = QStringLiteral("Не удалось записать файл");
inline const QString OutsideProgramFolderText = QStringLiteral("Файл должен лежать в папке программы");
