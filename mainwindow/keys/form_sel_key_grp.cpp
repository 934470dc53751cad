/*
 * Shows the eight key group names in a dialog. The list is rebuilt on each show, with
 * SelectedGroup's row current. OK or a double-click stores the current row in SelectedGroup and
 * accepts.
 */
#include "mainwindow/keys/form_sel_key_grp.h"

#include "core/keys/key_groups.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelKeyGrp::TFormSelKeyGrp(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelKeyGrp");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ButtonOK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { Choose(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

void TFormSelKeyGrp::showEvent(QShowEvent* event) {
    ListBox1->clear();
    for (int group = 0; group < 8; ++group)
        ListBox1->addItem(QString::fromStdString(GetKeyGroupName(group)));
    ListBox1->setCurrentRow(SelectedGroup);
    QDialog::showEvent(event);
}

void TFormSelKeyGrp::Choose() {
    // currentRow is -1 when no row is current, and it is stored as is.
    SelectedGroup = ListBox1->currentRow();
    accept();
}
