/*
 * Draws the selection frame and its corner handles and passes each mouse event to whichever
 * callback is set; an unset callback drops the event. The frame reports presses in its own
 * coordinates and drags in screen coordinates, and drags only while a button is held. The handles
 * report moves in their own coordinates, each tagged with its corner.
 */
#include "mainwindow/editing/selection_frame.h"

#include "mainwindow/editing/edit_geometry.h"

#include <QMouseEvent>
#include <QPainter>

TSelectionFrame::TSelectionFrame(QWidget* canvas) : QWidget(canvas) {
    setObjectName("ShapeSelect");
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::SizeAllCursor);
    hide();
}

void TSelectionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one keeps the right and bottom lines inside the widget, since a one-pixel pen
    // on drawRect reaches one pixel past the rect's width and height.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSelectionFrame::mousePressEvent(QMouseEvent* event) {
    if (Pressed)
        Pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TSelectionFrame::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && DraggedOver)
        DraggedOver(event->globalPosition().toPoint());
}

void TSelectionFrame::mouseReleaseEvent(QMouseEvent*) {
    if (Dropped)
        Dropped();
}

TSelectionHandle::TSelectionHandle(QWidget* canvas, int tag) : QWidget(canvas), Tag_(tag) {
    static const char* const names[] = {"ImageLT", "ImageRT", "ImageLB", "ImageRB"};
    // The tag must be 1 to 4, because it indexes names from 1.
    setObjectName(names[tag - 1]);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(tag == HandleLT || tag == HandleRB ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    resize(HandleSize, HandleSize);
    hide();
}

void TSelectionHandle::paintEvent(QPaintEvent*) {
    // A small mark at the frame's corner; the rest of the image is clear.
    QPainter painter(this);
    painter.fillRect(QRect(2, 2, HandleSize - 4, HandleSize - 4), Qt::blue);
}

void TSelectionHandle::mousePressEvent(QMouseEvent*) {
    if (Pressed)
        Pressed(Tag_);
}

void TSelectionHandle::mouseMoveEvent(QMouseEvent* event) {
    // Without mouse tracking, Qt delivers move events only while a button is held.
    if (Moved)
        Moved(Tag_, event->position().toPoint());
}

void TSelectionHandle::mouseReleaseEvent(QMouseEvent*) {
    if (Released)
        Released(Tag_);
}
