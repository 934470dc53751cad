/*
 * Handles mouse and keyboard editing of the map canvas: objects and their captions dragged by
 * mouse, the rubber band, and the selection frame with its four corner handles. The constructor
 * creates the frame and the handles, hooks their callbacks, builds the empty-map popup menu and
 * installs an event filter on the main window and the canvas. State carries the drag targets and
 * the frame mode from one event to the next. Frame_, FrameShown_ and FrameText_ hold the frame's
 * rectangle, its visibility and the label it is fitted to.
 */
#include "mainwindow/editing/map_editing.h"

#include "core/record/point_list.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "mainwindow/editing/selection_frame.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/held_keys.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "mainwindow/timers/hover_hint.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>

#include <cstdlib>

TMapEditing::TMapEditing(TLiftMain& main) : QObject(&main), Main_(main) {
    QWidget* canvas = main.Canvas();
    ShapeSelect = new TSelectionFrame(canvas);
    ShapeSelect->Pressed = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        ShapeSelectMouseDown(button, modifiers, at);
    };
    ShapeSelect->DraggedOver = [this](QPoint screen) { ShapeSelectDragOver(screen); };
    // The mode is read before ShapeSelectDragDrop resets it to idle, so ShapeSelectEndDrag runs
    // only after a real drag.
    ShapeSelect->Dropped = [this] {
        const bool dragging = State.FrameMode == FrameDragSelection || State.FrameMode == FrameDragAlone;
        ShapeSelectDragDrop();
        if (dragging)
            ShapeSelectEndDrag();
    };
    for (int tag = HandleLT; tag <= HandleRB; ++tag) {
        auto* handle = new TSelectionHandle(canvas, tag);
        handle->Pressed = [this](int t) { ImageRBMouseDown(t); };
        handle->Moved = [this](int t, QPoint at) { ImageLTMouseMove(t, at); };
        handle->Released = [this](int) { ImageLTMouseUp(); };
        // Handles_ is indexed by tag - 1, like THandlePlaces.
        Handles_[tag - 1] = handle;
    }

    PopupMenu2 = new QMenu(&main);
    PopupMenu2->setObjectName("PopupMenu2");
    pmNewPoint = PopupMenu2->addAction("&Создать новый объект");
    pmPaste = PopupMenu2->addAction("&Вставить");
    pmMove = PopupMenu2->addAction("П&ереместить");
    pmLoadFromFile = PopupMenu2->addAction("Вставить из файла...");
    PopupMenu2->addSeparator();
    pmParams = PopupMenu2->addAction("&Параметры программы");
    pmSoundAll = PopupMenu2->addAction("Включить звук всех объектов");
    pmNewPoint->setObjectName("pmNewPoint");
    pmPaste->setObjectName("pmPaste");
    pmMove->setObjectName("pmMove");
    pmLoadFromFile->setObjectName("pmLoadFromFile");
    pmParams->setObjectName("pmParams");
    pmSoundAll->setObjectName("pmSoundAll");
    // Paste and file insertion are function members set from outside. When one is unset, its
    // action reports the named service as unavailable.
    const auto hook = [](const std::function<void()>& action, const char* name) {
        if (action)
            action();
        else
            ReportServiceUnavailable(name);
    };
    connect(pmNewPoint, &QAction::triggered, this,
            [this] { CreateNewObject(Main_, State.PopupPoint.X, State.PopupPoint.Y); });
    connect(pmPaste, &QAction::triggered, this, [this, hook] { hook(PasteClick, "Map paste"); });
    connect(pmMove, &QAction::triggered, this, [this] { pmMoveClick(); });
    connect(pmLoadFromFile, &QAction::triggered, this,
            [this, hook] { hook(LoadFromFileClick, "Map fragment insertion"); });
    connect(pmParams, &QAction::triggered, this, [this] { Main_.mParamsClick(); });
    connect(pmSoundAll, &QAction::triggered, this, [this] { pmSoundAllClick(); });

    Ask = [this](const QString& text) {
        return QMessageBox::question(&Main_, "Внимание", text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // The cursor callbacks convert between canvas and screen coordinates, which keeps callers in
    // canvas terms.
    CursorPos = [this] { return Main_.Canvas()->mapFromGlobal(QCursor::pos()); };
    SetCursorPos = [this](QPoint at) { QCursor::setPos(Main_.Canvas()->mapToGlobal(at)); };

    // Key events are taken from the main window, and mouse moves and releases from the canvas.
    main.installEventFilter(this);
    canvas->installEventFilter(this);
}

TMapEditing::~TMapEditing() = default;

bool TMapEditing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == &Main_) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Every key press restarts the hover hint.
            Main_.HoverHint().Restart();
            if (FormKeyDown(PositionKey(*key), key->modifiers()))
                return true;
        }
        break;
    case QEvent::KeyRelease:
        if (watched == &Main_) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat releases are skipped, so a held key reaches FormKeyUp once, when it
            // really goes up.
            if (!key->isAutoRepeat())
                FormKeyUp(PositionKey(*key));
        }
        break;
    case QEvent::MouseMove:
        if (watched == Main_.Canvas()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            FormMouseMove(at.x(), at.y());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == Main_.Canvas())
            FormMouseUp();
        break;
    default:
        break;
    }
    // Apart from a key press that FormKeyDown consumes, every event continues to its normal
    // handlers.
    return QObject::eventFilter(watched, event);
}

