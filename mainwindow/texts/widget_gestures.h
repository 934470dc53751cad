#pragma once
// Pieces shared by the gestures on map texts and graphs: the Yes/No question, and resizing a widget from
// its right and bottom edges with Shift and the mouse.
#include "mainwindow/texts/widget_resize.h"

#include <QPoint>
#include <QString>

class QWidget;

// True when answered Yes.
bool AskYesNoQuestion(QWidget* owner, const QString& title, const QString& text);

// A resize of one widget: the edge taken and the last cursor position in the parent's coordinates.
struct TWidgetResize {
    TResizeCursor Cursor = TResizeCursor::None;
    QPoint Anchor;

    // A press at (x, y) of the widget near an edge starts a resize and shows its size cursor; false
    // elsewhere.
    bool Start(QWidget& widget, int x, int y);
    // The mouse at (x, y) of the widget: the size follows by the edge taken; false when refused (a side
    // below 16).
    bool Step(QWidget& widget, int x, int y);
    // Back to the default cursor.
    void End(QWidget* widget);
};
