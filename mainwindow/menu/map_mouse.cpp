/*
 * Connects the map canvas to the object press rules. The constructor builds PopupMenu1 from the
 * menu design, one action per MenuItem, and routes each action's trigger to Press.MenuCommand. It
 * also installs this object as the event filter of both the main window and its canvas. Key events
 * on the window set or clear Press.HeldKey, and a canvas press goes through FormMouseDown, which
 * asks ObjectAt for the object and lets Press decide, falling back to a Shift drag or an empty-map
 * press. Press calls back through the IObjectPressHost overrides for menus, prompts, status text,
 * redraws and windows, and a canvas release clears the relation lines and the link drag.
 */
#include "mainwindow/menu/map_mouse.h"

#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/services/main_window_messages.h"
#include "core/services/unavailable_service.h"
#include "journal/windows/alarm_window_openers.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/links/map_links.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/menu/held_keys.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "mainwindow/timers/hover_hint.h"
#include "ui/color_value.h"
#include "ui/dialogs/form_sh_num.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

namespace {

// The relation lines over the map; lets the mouse through.
class TRelationLinesView : public QWidget {
public:
    // The view is sized to the whole canvas so each line, given in canvas coordinates, lands where
    // it was computed; the two attributes let clicks reach the map and skip filling the
    // background.
    TRelationLinesView(QWidget* canvas, const std::vector<TRelationLine>& lines)
        : QWidget(canvas), Lines_(lines) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(canvas->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const auto& line : Lines_) {
            painter.setPen(QPen(ColorValueToQColor(static_cast<std::int32_t>(line.Colour)), 1));
            painter.drawLine(line.X1, line.Y1, line.X2, line.Y2);
        }
    }

private:
    // This is held by reference, not copied, so each repaint draws whatever the list holds at that
    // moment.
    const std::vector<TRelationLine>& Lines_;
};

// Any button other than right or middle, extra buttons included, counts as the left button.
PressButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        return PressButton::Right;
    if (button == Qt::MiddleButton)
        return PressButton::Middle;
    return PressButton::Left;
}

} // namespace

TMapMouse::TMapMouse(TLiftMain& main) : QObject(&main), Press(*this), AnswerHost(main.Events()), Main_(main) {
    // By default this blocks in QDialog::exec and returns its result code, which AskLoopNumber
    // compares with Accepted.
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    PopupMenu1 = new QMenu(&main);
    PopupMenu1->setObjectName("PopupMenu1");
    const TObjectMenuState design = ObjectMenuDesign();
    // Items_ is indexed by the MenuItem value. A caption of "-" becomes a separator, which still
    // gets its slot so PopupObjectMenu can show or hide it by index.
    for (int i = 0; i < MenuItemCount; ++i) {
        const auto item = static_cast<MenuItem>(i);
        QAction* action = design.Items[i].Caption == "-"
                              ? PopupMenu1->addSeparator()
                              : PopupMenu1->addAction(QString::fromStdString(design.Items[i].Caption));
        action->setObjectName(MenuItemName(item));
        // Only the sound item carries a check mark; PopupObjectMenu sets it from the decided menu
        // each time.
        if (item == MenuItem::pmSound)
            action->setCheckable(true);
        // The item is captured by value, so each action sends its own item.
        connect(action, &QAction::triggered, this, [this, item] { Press.MenuCommand(item); });
        Items_[i] = action;
    }
    // The hint hides while the menu is open.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { Main_.HoverHint().HideNow(); });
    // Both objects are filtered: key events are taken from the main window and mouse events from
    // the canvas, and eventFilter tells them apart by watched.
    main.installEventFilter(this);
    main.Canvas()->installEventFilter(this);
}

TMapMouse::~TMapMouse() = default;

// One snapshot serves both passes. Pictures win over captions, so where one object's caption
// overlaps another's picture the picture's owner is returned. Null entries and objects of other
// pages are skipped, and null is returned when nothing is hit.
std::shared_ptr<TGraphPoint> TMapMouse::ObjectAt(int x, int y) const {
    const TPointPainter& painter = Main_.Canvas()->Painter();
    const auto points = PointList.Snapshot();
    for (const auto& p : points)
        if (p && p->MapIndex == painter.CurrentPage() && painter.HitPicture(*p, x, y))
            return p;
    for (const auto& p : points)
        if (p && p->MapIndex == painter.CurrentPage() && painter.HitCaption(*p, x, y))
            return p;
    return nullptr;
}

// Any resize in progress ends and the modifier state is stored before the hit test.
// Press.CurrentPage is set first because the relation lines are built for that page.
void TMapMouse::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
    TPressKeys keys;
    keys.Button = ButtonOf(button);
    keys.Shift = modifiers & Qt::ShiftModifier;
    keys.Ctrl = modifiers & Qt::ControlModifier;
    keys.Alt = modifiers & Qt::AltModifier;
    TMapEditing& editing = Main_.Editing();
    editing.EndResize();
    editing.State.LastShiftState = static_cast<int>(modifiers);
    Press.CurrentPage = Main_.Canvas()->Painter().CurrentPage();
    const auto object = ObjectAt(x, y);
    // A press on an object hides its hover hint.
    if (object)
        Main_.HoverHint().HideNow();
    // ObjectMouseDown returns false for a StartDrag decision, which falls through to the Shift
    // drag below, but only while MapMove is set.
    if (object && Press.ObjectMouseDown(object, keys, x, y))
        return;
    if (keys.Shift && MapMove && editing.StartDrag(x, y))
        return;
    // A press on an object that neither Press nor the drag took goes no further; only a press on
    // empty map reaches EmptyMapMouseDown.
    if (!object)
        editing.EmptyMapMouseDown(button, x, y);
}