// --- hit tests

std::shared_ptr<TGraphPoint> TMapEditing::ObjectAtPicture(std::int32_t x, std::int32_t y) const {
    const TPointPainter& painter = Main_.Canvas()->Painter();
    // Where pictures overlap, the first object in PointList order wins.
    return PointList.FindFirst([&](const TGraphPoint& p) { return painter.HitPicture(p, x, y); });
}

std::shared_ptr<TGraphPoint> TMapEditing::ObjectAtCaption(std::int32_t x, std::int32_t y) const {
    const TPointPainter& painter = Main_.Canvas()->Painter();
    // The caption's size needs the font, not the list: walk a copy.
    for (const auto& p : PointList.Snapshot())
        if (painter.HitCaption(*p, x, y))
            return p;
    return nullptr;
}

TText* TMapEditing::TextAtPoint(std::int32_t x, std::int32_t y) const {
    const std::int32_t page = Main_.CurrentPageIndex();
    // Only texts on the current page are hit. TextAtPointAnyPage ignores the page and tests the
    // label rectangle with its right and bottom edges included.
    return Main_.FindMapText([&](const TText& text) { return text.HitTest(x, y, page); });
}

TText* TMapEditing::TextAtPointAnyPage(std::int32_t x, std::int32_t y) const {
    return Main_.FindMapText([&](const TText& text) {
        const TMapLabel* label = text.Label();
        return label && label->x() <= x && x <= label->x() + label->width() && label->y() <= y &&
               y <= label->y() + label->height();
    });
}

TText* TMapEditing::TextOfLabel(const TMapLabel* label) const {
    if (!label)
        return nullptr;
    return Main_.FindMapText([&](const TText& text) { return text.Label() == label; });
}

TText* TMapEditing::FrameText() const {
    // The text is looked up again from the label on each call rather than stored.
    return TextOfLabel(FrameText_.data());
}

// --- the selection

bool TMapEditing::FrameVisible() const {
    return FrameShown_;
}

TEditRect TMapEditing::FrameRect() const {
    return Frame_;
}

void TMapEditing::SetFrameRect(const TEditRect& r) {
    Frame_ = r;
    // Negative width or height is clamped to zero for the widget only; Frame_ keeps the signed
    // values.
    ShapeSelect->setGeometry(r.Left, r.Top, std::max(r.Width, 0), std::max(r.Height, 0));
}

void TMapEditing::ShowSelectionFrame(bool show) {
    FrameShown_ = show;
    ShapeSelect->setVisible(show);
    PlaceSelectionHandles(show);
    ShapeSelect->raise();
    if (!show)
        FrameText_.clear();
}

void TMapEditing::PlaceSelectionHandles(bool show) {
    // Handles are moved only while the frame is shown, using the FrameShown_ that
    // ShowSelectionFrame has just set. Their visibility follows show in any case.
    if (FrameShown_) {
        const THandlePlaces places = PlaceHandles(Frame_);
        for (int tag = HandleLT; tag <= HandleRB; ++tag) {
            Handles_[tag - 1]->move(places[tag - 1].X, places[tag - 1].Y);
            Handles_[tag - 1]->raise();
        }
    }
    for (TSelectionHandle* handle : Handles_)
        handle->setVisible(show);
}

