#include "ui/pictures/picture_dialogs.h"

#include "platform/process.h"
#include "ui/dialogs/form_input_text.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString StartFolder(const std::string& start) {
    return start.empty() ? QDir::currentPath() : QString::fromStdString(start);
}

TPictureDialogs MakeStandardDialogs() {
    TPictureDialogs dialogs;
    dialogs.OpenFileName = [](QWidget* owner, const QString& title, const QString& filter,
                              const std::string& start) {
        QFileDialog dialog(owner, title, StartFolder(start), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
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
    dialogs.Message = [](QWidget* owner, const QString& text, const QString& title, QMessageBox::Icon icon) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
        box.exec();
    };
    dialogs.Ask = [](QWidget* owner, const QString& text, const QString& title) {
        return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    dialogs.Input = [](QWidget* owner, const QString& caption, const QString& prompt, std::string& text) {
        return InputTextQuery(owner, caption.toStdString(), prompt.toStdString(), text);
    };
    dialogs.OpenFile = [](const std::string& fileName) { OpenDocument(fileName); };
    return dialogs;
}

} // namespace

const TPictureDialogs& StandardPictureDialogs() {
    static const TPictureDialogs dialogs = MakeStandardDialogs();
    return dialogs;
}
