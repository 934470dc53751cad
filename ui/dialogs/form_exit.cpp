/*
 * Builds the warning shown when map data has changed: a warning icon, two text lines and three
 * buttons. Save ends with ResultYes, Cancel rejects and DontSave accepts, so the caller tells the
 * three apart by the result of exec.
 */
#include "ui/dialogs/form_exit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TFormExit::TFormExit(QWidget* owner) : QDialog(owner) {
    setObjectName("FormExit");
    setWindowTitle(QStringLiteral("Предупреждение"));
    // No close button is requested, so the window closes only through the buttons or the dialog's
    // own Escape handling.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    grid->addWidget(picture, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("ВНИМАНИЕ !"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Данные карт изменены !"), this), 1, 1);
    auto* buttons = new QHBoxLayout;
    Save = new QPushButton(QStringLiteral("Сохранить"), this);
    Save->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    DontSave = new QPushButton(QStringLiteral("Не сохранять"), this);
    for (auto* b : {Save, Cancel, DontSave})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // done(6) makes exec return 6, which differs from Accepted (1) and Rejected (0).
    connect(Save, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DontSave, &QPushButton::clicked, this, &QDialog::accept);
    if (owner)
        move(owner->geometry().center() - rect().center());
}
