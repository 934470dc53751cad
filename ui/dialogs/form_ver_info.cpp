/*
 * Shows the program folder's readme, decoded from CP1251, in an editable memo. F2 in the memo
 * writes the text back through SaveMemo. The window placement is restored on creation and saved on
 * close.
 */
#include "ui/dialogs/form_ver_info.h"

#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace {
const char* const ReadmeFile = "Readme.txt";
const char* const ReadmeBackup = "Readme.~tx";
} // namespace

TFormVerInfo::TFormVerInfo(QWidget* owner) : QDialog(owner) {
    setObjectName("FormVerInfo");
    setWindowTitle(QStringLiteral("Информация о версиях программы"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sits on the memo because the memo has the keyboard focus; F2 typed there reaches
    // eventFilter.
    Memo->installEventFilter(this);
    layout->addWidget(Memo);
    std::string bytes;
    if (ReadWholeFile(MakeProgramPath(ReadmeFile), bytes))
        Memo->setPlainText(QString::fromStdString(Cp1251ToUtf8(bytes)));
    LoadFormPosition(this);
}

bool TFormVerInfo::SaveMemo() {
    const std::string path = MakeProgramPath(ReadmeFile);
    const std::string backup = MakeProgramPath(ReadmeBackup);
    std::string old;
    // A backup is made only when the readme could be read. If writing the backup fails, the readme
    // is not touched.
    if (ReadWholeFile(path, old)) {
        // The old backup is deleted first so that ReplaceFile writes into a free name.
        std::remove(backup.c_str());
        if (!ReplaceFile(backup, old))
            return false;
    }
    QString text = Memo->toPlainText();
    // Qt uses bare "\n" between lines, and the file is written with "\r\n" line ends.
    text.replace('\n', QStringLiteral("\r\n"));
    return ReplaceFile(path, Utf8ToCp1251(text.toStdString()));
}

bool TFormVerInfo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        SaveMemo();
        // F2 is consumed whether or not the save succeeded, and no failure is shown.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormVerInfo::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}
