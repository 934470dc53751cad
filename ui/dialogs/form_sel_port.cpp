/*
 * Runs a list dialog that the caller fills. Both the button and a double-click go through Choose,
 * which records the row before accepting. The window's placement is restored when the dialog is
 * made and saved on every close.
 */
#include "ui/dialogs/form_sel_port.h"

#include "ui/form_placement.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelPort::TFormSelPort(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelPort");
    setWindowTitle(QStringLiteral("Выбор порта"));
    auto* layout = new QVBoxLayout(this);
    List = new QListWidget(this);
    layout->addWidget(List, 1);
    auto* choose = new QPushButton(QStringLiteral("Выбрать"), this);
    layout->addWidget(choose, 0, Qt::AlignHCenter);
    connect(choose, &QPushButton::clicked, this, &TFormSelPort::Choose);
    connect(List, &QListWidget::itemDoubleClicked, this, &TFormSelPort::Choose);
    LoadFormPosition(this);
}

void TFormSelPort::Choose() {
    // A current item that is not selected counts as no choice, so SelectedIndex becomes -1 even
    // when a row has focus.
    SelectedIndex = List->currentItem() && List->currentItem()->isSelected() ? List->currentRow() : -1;
    accept();
}

// Overriding done saves the placement on accept, reject and Escape alike.
void TFormSelPort::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}

QStringList GatewayPortLines(const std::vector<int>& udpPorts) {
    QStringList lines;
    for (int n = 1; n <= 256; ++n) {
        // Always 256 lines, and entries past 256 are ignored; for example, udpPorts {5000, 0}
        // gives "COM1:     5000", then "COM2:     -" and "COM3:     -" onward.
        const int port = n <= static_cast<int>(udpPorts.size()) ? udpPorts[n - 1] : 0;
        lines << QStringLiteral("COM%1:     %2")
                     .arg(n)
                     .arg(port > 0 ? QString::number(port) : QStringLiteral("-"));
    }
    return lines;
}
