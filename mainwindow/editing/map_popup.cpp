// The map popup menu PopupMenu2, moving the selection or the copied item to the popup point, and removing
// the selection.
#include "core/plugins/plugin_object.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/dialogs/form_parol.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/editing/selection_frame.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/objects/object_deletion.h"
#include "mainwindow/plugin_object_view.h"

#include <QMenu>

namespace {

// An expired weak pointer or a null pointer counts as empty.
bool HoldsSomething(const TMapClipboardView& clipboard) {
    return !clipboard.CopiedObject.expired() || clipboard.CopiedGraph || clipboard.CopiedText ||
           clipboard.CopiedPlugin;
}

} // namespace

// Paste and Move need MapCopy, plus either a live clipboard item or a non-empty selection. New
// point and load from file need MapAdd. pmParams and pmSoundAll are left as they are. The canvas
// point is mapped to global coordinates for the popup.
void TMapEditing::PopupMenu2Popup(std::int32_t x, std::int32_t y) {
    const TMapClipboardView clipboard = Clipboard ? Clipboard() : TMapClipboardView{};
    const bool copied = MapCopy && (HoldsSomething(clipboard) || !State.Selection().empty());
    pmNewPoint->setVisible(MapAdd);
    pmPaste->setVisible(copied);
    pmMove->setVisible(copied);
    pmLoadFromFile->setVisible(MapAdd);
    PopupMenu2->popup(Main_.Canvas()->mapToGlobal(QPoint(x, y)));
}

// The selection takes precedence: when anything is selected, only the selection moves and the
// clipboard is ignored.
void TMapEditing::pmMoveClick() {
    if (!MapCopy || !MapMove)
        return;
    const TEditPoint to = State.PopupPoint;
    const std::int32_t page = Main_.CurrentPageIndex();
    TMapCanvas& canvas = *Main_.Canvas();

    const auto selection = State.Selection();
    if (!selection.empty()) {
        if (!Ask("Переместить выделенные объекты?"))
            return;
        // Every object moves by the same offset from the frame's top-left, so the layout is kept.
        // For example, frame (100,50) and popup (300,80) give offset (200,30), so an object at
        // (120,60) aims at (320,90). LimitedMove may limit this by the image and canvas sizes.
        const TEditPoint offset{to.X - Frame_.Left, to.Y - Frame_.Top};
        for (const auto& object : selection) {
            canvas.Painter().Invalidate(canvas, *object);
            const TEditPoint place = LimitedMove({object->Left, object->Top}, offset, ImageWidth(*object),
                                                 ImageHeight(*object), canvas.width(), canvas.height());
            object->SetPosition(place.X, place.Y);
            object->MapIndex = page;
            Main_.UpdateHint(*object);
            Main_.MapModified = true;
        }
        // The frame keeps its size, and its top-left becomes the popup point, matching the offset
        // used above.
        SetFrameRect({to.X, to.Y, Frame_.Width, Frame_.Height});
        Repaint();
        ShowSelectionFrame(true);
        return;
    }
    if (Clipboard)
        MoveCopiedItem(Clipboard());
}

// At most one item moves, in this order: a live copied object; otherwise the graph, then the text,
// then the plugin. The answer is true when something moved.
bool TMapEditing::MoveCopiedItem(const TMapClipboardView& clipboard) {
    const TEditPoint to = State.PopupPoint;
    const std::int32_t page = Main_.CurrentPageIndex();
    if (clipboard.CopiedObject.expired()) {
        if (TGraph* graph = clipboard.CopiedGraph.data()) {
            TGraphFields fields = graph->Fields();
            fields.Left = to.X;
            fields.Top = to.Y;
            fields.MapIndex = page;
            graph->SetFields(fields);
            graph->show();
            Main_.MapModified = true;
            return true;
        }
        if (TText* text = TextOfLabel(clipboard.CopiedText.data())) {
            text->Label()->move(to.X, to.Y);
            text->MapIndex = page;
            // The text is shown only if its own Visible flag says so.
            text->Label()->setVisible(text->Visible);
            Main_.MapModified = true;
            Repaint();
            return true;
        }
        bool moved = false;
        Main_.ForEachPluginObject([&](TPluginObject& plugin) {
            if (&plugin != clipboard.CopiedPlugin || !plugin.Object())
                return;
            plugin.Object()->Left = to.X;
            plugin.Object()->Top = to.Y;
            plugin.Object()->MapIndex = page;
            moved = true;
        });
        if (moved) {
            for (TPluginObjectView* view : Main_.Canvas()->findChildren<TPluginObjectView*>()) {
                view->Place();
                // Views whose plugin lies on another page are hidden, and those on this page
                // shown.
                view->setVisible(view->Object().Object()->MapIndex == page);
            }
            // A stored field changed.
            Main_.MapModified = true;
            Repaint();
        }
        return moved;
    }
    const auto object = LiveObject(clipboard.CopiedObject);
    if (!object || !Ask("Переместить объект?"))
        return false;
    // For a polled device, each other object with the same name that is not itself a polled device
    // moves with it, keeping its offset. For example, device (10,10), other (40,25), target
    // (100,100): the other goes to (130,115).
    if (object->IsPolledDevice()) {
        const std::string name = object->GetName();
        for (const auto& other : PointList.Snapshot()) {
            if (other == object || other->IsPolledDevice() || other->GetName() != name)
                continue;
            other->SetPosition(to.X + other->Left - object->Left, to.Y + other->Top - object->Top);
            other->MapIndex = page;
            Main_.UpdateHint(*other);
        }
    }
    object->SetPosition(to.X, to.Y);
    object->MapIndex = page;
    Main_.UpdateHint(*object);
    // The object's place is stored with the map.
    Main_.MapModified = true;
    Repaint();
    return true;
}

// Needs MapDelete and a shown frame. With an empty selection it still asks and then only drops the
// frame. The answer is true after a Yes unless the removal fails.
bool TMapEditing::pmDeleteSelectedClick() {
    if (!MapDelete || !FrameShown_)
        return false;
    if (!Ask("Удалить выделенные объекты?"))
        return false;
    const auto selection = State.Selection();
    if (!selection.empty()) {
        // The one removal pauses the lines and takes each object out of every list, this one included.
        if (!Main_.RunTime().Removal.Remove(selection)) {
            Main_.ShowMessage("Внимание", "Не удается удалить выделенные объекты...");
            return false;
        }
        MarkControlPanelsForRebind();
        Main_.MapModified = true;
    }
    DropSelection();
    Repaint();
    return true;
}

// The question comes first, then the settings password; refusing either changes nothing. Only
// objects with Sound 0 are set to 1, and the map is marked modified only when one of them changed.
void TMapEditing::pmSoundAllClick() {
    if (!Ask("Действительно включить звук всех объектов ?"))
        return;
    if (!CheckSettingsPassword(&Main_, [this](TFormParol& form) { return Main_.RunModal(form); }))
        return;
    bool changed = false;
    for (const auto& object : PointList.Snapshot())
        if (object->Sound == 0) {
            object->Sound = 1;
            changed = true;
        }
    if (changed)
        Main_.MapModified = true;
    Repaint();
}
