// The main window's key table and the keyboard moves of the map editing.
#include "core/plugins/plugin_object.h"
#include "core/record/point_list.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "mainwindow/answer/answer_call.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/editing/next_call.h"
#include "mainwindow/editing/selection_frame.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/plugin_object_view.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <QScreen>

namespace {

// Maps the eight navigation keys to NavKey. Every other key gives NavKey::None, which FormKeyDown
// reads as "not a move key".
NavKey NavKeyOf(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return NavKey::PageUp;
    case Qt::Key_PageDown:
        return NavKey::PageDown;
    case Qt::Key_End:
        return NavKey::End;
    case Qt::Key_Home:
        return NavKey::Home;
    case Qt::Key_Left:
        return NavKey::Left;
    case Qt::Key_Up:
        return NavKey::Up;
    case Qt::Key_Right:
        return NavKey::Right;
    case Qt::Key_Down:
        return NavKey::Down;
    default:
        return NavKey::None;
    }
}

// The letter keys that, with Shift, change the caption font under the mouse. Slash also counts as
// a font key here.
bool IsFontKey(int key) {
    return key == Qt::Key_A || key == Qt::Key_B || key == Qt::Key_T || key == Qt::Key_C || key == Qt::Key_M ||
           key == Qt::Key_Slash;
}

// The smallest font size the minus key reaches.
constexpr std::int32_t SmallestKeyFontSize = 6;

} // namespace

// The order of the rows matters. Digit keys, Shift font keys, keypad zoom and Shift navigation all
// return true before LastKeyDown is set, so they never become the object press's held key. Escape
// and F5 fall through and do set it. For example, pressing 3 (not on the keypad) gives page 2.
// That page is selected only when the map has at least three pages, and the key is used up either
// way.
bool TMapEditing::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    State.LastShiftState = static_cast<int>(modifiers);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;

    // Keypad digits are left out here, so they fall through to the held-key rows instead of
    // switching pages.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !keypad) {
        const std::int32_t page = key - Qt::Key_1;
        if (page < Main_.MapPageCount())
            Main_.SelectMapPage(page);
        return true;
    }
    const bool keypadPlus = keypad && key == Qt::Key_Plus;
    const bool keypadMinus = keypad && key == Qt::Key_Minus;
    // With Shift and the MapEditPoint right, a font key changes the caption under the mouse.
    // Without Shift, keypad plus and minus zoom the map instead.
    if ((keypadPlus || keypadMinus || IsFontKey(key)) && shift && MapEditPoint) {
        TextFontKey(key, modifiers);
        return true;
    }
    if (keypadPlus) {
        Main_.FormMouseWheelUp();
        return true;
    }
    if (keypadMinus) {
        Main_.FormMouseWheelDown();
        return true;
    }
    // Escape cancels a running drag, hides the frame and clears the links. It does not return, so
    // it still becomes LastKeyDown.
    if (key == Qt::Key_Escape) {
        if (LiveObject(State.DraggedObject)) {
            State.DraggedObject.reset();
            Repaint();
        }
        ShowSelectionFrame(false);
        if (ClearMapLinks)
            ClearMapLinks();
    }
    const NavKey nav = NavKeyOf(key);
    // Shift with a navigation key moves things only under the MapMove right. Otherwise the key
    // falls through and becomes the held key.
    if (nav != NavKey::None && shift && MapMove) {
        KeyboardMove(nav);
        return true;
    }
    // F5 reloads the background only when ReloadBackgroundIfChanged finds a reason, and it always
    // repaints.
    if (key == Qt::Key_F5) {
        ReloadBackgroundIfChanged();
        Repaint();
    }
    // From here on the key also reaches the held-key tools of the object press.
    State.LastKeyDown = key;
    // With Ctrl, every key ends in this block and answers false. So Ctrl+Delete and Ctrl+Enter
    // neither delete nor take a call.
    if (ctrl) {
        switch (key) {
        case Qt::Key_P:
            if (MapPuskoNal)
                ReportServiceUnavailable("Control program window");
            break;
        case Qt::Key_S:
            if (MapPuskoNal)
                ReportServiceUnavailable("Manual line request window");
            break;
        case Qt::Key_F5:
        case Qt::Key_F6:
            PlaceWindow(key);
            break;
        case Qt::Key_F7:
            // Only with the live journal window, which the map does not have yet.
            break;
        case Qt::Key_F8:
            ReportServiceUnavailable("Call indicator");
            break;
        case Qt::Key_F9:
            ReportServiceUnavailable("Clock widget");
            break;
        case Qt::Key_T:
            ReportServiceUnavailable("Controller replacement tasks");
            break;
        default:
            break;
        }
        return false;
    }
    // Plain S stops the announcements and then still falls through. Ctrl+S was handled above.
    if (key == Qt::Key_S)
        Main_.Mouse().AnswerHost.StopAnnouncements();
    // The result of the deletion is ignored; the key answers false in any case.
    if (key == Qt::Key_Delete)
        pmDeleteSelectedClick();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        if (!(ApplyLinkNumber && ApplyLinkNumber()))
            TakeNextCall();
    return false;
}

