#pragma once
// The mouse on the map's graphs: a right press opens the graph menu, Ctrl opens the settings, Shift
// resizes near the right and bottom edges or moves the graph, and a plain press shows or hides the hint
// with the value of the column under the cursor.
#include "mainwindow/texts/widget_gestures.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QMouseEvent;
class TGraph;
class TLiftMain;

class TMapGraphGestures : public QObject {
    Q_OBJECT

public:
    explicit TMapGraphGestures(TLiftMain& main);

    // Routes the graph's mouse to the handlers below.
    void AttachGraph(TGraph& graph);

    // x, y relative to the graph; screen, the press on the screen.
    void GraphMouseDown(TGraph* graph, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                        QPoint screen);
    void GraphMouseMove(TGraph* graph, int x, int y, QPoint screen);
    void GraphMouseUp();

    void pmGrPropClick();
    void pmGrDelClick();
    void pmGrCopyClick();

    QPointer<TGraph> MenuGraph;
    QPointer<TGraph> GraphResizeTarget;
    QPointer<TGraph> DraggedGraph;
    // The resize of GraphResizeTarget: its edge and ResizeAnchor.
    TWidgetResize Resize;
    // The last cursor position of a drag, on the screen.
    QPoint FrameAnchor;
    // The hint text shown last.
    QString HintText;

    QMenu* PopupMenuGraph = nullptr;
    QAction* pmGrProp = nullptr;
    QAction* pmGrDel = nullptr;
    QAction* pmGrCopy = nullptr;

    // Prompts; tests answer them.
    std::function<int(QDialog&)> RunModal;
    std::function<bool(const QString&, const QString&)> AskYesNo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHint(TGraph& graph, int x, QPoint screen);

    TLiftMain& Main_;
};
