#include "ui/dialogs/form_sh_num.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds a small tool dialog with a spin box inside a titled group and a default OK button.
// SetLoops must be called to set the real bounds and the starting value.
TFormShNum::TFormShNum(QWidget* owner) : QDialog(owner) {
    setObjectName("FormShNum");
    // The window shows a title bar without the usual window buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    Group = new QGroupBox(QStringLiteral("Шлейф"), this);
    auto* groupLayout = new QVBoxLayout(Group);
    // A spin box takes digits only.
    UpDown = new QSpinBox(Group);
    // This range holds only until SetLoops replaces it with 1..count.
    UpDown->setRange(1, 8);
    groupLayout->addWidget(UpDown);
    layout->addWidget(Group);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TFormShNum::SetLoops(int count, int position) {
    Group->setTitle(QStringLiteral("Шлейф (1..%1)").arg(count));
    UpDown->setRange(1, count);
    // QSpinBox clamps a position outside 1..count to the nearer bound.
    UpDown->setValue(position);
}
