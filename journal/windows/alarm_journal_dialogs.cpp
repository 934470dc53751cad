/*
 * Builds the two small modal dialogs in code. Each constructor creates its widgets in a single
 * layout and wires its buttons to accept or reject. Callers change the texts through the public
 * widget pointers before exec.
 */
#include "journal/windows/alarm_journal_dialogs.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormLiftAlarmsReportStart::TFormLiftAlarmsReportStart(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("FormLiftAlarmsReportStart");
    setWindowTitle("Просмотр аварий лифта");
    auto* layout = new QHBoxLayout(this);
    Label1 = new QLabel("Не показывать аварии короче", this);
    EditSec = new QLineEdit(this);
    EditSec->setFixedWidth(60);
    ButtonShow = new QPushButton("Показать", this);
    // Default button, so Enter in EditSec accepts the dialog.
    ButtonShow->setDefault(true);
    layout->addWidget(Label1);
    layout->addWidget(EditSec);
    layout->addWidget(new QLabel("секунд", this));
    layout->addWidget(ButtonShow);
    // Only accept is wired, so closing the window rejects it.
    connect(ButtonShow, &QPushButton::clicked, this, &QDialog::accept);
}

TFormAskNoAlarms::TFormAskNoAlarms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FormAskNoAlarms");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel("Аварии лифтов не найдены... ", this);
    ButtonAll = new QPushButton("   Показать аварии по всем лифтам", this);
    ButtonAll->setDefault(true);
    ButtonAll->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    ButtonAll->setMinimumHeight(45);
    ButtonCancel = new QPushButton("   Отмена", this);
    ButtonCancel->setMinimumHeight(45);
    layout->addWidget(Label1);
    layout->addWidget(ButtonAll);
    layout->addWidget(ButtonCancel);
    connect(ButtonAll, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}
