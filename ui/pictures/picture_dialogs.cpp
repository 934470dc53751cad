/*
 * Builds the standard TPictureDialogs once and returns that same set on every call. The file
 * dialogs are QFileDialogs that start in StartFolder. Messages, questions and the opener come from
 * the list windows' standard dialogs, and the input box comes from InputTextQuery. The set lives
 * in a function-local static, so the first call builds it and later calls return the same
 * reference.
 */
#include "ui/pictures/picture_dialogs.h"

#include "platform/program_path.h"
#include "ui/dialogs/form_input_text.h"
#include "ui/list_grid_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {

// Where a file dialog starts: the proposed file or folder, relative names inside the program folder.
QString StartFolder(const std::string& start) {
    // An empty start falls back to the process's current directory; anything else goes through
    // MakeProgramPath.
    return start.empty() ? QDir::currentPath() : QString::fromStdString(MakeProgramPath(start));
}

TPictureDialogs MakeStandardDialogs() {
    TPictureDialogs dialogs;
    dialogs.OpenFileName = [](QWidget* owner, const QString& title, const QString& filter,
                              const std::string& start) {
        QFileDialog dialog(owner, title, StartFolder(start), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A cancelled dialog, or one that returns no selection, yields an empty string, so callers
        // test for empty rather than a flag.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    dialogs.SaveFileName = [](QWidget* owner, const QString& title, const QString& filter,
                              const QString& defaultSuffix, const std::string& start) {
        QFileDialog dialog(owner, title, StartFolder(start), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    // Messages, questions and the opener as every list window shows them.
    dialogs.Message = StandardGridDialogs().Message;
    dialogs.Ask = StandardGridDialogs().Ask;
    dialogs.OpenFile = StandardGridDialogs().OpenFile;
    dialogs.Input = [](QWidget* owner, const QString& caption, const QString& prompt, std::string& text) {
        return InputTextQuery(owner, caption.toStdString(), prompt.toStdString(), text);
    };
    return dialogs;
}

} // namespace

const TPictureDialogs& StandardPictureDialogs() {
    // A function-local static is initialised only once, on first use, and the reference stays
    // valid until the program ends.
    static const TPictureDialogs dialogs = MakeStandardDialogs();
    return dialogs;
}