// The actions are reused, so each popup rewrites visibility, enabled state, check mark and caption
// from the decided menu and nothing carries over from the previous object. Separators keep their
// design caption. (x, y) is in canvas coordinates and is mapped to the screen.
void TMapMouse::PopupObjectMenu(const TObjectMenuState& menu, int x, int y) {
    for (int i = 0; i < MenuItemCount; ++i) {
        const TMenuItemState& state = menu.Items[i];
        QAction* action = Items_[i];
        action->setVisible(state.Visible);
        action->setEnabled(state.Enabled);
        if (action->isCheckable())
            action->setChecked(state.Checked);
        if (!action->isSeparator())
            action->setText(QString::fromStdString(state.Caption));
    }
    PopupMenu1->popup(Main_.Canvas()->mapToGlobal(QPoint(x, y)));
}

void TMapMouse::ShowStatus(const std::string& text) {
    Main_.RunTime().Actions.ShowStatusMessage(text, 5);
}

void TMapMouse::MarkMapModified() {
    Main_.MapModified = true;
}

void TMapMouse::RedrawObject(TGraphPoint& object) {
    Main_.Canvas()->Painter().Invalidate(*Main_.Canvas(), object);
}

// It reports the service as unavailable and gives no answer, so the AddressPrompt path of
// TObjectPress leaves the address unchanged.
std::optional<std::string> TMapMouse::AskAddress(const TGraphPoint&) {
    ReportServiceUnavailable("Address prompt");
    return std::nullopt;
}

// The spin box value is returned only when the dialog is accepted; a cancel or close gives
// nullopt. The range check is left to the caller.
std::optional<int> TMapMouse::AskLoopNumber(const TGraphPoint& object, int count, int position) {
    TFormShNum form(&Main_);
    form.setWindowTitle(QString::fromStdString(object.GetName()));
    form.SetLoops(count, position);
    form.move(Main_.Canvas()->mapToGlobal(QPoint(object.Left - 8, object.Top + 52)));
    if (RunModal(form) != QDialog::Accepted)
        return std::nullopt;
    return form.UpDown->value();
}

// With no answer, the ThresholdScan path leaves Porog and the modified flag untouched.
std::optional<std::uint8_t> TMapMouse::ScanThreshold(const TGraphPoint&) {
    ReportServiceUnavailable("Threshold scan");
    return std::nullopt;
}

// Returning false makes ClickProgramFirst false, so DefaultAction carries on with the object's own
// handling.
bool TMapMouse::RunClickProgram(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("Click programs");
    return false;
}

// This is true only when the object has a video tag and the main window started its video; false
// lets DefaultAction carry on.
bool TMapMouse::ShowObjectVideo(const std::shared_ptr<TGraphPoint>& object) {
    return object && object->GetVideoTag() && Main_.StartObjectVideo(*object);
}

void TMapMouse::PlayKeyClick() {
    ReportServiceUnavailable("Key click sound");
}

void TMapMouse::PostMainCommand(const std::shared_ptr<TGraphPoint>& object, int code) {
    if (object)
        Main_.PostCommand(ObjectParam(*object), code);
}

// Any earlier view is replaced, so only one is on the canvas; the QPointer makes deleting a null
// or already deleted view do nothing.
void TMapMouse::ShowRelationLines() {
    // The relations display keeps the hover hint away.
    Main_.HoverHint().HideNow();
    delete Lines_;
    Lines_ = new TRelationLinesView(Main_.Canvas(), Press.LinkLineList);
    Lines_->show();
}

// OpenObjectCommand gets the first chance. If it declines, the link editor, alarms and copy
// windows go to the main window's links, the alarm journal and the clipboard, and any other window
// falls back to the interface's default.
void TMapMouse::OpenWindow(ObjectWindow window, const std::shared_ptr<TGraphPoint>& object, int argument) {
    if (OpenObjectCommand(Main_, window, object))
        return;
    if (window == ObjectWindow::LinkEditor) {
        Main_.Links().pmMapLinkClick(object);
        return;
    }
    if (window == ObjectWindow::Alarms) {
        ShowObjectAlarms(&Main_, object);
        return;
    }
    if (window == ObjectWindow::Copy) {
        Main_.Clipboard().pmCopyClick(object);
        return;
    }
    IObjectPressHost::OpenWindow(window, object, argument);
}

// No event is consumed: after the bookkeeping each event goes on to QObject::eventFilter, so the
// window and canvas still receive it.
bool TMapMouse::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only keys on the main window count. A code of 0 (a modifier) leaves the held key as it
        // was, so pressing Shift while a letter is held keeps the letter.
        if (watched == &Main_)
            if (const int code = HeldKeyCode(*static_cast<QKeyEvent*>(event)))
                Press.HeldKey = code;
        break;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped so a key held down stays held, and releasing a modifier
        // does not clear the held key.
        if (watched == &Main_ && !key->isAutoRepeat() && HeldKeyCode(*key))
            Press.HeldKey = 0;
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == Main_.Canvas()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            FormMouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == Main_.Canvas()) {
            // The relation lines and the link drag end with the press.
            Press.LinkLineList.clear();
            delete Lines_;
            Press.LinkDrag.Active = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
