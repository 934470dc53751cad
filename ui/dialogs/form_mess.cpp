/*
 * Builds a frameless, always-on-top window with a grey background, an 8-pixel red bar along the
 * top and a centred label. It is sized to its content once, in the constructor. It is centred on
 * the owner's centre mapped to global coordinates, because a top-level window is placed in screen
 * coordinates.
 */
#include "ui/dialogs/form_mess.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TFormMess::TFormMess(QWidget* owner, const QString& text)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FormMess");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(8);
    bar->setAutoFillBackground(true);
    QPalette red = bar->palette();
    red.setColor(QPalette::Window, Qt::red);
    bar->setPalette(red);
    layout->addWidget(bar);
    Text = new QLabel(text, this);
    Text->setAlignment(Qt::AlignCenter);
    Text->setContentsMargins(24, 8, 24, 0);
    layout->addWidget(Text);
    adjustSize();
    if (owner)
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
}

void TFormMess::ShowNow() {
    show();
    // processEvents lets the window show and paint before the caller's long step blocks the event
    // loop.
    QApplication::processEvents();
}
