/*
 * Builds the heat-meter parameter picker as a list above OK and cancel buttons. The list starts
 * empty and is reached through ListBox1().
 */
#include "mainwindow/dialogs/heat_meter_param_picker.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormTSParam::TFormTSParam(QWidget* owner) : QDialog(owner) {
    setObjectName("FormTSParam");
    setWindowTitle("Параметры теплосчетчика");
    ListBox1_ = new QListWidget;
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on a row accepts the dialog, as OK does.
    connect(ListBox1_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 360);
}
