/*
 * Handles the mouse over plug-in objects by filtering the map canvas's events. A press that is not
 * on a device object goes to MouseDown, which starts a Shift resize near an edge or a Shift drag,
 * opens the plug-in menu on the right button, or hands the click to the plug-in. MouseMove then
 * moves or resizes the object held by number, and the release ends it. The menu commands act on
 * the number kept in MenuPlugin and look the object up again, so a removed one is skipped.
 */
#include "mainwindow/plugins/plugin_mouse.h"

#include "core/plugins/plugin_object.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/plugin_object_view.h"
#include "mainwindow/timers/hover_hint.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// Gives the canvas cursor for a resize direction; None gives the normal arrow.
Qt::CursorShape CursorOf(PluginSizeCursor cursor) {
    switch (cursor) {
    case PluginSizeCursor::Horizontal:
        return Qt::SizeHorCursor;
    case PluginSizeCursor::Vertical:
        return Qt::SizeVerCursor;
    case PluginSizeCursor::Diagonal:
        return Qt::SizeFDiagCursor;
    case PluginSizeCursor::None:
        break;
    }
    return Qt::ArrowCursor;
}

QRect RectOf(const PLUGINOBJECT& o) {
    return QRect(o.Left, o.Top, o.Width, o.Height);
}

} // namespace

TPluginMouse::TPluginMouse(TLiftMain& main) : QObject(&main), Main_(main) {
    PopupMenuPlugin = new QMenu(&main);
    PopupMenuPlugin->setObjectName("PopupMenuPlugin");
    pmPlugSetup = PopupMenuPlugin->addAction("&Свойства", this, [this] { pmPlugSetupClick(); });
    pmPlugSetup->setObjectName("pmPlugSetup");
    pmPlugDel = PopupMenuPlugin->addAction("&Удалить", this, [this] { pmPlugDelClick(); });
    pmPlugDel->setObjectName("pmPlugDel");
    pmPlugCopy = PopupMenuPlugin->addAction("&Копировать", this, [this] {
        if (CopyPlugin)
            CopyPlugin(MenuPlugin);
    });
    pmPlugCopy->setObjectName("pmPlugCopy");
    // Until CopyPlugin is replaced, the copy command only reports that the service is unavailable.
    CopyPlugin = [](std::uint32_t) { ReportServiceUnavailable("Plug-in object copy"); };
    connect(PopupMenuPlugin, &QMenu::aboutToShow, this, [this] { PopupMenuPluginPopup(); });
    // The filter sees every canvas event before the canvas itself does.
    main.Canvas()->installEventFilter(this);
}

bool TPluginMouse::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    // Any resize still running is ended first, so a press never continues an earlier one.
    EndResize();
    const std::uint32_t id = Main_.PluginObjectAt(x, y);
    TPluginObject* object = Main_.FindPluginObject(id);
    if (!object)
        return false;
    PLUGINOBJECT& o = *object->Object();
    const bool shift = modifiers & Qt::ShiftModifier;
    // A resize needs Shift, the MapEditPoint right, the resizable flag and a press that
    // PluginResizeCursor places on an edge; otherwise the press falls through to a move, the menu
    // or a click.
    if (shift && MapEditPoint && (o.Flags & PLUGIN_FLAG_RESIZABLE)) {
        const PluginSizeCursor cursor = PluginResizeCursor(o, x, y);
        if (cursor != PluginSizeCursor::None) {
            ResizeAnchor = QPoint(x, y);
            PluginResizeObject = id;
            ResizeCursor = cursor;
            Main_.Canvas()->setCursor(CursorOf(cursor));
            return true;
        }
    }
    if (shift && MapMove) {
        PluginDragObject = id;
        // The offset keeps the pressed point under the cursor: a press at (50, 40) on an object at
        // (30, 30) gives (20, 10), and a move to (70, 60) puts the object at (50, 50).
        DragGrabOffset = QPoint(x - o.Left, y - o.Top);
    } else if (button == Qt::RightButton) {
        MenuPlugin = id;
        PopupMenuPlugin->popup(Main_.Canvas()->mapToGlobal(QPoint(x, y)));
    } else {
        // The plug-in asks for its repaint through the 100-ms animation.
        PlugObjMouseClick(object, x, y);
    }
    return true;
}

