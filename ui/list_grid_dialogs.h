#pragma once
// The dialogs that grid export and printing ask the dispatcher through. The standard set shows Qt
// dialogs; a test passes a set of its own that answers at once.
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

class QWidget;
class TFormPrint;

struct TGridDialogs {
    // A file name chosen in a save dialog; empty when cancelled.
    std::function<std::string(QWidget* owner, const QString& title, const QString& filter,
                              const QString& defaultSuffix)>
        SaveFileName;
    // A message box with an OK button.
    std::function<void(QWidget* owner, const QString& text, const QString& title, QMessageBox::Icon icon)>
        Message;
    // A question with Yes and No; true for Yes.
    std::function<bool(QWidget* owner, const QString& text, const QString& title)> Ask;
    // Opens a file with the program the desktop chose for it.
    std::function<void(const std::string& fileName)> OpenFile;
    // Runs the print dialog; true when closed with "Печать".
    std::function<bool(TFormPrint& form)> RunPrintDialog;
};

const TGridDialogs& StandardGridDialogs();