int TMapEditing::CollectFrameObjects() {
    // The selection is rebuilt from scratch, and a hidden frame selects nothing. Objects are taken
    // in PointList order when their painted area meets the frame, given as left, top, right,
    // bottom.
    State.SelectionList.clear();
    if (!FrameShown_)
        return 0;
    const TPointPainter& painter = Main_.Canvas()->Painter();
    const TEditRect r = Frame_;
    for (const auto& p : PointList.Snapshot())
        if (painter.IntersectsRect(*p, r.Left, r.Top, r.Left + r.Width, r.Top + r.Height))
            State.SelectionList.push_back(p);
    return static_cast<int>(State.SelectionList.size());
}

int TMapEditing::SelectObjectsInFrame() {
    const int count = CollectFrameObjects();
    StatusMessage("Выделено объектов: " + std::to_string(count), 10);
    return count;
}

TText* TMapEditing::FrameCentreText() const {
    if (!FrameShown_)
        return nullptr;
    // The halving is integer: a frame at 10, 10 of 15 x 9 is tested at 17, 14.
    return TextAtPoint(Frame_.Left + Frame_.Width / 2, Frame_.Top + Frame_.Height / 2);
}

void TMapEditing::SelectFrameText(TText* text) {
    if (!text || !text->Label())
        return;
    // The frame takes the label's geometry, and the FrameOnText mode makes handle drags resize the
    // label through FitFrameText.
    FrameText_ = text->Label();
    const QRect bounds = text->Label()->geometry();
    SetFrameRect({bounds.x(), bounds.y(), bounds.width(), bounds.height()});
    State.FrameMode = FrameOnText;
    ShowSelectionFrame(true);
}

QRect TMapEditing::Frame() const {
    return QRect(Frame_.Left, Frame_.Top, Frame_.Width, Frame_.Height);
}

int TMapEditing::SelectFrame(const QRect& frame) {
    SetFrameRect({frame.x(), frame.y(), frame.width(), frame.height()});
    // Unlike SelectObjectsInFrame, this shows no status message and only returns the count.
    State.FrameMode = FrameIdle;
    ShowSelectionFrame(true);
    return CollectFrameObjects();
}

void TMapEditing::ForgetObject(const TGraphPoint& object) {
    // Entries whose object is already gone are dropped as well.
    std::erase_if(State.SelectionList, [&object](const std::weak_ptr<TGraphPoint>& ref) {
        const auto held = ref.lock();
        return !held || held.get() == &object;
    });
}

void TMapEditing::DropSelection() {
    State.SelectionList.clear();
    ShowSelectionFrame(false);
}

void TMapEditing::FitFrameText() {
    TText* text = FrameText();
    if (!text || !text->Label())
        return;
    text->Label()->SetAutoSize(false);
    text->Label()->setGeometry(Frame_.Left, Frame_.Top, std::max(Frame_.Width, 0),
                               std::max(Frame_.Height, 0));
    // The label gets the frame's rectangle with width and height clamped at zero, like the frame
    // widget, and the map is marked modified.
    Main_.MapModified = true;
}

void TMapEditing::MoveSelectionBy(std::int32_t dx, std::int32_t dy) {
    TMapCanvas& canvas = *Main_.Canvas();
    for (const auto& object : State.Selection()) {
        // The old and new places are both invalidated, so the object is repainted where it was and
        // where it now is.
        canvas.Painter().Invalidate(canvas, *object);
        object->SetPosition(object->Left + dx, object->Top + dy);
        canvas.Painter().Invalidate(canvas, *object);
    }
}

void TMapEditing::MoveObjectTo(TGraphPoint& object, std::int32_t x, std::int32_t y) {
    TMapCanvas& canvas = *Main_.Canvas();
    canvas.Painter().Invalidate(canvas, object);
    object.SetPosition(x, y);
    canvas.Painter().Invalidate(canvas, object);
}

// --- the map's mouse

bool TMapEditing::StartDrag(std::int32_t x, std::int32_t y) {
    // A drag already under way continues. Otherwise a picture is tried before a caption, and the
    // grab offset keeps the pointer's distance from the object's or the caption's top-left corner.
    if (LiveObject(State.DraggedObject))
        return true;
    if (auto object = ObjectAtPicture(x, y)) {
        State.DraggedObject = object;
        State.DragGrabOffset = {x - object->Left, y - object->Top};
        return true;
    }
    if (auto object = ObjectAtCaption(x, y)) {
        const TPointRect caption = Main_.Canvas()->Painter().CaptionRect(*object);
        State.CaptionDragObject = object;
        State.DragGrabOffset = {x - caption.Left, y - caption.Top};
        return true;
    }
    return false;
}