// Any key release clears the held key. Releasing Shift after a keyboard move also forgets the
// object or caption being moved, so the next Shift+arrow hit-tests again at the cursor.
void TMapEditing::FormKeyUp(int key) {
    State.LastKeyDown = 0;
    if (key == Qt::Key_Shift && State.CursorMovedByKey) {
        State.KeyMoveObject.reset();
        State.KeyMoveCaptionObject.reset();
        State.CursorMovedByKey = false;
        Repaint();
    }
}

// Works on the text under the mouse cursor, not on the selection. When there is no label there,
// nothing changes.
void TMapEditing::TextFontKey(int key, Qt::KeyboardModifiers) {
    TText* text = TextAtPoint(CursorPos().x(), CursorPos().y());
    TMapLabel* label = text ? text->Label() : nullptr;
    if (!label)
        return;
    if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
        // A FontSize of 0 or less means the label's font point size is used. For example, size 7
        // with minus gives 6. Size 6 with minus stays 6, so the map is not marked modified, though
        // the status still shows 6.
        const std::int32_t size = label->FontSize() > 0 ? label->FontSize() : label->font().pointSize();
        const std::int32_t next = key == Qt::Key_Plus          ? size + 1
                                  : size > SmallestKeyFontSize ? size - 1
                                                               : size;
        if (next != size) {
            label->SetFontSize(next);
            if (label->AutoSize())
                label->adjustSize();
            // The size is stored with the map.
            Main_.MapModified = true;
        }
        StatusMessage("Размер шрифта: " + std::to_string(next), 10);
        return;
    }
    switch (key) {
    case Qt::Key_A:
        label->SetFontName("Arial");
        break;
    case Qt::Key_T:
        label->SetFontName("Times New Roman");
        break;
    case Qt::Key_C:
        label->SetFontName("Courier");
        break;
    case Qt::Key_M:
        label->SetFontName("MS Sans Serif");
        break;
    case Qt::Key_B:
        label->SetBold(!label->Bold());
        break;
    default:
        break;
    }
    // Auto-sized labels are resized after any font change so the text fits its new font.
    if (label->AutoSize())
        label->adjustSize();
    StatusMessage("Шрифт: " + label->FontName(), 10);
    Main_.MapModified = true;
}

// Moves the mouse cursor and the caller's coordinates by the same CursorStep, so the moved item
// stays under the mouse. The flag lets FormKeyUp, on Shift, end the move.
void TMapEditing::StepCursorByKey(NavKey key, QPoint& cursor, std::int32_t& x, std::int32_t& y) {
    const TEditPoint step = CursorStep(key);
    cursor += QPoint(step.X, step.Y);
    x += step.X;
    y += step.Y;
    State.CursorMovedByKey = true;
    SetCursorPos(cursor);
}

