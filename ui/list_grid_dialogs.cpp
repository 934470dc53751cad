/*
 * Builds the standard TGridDialogs once, each member a small lambda that wraps a modal Qt dialog
 * or the platform's document opener. The export and print code calls only these members, which
 * lets another set stand in for the dialogs.
 */
#include "ui/list_grid_dialogs.h"

#include "platform/process.h"
#include "ui/list_grid_print_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

TGridDialogs MakeStandardDialogs() {
    TGridDialogs dialogs;
    dialogs.SaveFileName = [](QWidget* owner, const QString& title, const QString& filter,
                              const QString& defaultSuffix) {
        // The save dialog starts in the process's current directory, and the suffix is added when
        // the user types a name without one.
        QFileDialog dialog(owner, title, QDir::currentPath(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        // Cancelling, or accepting with no file selected, gives the empty string that callers
        // treat as cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    dialogs.Message = [](QWidget* owner, const QString& text, const QString& title, QMessageBox::Icon icon) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    };
    dialogs.Ask = [](QWidget* owner, const QString& text, const QString& title) {
        return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    dialogs.OpenFile = [](const std::string& fileName) { OpenDocument(fileName); };
    // Only an accepted close counts as printing; closing or rejecting the dialog gives false.
    dialogs.RunPrintDialog = [](TFormPrint& form) { return form.exec() == QDialog::Accepted; };
    return dialogs;
}

} // namespace

const TGridDialogs& StandardGridDialogs() {
    // The function-local static is built on the first call, and every later caller receives the
    // same set.
    static const TGridDialogs dialogs = MakeStandardDialogs();
    return dialogs;
}
