#pragma once
// The mouse on plug-in objects of the map: presses (size cursors near the right and bottom edges, moving
// with Shift, the plug-in menu, clicks handed to the plug-in), moving and resizing with the mouse, and the
// plug-in menu's commands. Objects are held by their numbers, so a removed object is simply not found.
#include "core/plugins/plugin_edit.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class TLiftMain;
class TPluginObject;

class TPluginMouse : public QObject {
    Q_OBJECT

public:
    explicit TPluginMouse(TLiftMain& main);

    // The press at (x, y) on the map where no device object is; true when a plug-in object took it.
    bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // A drag or resize follows the cursor; true when one runs.
    bool MouseMove(int x, int y);
    // The release ends a drag, else a resize.
    void MouseUp();
    // Ends a resize: the default cursor again.
    void EndResize();

    void PopupMenuPluginPopup();
    void pmPlugSetupClick();
    void pmPlugDelClick();
    // Repaints the map under a rectangle that a plug-in object no longer covers.
    void RepaintBackgroundRect(const QRect& rect);

    std::uint32_t PluginDragObject = 0;
    QPoint DragGrabOffset;
    std::uint32_t PluginResizeObject = 0;
    QPoint ResizeAnchor;
    PluginSizeCursor ResizeCursor = PluginSizeCursor::None;
    std::uint32_t MenuPlugin = 0;

    QMenu* PopupMenuPlugin = nullptr;
    QAction* pmPlugSetup = nullptr;
    QAction* pmPlugDel = nullptr;
    QAction* pmPlugCopy = nullptr;
    // "&Копировать" of the plug-in menu: the clipboard's copy of MenuPlugin.
    std::function<void(std::uint32_t)> CopyPlugin;

signals:
    // The object is gone; whoever keeps its number forgets it.
    void PluginObjectDeleted(std::uint32_t id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLiftMain& Main_;
};
