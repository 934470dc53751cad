/*
 * Builds the "Печать" dialog: an edit for the dispatch-room name, buttons that open the font and
 * printer dialogs, and Print and Cancel, which accept or reject. The caller sets the name and font
 * before running it and reads them back after. The font is held only in Font_ until then. The
 * printer's own dialog works on the QPrinter that was passed in.
 */
#include "ui/list_grid_print_dialog.h"

#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

TFormPrint::TFormPrint(QWidget* owner, QPrinter* printer) : QDialog(owner), Printer_(printer) {
    setObjectName("FormPrint");
    setWindowTitle("Печать");
    auto* group = new QGroupBox("Диспетчерская", this);
    NameEdit = new QLineEdit(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(NameEdit);

    auto* fontButton = new QPushButton("Шрифт печати", this);
    auto* printerButton = new QPushButton("Принтер", this);
    auto* printButton = new QPushButton("    Печать", this);
    auto* cancelButton = new QPushButton("    Отмена", this);
    // Print is the default button, so Enter accepts the dialog.
    printButton->setDefault(true);
    connect(fontButton, &QPushButton::clicked, this, &TFormPrint::FontButtonClick);
    connect(printerButton, &QPushButton::clicked, this, &TFormPrint::PrinterButtonClick);
    connect(printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fontButton);
    buttons->addWidget(printerButton);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

QString TFormPrint::DispatcherName() const {
    return NameEdit->text();
}

void TFormPrint::SetDispatcherName(const QString& name) {
    NameEdit->setText(name);
}

void TFormPrint::FontButtonClick() {
    bool ok = false;
    // The font dialog starts from the current font; if it is cancelled, Font_ stays as it was.
    const QFont font = QFontDialog::getFont(&ok, Font_, this, "Шрифт печати");
    if (ok)
        Font_ = font;
}

void TFormPrint::PrinterButtonClick() {
    if (!Printer_)
        return;
    // The dialog's result is not checked; settings accepted in it are applied to Printer_ by the
    // dialog itself, and PrintGrid reads them from there.
    QPrintDialog dialog(Printer_, this);
    dialog.exec();
}
