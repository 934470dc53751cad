/*
 * Handles the mouse on map graphs. An event filter installed on each graph turns presses, moves
 * and releases into GraphMouseDown, GraphMouseMove and GraphMouseUp, and it swallows double
 * clicks. A press sets MenuGraph. Then, by button, modifiers and edit rights, it opens the menu,
 * opens the settings, starts a resize through Resize, starts a drag, or toggles the hint.
 * GraphResizeTarget and DraggedGraph are set by the press, followed by the moves and cleared by
 * the release. Because these are QPointers, a graph destroyed meanwhile reads as null.
 */
#include "mainwindow/texts/map_graph_gestures.h"

#include "core/settings/settings.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/dialogs/graph_setup_dialog.h"
#include "mainwindow/dialogs/hint_window.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/texts/lift_main_text_actions.h"
#include "mainwindow/texts/widget_gestures.h"
#include "mainwindow/timers/hover_hint.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// The graph menu opens a little left of and below the press.
constexpr int MenuShift = 16;

} // namespace

// The prompts default to real modal dialogs and the shared Yes/No question, and they can be
// replaced. The menu belongs to the main window. Each action uses this object as its context, so
// its connection ends with this object.
TMapGraphGestures::TMapGraphGestures(TLiftMain& main) : QObject(&main), Main_(main) {
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    AskYesNo = [this](const QString& title, const QString& text) {
        return AskYesNoQuestion(&Main_, title, text);
    };
    PopupMenuGraph = new QMenu(&main);
    PopupMenuGraph->setObjectName("PopupMenuGraph");
    pmGrProp = PopupMenuGraph->addAction("&Свойства", this, [this] { pmGrPropClick(); });
    pmGrDel = PopupMenuGraph->addAction("&Удалить", this, [this] { pmGrDelClick(); });
    pmGrCopy = PopupMenuGraph->addAction("&Копировать", this, [this] { pmGrCopyClick(); });
}

void TMapGraphGestures::AttachGraph(TGraph& graph) {
    // The filter lets eventFilter see the graph's events before the graph itself does.
    graph.installEventFilter(this);
}

bool TMapGraphGestures::eventFilter(QObject* watched, QEvent* event) {
    // Objects that are not graphs keep all their events.
    auto* graph = qobject_cast<TGraph*>(watched);
    if (!graph)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        GraphMouseDown(graph, mouse->button(), mouse->modifiers(), at.x(), at.y(),
                       mouse->globalPosition().toPoint());
        // Returning true keeps the press away from the graph itself.
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        GraphMouseMove(graph, at.x(), at.y(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
        GraphMouseUp();
        return true;
    // A double click is swallowed and does nothing.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void TMapGraphGestures::GraphMouseDown(TGraph* graph, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                       int x, int y, QPoint screen) {
    if (!graph)
        return;
    // Every press, not just a right press, makes this graph the menu's subject.
    MenuGraph = graph;
    if (button == Qt::RightButton) {
        // Delete and copy follow the current rights each time the menu opens.
        pmGrDel->setEnabled(MapDelete.load());
        pmGrCopy->setEnabled(MapCopy.load());
        pmGrProp->setEnabled(true);
        // Example: a right press at (40, 10) opens the menu at the graph's (24, 26), mapped to the
        // screen.
        PopupMenuGraph->popup(graph->mapToGlobal(QPoint(x - MenuShift, y + MenuShift)));
        return;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    // Ctrl comes before Shift. With MapEditPoint off, a Ctrl press falls through to the Shift
    // checks and then to the hint.
    if ((modifiers & Qt::ControlModifier) && MapEditPoint.load()) {
        pmGrPropClick();
        return;
    }
    if (shift && MapEditPoint.load()) {
        // A Shift press away from the right and bottom edges returns false and falls through to
        // the move.
        if (Resize.Start(*graph, x, y)) {
            GraphResizeTarget = graph;
            return;
        }
    }
    if (shift && MapMove.load()) {
        FrameAnchor = screen;
        DraggedGraph = graph;
        graph->raise();
        graph->setCursor(Qt::SizeAllCursor);
        return;
    }
    // This is reached by a plain press, or by a press whose modifier lacks its right.
    ShowHint(*graph, x, screen);
}

void TMapGraphGestures::ShowHint(TGraph& graph, int x, QPoint screen) {
    // When a hint is already shown, the press hides it instead, so plain presses toggle the hint.
    if (FormHint && FormHint->Shown()) {
        FormHint->ShowHintWindow(false);
        HintText.clear();
        return;
    }
    HintText = QString::fromStdString(graph.GetHint(x));
    // The hover hint's counter starts at its delay, so the hint stays its full time.
    Main_.HoverHint().HintCountdown = THoverHint::StartTicks();
    // Without a hint window, the text and the counter are still set.
    if (!FormHint)
        return;
    FormHint->Hint()->SetCaption(HintText);
    FormHint->FitToHint();
    FormHint->PlaceNearMouse(screen);
    FormHint->ShowHintWindow(true);
    Main_.raise();
}

void TMapGraphGestures::GraphMouseMove(TGraph* graph, int x, int y, QPoint screen) {
    if (!graph)
        return;
    // A resize comes before a drag. Moves over a graph that is neither target do nothing.
    if (GraphResizeTarget == graph) {
        // A refused step (a side below 16) leaves both the size and MapModified as they were.
        if (Resize.Step(*graph, x, y))
            Main_.MapModified = true;
    } else if (DraggedGraph == graph) {
        // Example: anchor (100, 100) and cursor (105, 98): the graph moves by (5, -2), and the
        // anchor becomes (105, 98).
        graph->move(graph->pos() + (screen - FrameAnchor));
        FrameAnchor = screen;
    }
}

void TMapGraphGestures::GraphMouseUp() {
    // When no resize is running, End gets null, yet it still resets the edge taken.
    Resize.End(GraphResizeTarget);
    if (DraggedGraph)
        DraggedGraph->unsetCursor();
    GraphResizeTarget = nullptr;
    DraggedGraph = nullptr;
}

void TMapGraphGestures::pmGrPropClick() {
    if (!MenuGraph)
        return;
    TLiftMainDialogHost host(Main_);
    TFormGraphSetup form(&Main_, host, MenuGraph->Fields());
    // The graph is captured as a QPointer, so an Applied after its destruction is ignored. Each
    // apply marks the map modified.
    connect(&form, &TFormGraphSetup::Applied, this, [this, graph = MenuGraph](const TGraphFields& fields) {
        if (!graph)
            return;
        graph->SetFields(fields);
        Main_.MapModified = true;
    });
    RunModal(form);
}

void TMapGraphGestures::pmGrDelClick() {
    // The editing lock may have taken the right while the menu was open.
    if (!MenuGraph || !MapDelete)
        return;
    const QString title = QString::fromStdString(MenuGraph->Fields().ParName);
    // The question runs the event loop, so MenuGraph is checked again afterwards.
    if (!AskYesNo(title, "Вы действительно хотите удалить график?...") || !MenuGraph)
        return;
    TGraph* graph = MenuGraph;
    // The clipboard forgets the graph before RemoveGraph destroys it, and MenuGraph is cleared
    // before the removal.
    Main_.Clipboard().ForgetGraph(graph);
    MenuGraph = nullptr;
    if (Main_.RemoveGraph(graph))
        Main_.MapModified = true;
}

void TMapGraphGestures::pmGrCopyClick() {
    // MenuGraph may be null here; it goes to the clipboard as it is.
    Main_.Clipboard().pmGrCopyClick(MenuGraph);
}