void TMapEditing::EmptyMapMouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y) {
    // Any button other than left clears the relation lines and opens the empty-map menu at the
    // press point.
    if (button != Qt::LeftButton) {
        if (ClearMapLinks)
            ClearMapLinks();
        State.PopupPoint = {x, y};
        PopupMenu2Popup(x, y);
        return;
    }
    // In move mode a left press starts a zero-size rubber band at the press point; otherwise it
    // only drops a shown selection.
    if (MapMove) {
        State.FrameAnchor = {x, y};
        SetFrameRect({x, y, 0, 0});
        ShapeSelect->raise();
        State.FrameMode = FrameBand;
        ShowSelectionFrame(true);
        return;
    }
    if (FrameShown_)
        DropSelection();
}

void TMapEditing::FormMouseMove(std::int32_t x, std::int32_t y) {
    TMapCanvas& canvas = *Main_.Canvas();
    if (auto object = LiveObject(State.DraggedObject)) {
        // Grabbed at offset (5, 7) with the pointer at (105, 57), the object goes to (100, 50).
        // offset is this event's shift, which linked objects also take.
        const TEditPoint to{x - State.DragGrabOffset.X, y - State.DragGrabOffset.Y};
        const TEditPoint offset{to.X - object->Left, to.Y - object->Top};
        MoveObjectTo(*object, to.X, to.Y);
        Main_.MapModified = true;
        // Other objects follow only when MoveLinked is set, the dragged object is a polled device
        // and its new place is inside the map area. Each object with the same name then moves only
        // if its own new place is inside too.
        if (InMapArea(to, canvas.width(), canvas.height()) && MoveLinked && object->IsPolledDevice()) {
            const std::string name = object->GetName();
            for (const auto& other : PointList.Snapshot()) {
                if (other == object || other->GetName() != name)
                    continue;
                const TEditPoint shifted{other->Left + offset.X, other->Top + offset.Y};
                if (InMapArea(shifted, canvas.width(), canvas.height()))
                    MoveObjectTo(*other, shifted.X, shifted.Y);
            }
        }
        return;
    }
    if (auto object = LiveObject(State.CaptionDragObject)) {
        const std::int32_t dx = x - State.DragGrabOffset.X - object->Left;
        // The vertical offset is measured from the bottom of the picture, hence the image height.
        // Both offsets are clamped to a signed byte.
        const std::int32_t dy = y - State.DragGrabOffset.Y - object->Top - ImageHeight(*object);
        canvas.Painter().InvalidateCaption(canvas, *object);
        object->Displacement = ClampCaptionOffset(dx);
        object->DisplacementY = ClampCaptionOffset(dy);
        Main_.MapModified = true;
        canvas.Painter().InvalidateCaption(canvas, *object);
        return;
    }
    if (State.FrameMode == FrameBand) {
        SetFrameRect(RubberBand(State.FrameAnchor, {x, y}));
        ShowSelectionFrame(true);
        return;
    }
    // A move of more than 3 pixels from the last hover point on either axis restarts the hint;
    // smaller moves keep it.
    if (std::abs(x - State.HoverPoint.X) > 3 || std::abs(y - State.HoverPoint.Y) > 3) {
        State.HoverPoint = {x, y};
        Main_.HoverHint().Restart();
    }
}

void TMapEditing::FormMouseUp() {
    State.GrabbedHandle = HandleNone;
    // The relation lines end the release (the object menu's mouse removes them).
    if (!Main_.Mouse().Press.LinkLineList.empty())
        return;
    // Ending an object or caption drag is all a release does.
    if (!State.DraggedObject.expired()) {
        State.DraggedObject.reset();
        return;
    }
    if (!State.CaptionDragObject.expired()) {
        State.CaptionDragObject.reset();
        return;
    }
    if (State.FrameMode == FrameBand || State.FrameMode == FrameDragAlone) {
        State.FrameMode = FrameIdle;
        // A band or an alone-dragged frame under 8 pixels either way drops the selection; for
        // example, 20 x 6 is dropped.
        if (Frame_.Width < MinimumBand || Frame_.Height < MinimumBand) {
            DropSelection();
            return;
        }
        // A frame that holds no objects but is centred on a text snaps to that text.
        if (SelectObjectsInFrame() == 0)
            if (TText* text = FrameCentreText()) {
                SelectFrameText(text);
                return;
            }
    }
    // Every other release ends here and forgets the fitted label.
    EndResize();
}

void TMapEditing::EndResize() {
    FrameText_.clear();
}

// --- the frame's mouse

