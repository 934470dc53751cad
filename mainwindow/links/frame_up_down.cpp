/*
 * Builds the small number editor: a spin box and a 28-pixel "OK" button in a one-pixel-margin row
 * inside a boxed, background-filled frame sized to its content. The owner reads UpDown1, connects
 * Button1 and sets OnEnter; Return or Enter reaching the frame calls OnEnter.
 */
#include "mainwindow/links/frame_up_down.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>

TFrameUpDown::TFrameUpDown(QWidget* owner) : QFrame(owner) {
    setObjectName("FrameUpDown");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName("UpDown1");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setFixedWidth(28);
    layout->addWidget(UpDown1);
    layout->addWidget(Button1);
    adjustSize();
}

void TFrameUpDown::SetRange(int minimum, int maximum) {
    UpDown1->setRange(minimum, maximum);
}

void TFrameUpDown::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are taken here only while OnEnter is set; otherwise they, like all other
    // keys, go to QFrame's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
        OnEnter();
        return;
    }
    QFrame::keyPressEvent(event);
}