bool TPluginMouse::MouseMove(int x, int y) {
    if (TPluginObject* object = Main_.FindPluginObject(PluginDragObject)) {
        PLUGINOBJECT& o = *object->Object();
        // The old rectangle is repainted afterwards so that the place the object left is cleared.
        const QRect old = RectOf(o);
        // The lambda changes o directly; the call only holds the plug-in lock while it does so,
        // and skips the change if the object is gone.
        Main_.WithPluginObject(PluginDragObject, [&](TPluginObject&) {
            o.Left = x - DragGrabOffset.x();
            o.Top = y - DragGrabOffset.y();
        });
        Main_.Canvas()->update(old);
        if (TPluginObjectView* view = Main_.PluginView(PluginDragObject))
            view->Place();
        Main_.MapModified = true;
        return true;
    }
    if (TPluginObject* object = Main_.FindPluginObject(PluginResizeObject)) {
        PLUGINOBJECT& o = *object->Object();
        // ResizePluginObject gets the anchor by reference, and the anchor it leaves is kept for
        // the next move, so each step is measured from the previous one.
        std::int32_t ax = ResizeAnchor.x(), ay = ResizeAnchor.y();
        TPluginResizeStep step;
        Main_.WithPluginObject(PluginResizeObject, [&](TPluginObject&) {
            step = ResizePluginObject(o, ResizeCursor, ax, ay, x, y);
        });
        // A move that changes nothing still returns true, so the canvas does not see moves during
        // a resize.
        if (!step.Resized)
            return true;
        if (step.Uncovers)
            RepaintBackgroundRect(QRect(step.OldLeft, step.OldTop, step.OldWidth, step.OldHeight));
        ResizeAnchor = QPoint(ax, ay);
        Main_.MapModified = true;
        if (TPluginObjectView* view = Main_.PluginView(PluginResizeObject)) {
            view->Place();
            view->update();
        }
        return true;
    }
    // False when no drag or resize runs, and the canvas then gets the move.
    return false;
}

void TPluginMouse::MouseUp() {
    // A release ends a drag if one runs, and a resize only otherwise.
    if (PluginDragObject)
        PluginDragObject = 0;
    else
        EndResize();
}

void TPluginMouse::EndResize() {
    if (!PluginResizeObject)
        return;
    Main_.Canvas()->unsetCursor();
    PluginResizeObject = 0;
    ResizeCursor = PluginSizeCursor::None;
}

void TPluginMouse::PopupMenuPluginPopup() {
    // The rights are read each time the menu opens, so the enabled commands follow the current
    // rights.
    pmPlugDel->setEnabled(MapDelete);
    pmPlugSetup->setEnabled(MapEditPoint);
    // The hover hint stays away while the menu is open.
    Main_.HoverHint().HideNow();
}

void TPluginMouse::pmPlugSetupClick() {
    const std::uint32_t id = MenuPlugin;
    // The number is taken once and cleared, so a command acts on one object only once.
    MenuPlugin = 0;
    // Rights may have been locked while the menu was open.
    if (!MapEditPoint)
        return;
    if (TPluginObject* object = Main_.FindPluginObject(id))
        PlugObjSetup(object, Main_.Handle());
    // The plug-in's dialog may have removed nothing, but the object is looked up again.
    if (TPluginObjectView* view = Main_.PluginView(id))
        view->update();
    Main_.Canvas()->update();
}

void TPluginMouse::pmPlugDelClick() {
    const std::uint32_t id = MenuPlugin;
    MenuPlugin = 0;
    // Nothing happens without MapDelete or when the object is already gone. Otherwise a drag or
    // resize of the same object is dropped before the signal is sent.
    if (!MapDelete || !Main_.RemovePluginObject(id))
        return;
    if (PluginDragObject == id)
        PluginDragObject = 0;
    if (PluginResizeObject == id)
        EndResize();
    emit PluginObjectDeleted(id);
    Main_.Canvas()->update();
}

void TPluginMouse::RepaintBackgroundRect(const QRect& rect) {
    // The canvas paints the page's picture, and its own colour beyond it, under the rectangle.
    Main_.Canvas()->update(rect);
}

bool TPluginMouse::eventFilter(QObject* watched, QEvent* event) {
    // Only canvas events are handled; the rest go to the base filter.
    if (watched != Main_.Canvas())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // A device object under the press comes first.
        if (Main_.Mouse().ObjectAt(at.x(), at.y())) {
            // The press is left to the canvas after any resize ends.
            EndResize();
            break;
        }
        // Returning true keeps the press from reaching the canvas.
        if (MouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y()))
            return true;
        break;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (MouseMove(at.x(), at.y()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        // The release is always passed on to the canvas as well.
        MouseUp();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