void TMapEditing::ShapeSelectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
    State.LastShiftState = static_cast<int>(modifiers);
    if (button == Qt::LeftButton) {
        // Every drag of the frame is a move.
        if (!MapMove)
            return;
        const QPoint screen = ShapeSelect->mapToGlobal(at);
        // With Shift, a non-empty selection is dragged along with the frame; with no selection,
        // the frame moves alone if it is fitted to a text, and otherwise the press does nothing.
        // Without Shift, the frame moves alone and drops its text.
        if (modifiers & Qt::ShiftModifier) {
            if (!State.Selection().empty()) {
                State.FrameMode = FrameDragSelection;
                FrameText_.clear();
            } else if (FrameText()) {
                State.FrameMode = FrameDragAlone;
            } else {
                return;
            }
        } else {
            FrameText_.clear();
            State.FrameMode = FrameDragAlone;
        }
        // The anchor is in screen coordinates, the same coordinates ShapeSelectDragOver receives.
        State.FrameAnchor = {screen.x(), screen.y()};
        ShapeSelect->raise();
        return;
    }
    if (button == Qt::RightButton) {
        // The menu point is converted from frame coordinates to canvas coordinates.
        const QPoint where(Frame_.Left + at.x(), Frame_.Top + at.y());
        if (PopupSelectionMenu)
            PopupSelectionMenu(where);
        else
            ReportServiceUnavailable("Selection menu");
    }
}

void TMapEditing::ShapeSelectDragOver(QPoint screen) {
    if (State.FrameMode != FrameDragSelection && State.FrameMode != FrameDragAlone)
        return;
    const std::int32_t dx = screen.x() - State.FrameAnchor.X;
    const std::int32_t dy = screen.y() - State.FrameAnchor.Y;
    if (dx == 0 && dy == 0)
        return;
    // The anchor moves with each step, so dx and dy are increments. Screen (210, 100) after anchor
    // (200, 95) shifts the frame by (10, 5).
    State.FrameAnchor = {screen.x(), screen.y()};
    SetFrameRect({Frame_.Left + dx, Frame_.Top + dy, Frame_.Width, Frame_.Height});
    ShowSelectionFrame(true);
    if (State.FrameMode == FrameDragSelection) {
        MoveSelectionBy(dx, dy);
        Main_.MapModified = true;
    } else if (FrameText()) {
        FitFrameText();
    }
}

void TMapEditing::ShapeSelectDragDrop() {
    if (State.FrameMode == FrameDragSelection || State.FrameMode == FrameDragAlone)
        State.FrameMode = FrameIdle;
}

void TMapEditing::ShapeSelectEndDrag() {
    // After a drag the frame goes back to its text if it has one, or else reselects what lies
    // under it.
    if (FrameText())
        State.FrameMode = FrameOnText;
    else
        SelectObjectsInFrame();
}

void TMapEditing::ImageRBMouseDown(int tag) {
    State.GrabbedHandle = tag;
    Handles_[tag - 1]->raise();
}

void TMapEditing::ImageLTMouseMove(int tag, QPoint at) {
    // Only the pressed handle follows the mouse.
    if (State.GrabbedHandle == HandleNone || State.GrabbedHandle != tag)
        return;
    // Resizing the frame of a text edits the text.
    if (State.FrameMode == FrameOnText && !MapEditPoint)
        return;
    THandlePlaces places;
    for (int t = HandleLT; t <= HandleRB; ++t)
        places[t - 1] = {Handles_[t - 1]->x(), Handles_[t - 1]->y()};
    // at is in the handle's own coordinates, so subtracting 4 makes the move bring the centre of
    // the 9-pixel handle under the pointer.
    places = MoveHandle(places, tag, at.x() - 4, at.y() - 4);
    for (int t = HandleLT; t <= HandleRB; ++t)
        Handles_[t - 1]->move(places[t - 1].X, places[t - 1].Y);
    // The frame is rebuilt from the moved handles, so the opposite corner stays where it was.
    SetFrameRect(FrameOfHandles(places));
    if (State.FrameMode == FrameOnText)
        FitFrameText();
}

void TMapEditing::ImageLTMouseUp() {
    State.GrabbedHandle = HandleNone;
    // Releasing a handle reselects the objects in the resized frame.
    SelectObjectsInFrame();
}

// --- common

void TMapEditing::StatusMessage(const std::string& text, int seconds) {
    Main_.RunTime().Actions.ShowStatusMessage(text, seconds);
}

void TMapEditing::Repaint() {
    // update() schedules a repaint of the whole canvas.
    Main_.Canvas()->update();
}
