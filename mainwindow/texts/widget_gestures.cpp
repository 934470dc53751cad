/*
 * Implements the Yes/No question and TWidgetResize, which applies ResizeZone and ResizedSize to a
 * real widget. Start picks the edge and sets the size cursor. Each Step resizes by the cursor's
 * movement since the last accepted position, and End restores the cursor.
 */
#include "mainwindow/texts/widget_gestures.h"

#include <QMessageBox>
#include <QWidget>

namespace {

// None, and any value not listed, give the arrow cursor.
Qt::CursorShape CursorShape(TResizeCursor cursor) {
    switch (cursor) {
    case TResizeCursor::Horizontal:
        return Qt::SizeHorCursor;
    case TResizeCursor::Diagonal:
        return Qt::SizeFDiagCursor;
    case TResizeCursor::Vertical:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

bool AskYesNoQuestion(QWidget* owner, const QString& title, const QString& text) {
    // Any answer but Yes gives false, closing the box included.
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TWidgetResize::Start(QWidget& widget, int x, int y) {
    const TResizeCursor zone = ResizeZone({widget.width(), widget.height()}, x, y);
    if (zone == TResizeCursor::None)
        return false;
    Cursor = zone;
    // Anchor is kept in the parent's coordinates, the same space Step measures in.
    Anchor = widget.mapToParent(QPoint(x, y));
    widget.setCursor(CursorShape(zone));
    return true;
}

bool TWidgetResize::Step(QWidget& widget, int x, int y) {
    const QPoint at = widget.mapToParent(QPoint(x, y));
    const auto size =
        ResizedSize({widget.width(), widget.height()}, at.x() - Anchor.x(), at.y() - Anchor.y(), Cursor);
    // A refused step keeps the old anchor, so the next step measures from the last accepted
    // position. Example: width 20, cursor 6 left gives 14 and is refused; 2 more measures 8 from
    // the anchor, gives 12 and is refused again.
    if (!size)
        return false;
    Anchor = at;
    widget.resize(size->Width, size->Height);
    return true;
}

void TWidgetResize::End(QWidget* widget) {
    if (widget)
        widget->unsetCursor();
    // The edge is reset even when no widget is given.
    Cursor = TResizeCursor::None;
}