// Order of choice: a running mouse drag blocks any move. A shown frame with a selection moves the
// whole selection. Otherwise a caption, then an object picture, is moved. Failing both, a graph, a
// text and a plugin object under the cursor may each be stepped.
void TMapEditing::KeyboardMove(NavKey key) {
    if (LiveObject(State.DraggedObject))
        return;
    Main_.MapModified = true;
    TMapCanvas& canvas = *Main_.Canvas();
    QPoint cursor = CursorPos();

    const auto selection = State.Selection();
    if (!selection.empty() && FrameShown_) {
        // When SelectionStep gives no step for this key and frame corner, neither the frame nor
        // the selection moves.
        const auto step = SelectionStep(key, Frame_.Left, Frame_.Top);
        if (!step)
            return;
        SetFrameRect({Frame_.Left + step->X, Frame_.Top + step->Y, Frame_.Width, Frame_.Height});
        ShowSelectionFrame(true);
        MoveSelectionBy(step->X, step->Y);
        return;
    }

    // The object or caption remembered from the previous press keeps moving while Shift is held,
    // even after the cursor leaves it. A caption is taken only when no object is remembered.
    auto object = LiveObject(State.KeyMoveObject);
    auto caption = object ? nullptr : LiveObject(State.KeyMoveCaptionObject);
    if (!object && !caption) {
        // On a fresh move, a caption under the cursor wins over a picture at the same point.
        caption = ObjectAtCaption(cursor.x(), cursor.y());
        if (!caption)
            object = ObjectAtPicture(cursor.x(), cursor.y());
    }
    if (caption) {
        // Invalidating before and after the change repaints both the old and the new caption area.
        canvas.Painter().InvalidateCaption(canvas, *caption);
        std::int32_t dx = caption->Displacement, dy = caption->DisplacementY;
        StepCursorByKey(key, cursor, dx, dy);
        // The caption offsets are clamped by ClampCaptionOffset, while the cursor has already
        // moved by the full step.
        caption->Displacement = ClampCaptionOffset(dx);
        caption->DisplacementY = ClampCaptionOffset(dy);
        canvas.Painter().InvalidateCaption(canvas, *caption);
        State.KeyMoveCaptionObject = caption;
        return;
    }
    if (object) {
        canvas.Painter().Invalidate(canvas, *object);
        std::int32_t x = object->Left, y = object->Top;
        StepCursorByKey(key, cursor, x, y);
        State.KeyMoveObject = object;
        object->SetPosition(x, y);
        canvas.Painter().Invalidate(canvas, *object);
        return;
    }

    // One key can move several kinds of item: the first pointed graph, then the text, then the
    // first plugin. The cursor is stepped after each match, so later hit tests use the already
    // moved cursor.
    const std::int32_t page = Main_.CurrentPageIndex();
    bool graphDone = false;
    Main_.ForEachGraph([&](TGraph& graph) {
        if (graphDone || !graph.IsPointed(cursor, page))
            return;
        graphDone = true;
        std::int32_t x = graph.x(), y = graph.y();
        StepCursorByKey(key, cursor, x, y);
        graph.move(x, y);
    });
    if (TText* text = TextAtPoint(cursor.x(), cursor.y()); text && text->Label()) {
        std::int32_t x = text->Label()->x(), y = text->Label()->y();
        StepCursorByKey(key, cursor, x, y);
        text->Label()->move(x, y);
    }
    bool pluginDone = false;
    Main_.ForEachPluginObject([&](TPluginObject& plugin) {
        PLUGINOBJECT* o = plugin.Object();
        if (pluginDone || !o || o->MapIndex != page || !PlugObjHitTest(&plugin, cursor.x(), cursor.y()))
            return;
        pluginDone = true;
        // Steps the plugin's stored Left and Top directly; the views are placed from them below.
        StepCursorByKey(key, cursor, o->Left, o->Top);
    });
    if (pluginDone) {
        // Every plugin view on the canvas is placed again, because the view of the moved plugin is
        // not looked up.
        for (TPluginObjectView* view : canvas.findChildren<TPluginObjectView*>())
            view->Place();
        Main_.update();
        Repaint();
    }
}

// Reloads when the main window has flagged it. It also reloads when the page's picture file exists
// and its age differs from the stored PictureAge. A missing file alone does not trigger a reload.
void TMapEditing::ReloadBackgroundIfChanged() {
    const MAPINFO* page = Main_.GetCurrentMapPage();
    bool reload = Main_.BackgroundNeedsReload;
    if (page && !page->PictureFile.empty()) {
        const std::string path = MakeProgramPath(page->PictureFile);
        if (FileExists(path) && PictureFileAge(path) != page->PictureAge)
            reload = true;
    }
    if (reload)
        Main_.LoadPageBackground();
}

// The key is not used. Both Ctrl+F5 and Ctrl+F6 put the window at the screen's top-left, with its
// full width and its height less 32 pixels.
void TMapEditing::PlaceWindow(int) {
    const QScreen* screen = Main_.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Ctrl+F6 also places the live journal window, which the map does not have yet.
    Main_.setGeometry(0, 0, area.width(), area.height() - 32);
}

// Opens one service sequence window per block that ChooseNextCall gives, even when there is no
// target. Only with a target does it become the menu object and the talk target.
void TMapEditing::TakeNextCall() {
    const TNextCall next = ChooseNextCall(Main_.Events().CallQueue.Objects(), PointList.Snapshot());
    TMapMouse& mouse = Main_.Mouse();
    for (const auto& block : next.ServiceSequence)
        mouse.OpenWindow(ObjectWindow::ServiceSequence, block, 0);
    if (!next.Target)
        return;
    mouse.Press.MenuObject = next.Target;
    ChooseTalkTarget(mouse.Answer(), next.Target);
}
