/*
 * Runs link editing on the main window's map canvas. Event filters on the window and canvas drive
 * both the link tool and the links view. The link tool's press draws a rubber TLinkToolLine that
 * follows the mouse until the release hands source and target to CompleteLink. The links view,
 * built by pmMapLinkClick with one TMapLink per target, routes presses on a link to the number
 * editor, to end drags, or to new links pulled from the start marker. DraggedLink_,
 * LinkPressPoint_ and LinkEndGrab_ carry a drag from press through moves to release. The class is
 * also the ILinkToolHost that the link core calls for the picker, captions, sound and map state.
 */
#include "mainwindow/links/map_links.h"

#include "core/map/point_geometry.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "mainwindow/dialogs/lamp_picker.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/links/frame_up_down.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/timers/hover_hint.h"
#include "ui/color_value.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr const char* LinkSound = "Wave\\Link.wav";

// The link tool's rubber line over the map; lets the mouse through.
class TLinkToolLine : public QWidget {
public:
    TLinkToolLine(QWidget* canvas, QPoint start, std::uint32_t colour)
        : QWidget(canvas), Start_(start), End_(start), Colour_(colour) {
        setObjectName("LinkToolLine");
        // The line covers the whole canvas yet lets mouse events through, so the canvas filter
        // keeps receiving the moves and the release.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(canvas->rect());
    }
    void MoveEndTo(QPoint end) {
        End_ = end;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(ColorValueToQColor(static_cast<std::int32_t>(Colour_)), 1));
        painter.drawLine(Start_, End_);
    }

private:
    QPoint Start_, End_;
    std::uint32_t Colour_;
};

} // namespace

TMapLinks::TMapLinks(TLiftMain& main) : QObject(&main), Main_(main) {
    // By default the picker runs with exec; tests replace RunModal.
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    // The canvas filter sees mouse events and the window filter sees keys.
    main.Canvas()->installEventFilter(this);
    main.installEventFilter(this);
    // Movement over the map without a button takes a link's selection away.
    main.Canvas()->setMouseTracking(true);
}

TMapLinks::~TMapLinks() {
    DestroyEditor();
    MapLinks.Clear();
}

TFrameUpDown* TMapLinks::LinkNumberEditor() const {
    return LinkNumberEditor_;
}

void TMapLinks::pmMapLinkClick(const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object))
        return;
    // Any earlier view and its editor go away before the new one is built, even if the source
    // turns out invalid.
    ClearMapLinks();
    const auto points = PointList.Snapshot();
    const auto source = LinkViewSource(object, points, Main_.CurrentPageIndex());
    if (!source)
        return;
    Main_.HoverHint().HideNow();
    ViewObject_ = object;
    for (const auto& target : LinkViewTargets(source, points))
        AddLink(source, target);
    // With no targets, one link without a target is shown. FreeLinkEnd looks for an end point
    // inside the canvas where no object lies; if it finds none, the end stays where AddLink left
    // it.
    if (MapLinks.Count() > 0)
        return;
    TMapLink* dangling = AddLink(source, nullptr);
    const TMapMouse& mouse = Main_.Mouse();
    const auto end =
        FreeLinkEnd(dangling->GetStart(), Main_.Canvas()->width(), Main_.Canvas()->height(),
                    [&](std::int32_t x, std::int32_t y) { return mouse.ObjectAt(x, y) != nullptr; });
    if (end)
        dangling->SetEnd(*end);
}

TMapLink* TMapLinks::AddLink(const std::shared_ptr<TGraphPoint>& from,
                             const std::shared_ptr<TGraphPoint>& to) {
    TMapLink* link = MapLinks.Add(Main_.Canvas());
    link->setObjectName("MapLink");
    link->OnMouseDown = [this](TMapLink& l, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        LinkMouseDown(l, b, m, x, y);
    };
    link->OnMouseMove = [this](TMapLink& l, int x, int y) { LinkMouseMove(l, x, y); };
    link->OnMouseUp = [this](TMapLink& l, int x, int y) { LinkMouseUp(l, x, y); };
    link->OnTextClick = [this](TMapLinkModel& l) { LinkTextPressed(l); };
    link->OnEndClick = [this](TMapLinkModel& l) { LinkEndPressed(l); };
    link->OnStartClick = [this](TMapLinkModel& l) { LinkStartPressed(l); };
    link->SetFrom(from);
    link->SetTo(to);
    // Each end present starts at the centre of its object; a missing object leaves that end unset
    // here.
    if (from)
        link->SetStart({CenterX(*from), CenterY(*from)});
    if (to)
        link->SetEnd({CenterX(*to), CenterY(*to)});
    link->UpdateBounds();
    link->show();
    link->raise();
    // Refreshing after each addition marks clashes again across all shown links.
    MapLinks.Refresh();
    return link;
}

void TMapLinks::ClearMapLinks() {
    DestroyEditor();
    MapLinks.Clear();
    // The links are deleted only later, so DraggedLink_ would still point at one; the drag is
    // dropped here.
    DraggedLink_ = nullptr;
}

void TMapLinks::DestroyEditor() {
    if (LinkNumberEditor_) {
        LinkNumberEditor_->hide();
        LinkNumberEditor_->deleteLater();
    }
    LinkNumberEditor_ = nullptr;
}

void TMapLinks::LinkMouseDown(TMapLink& link, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    // The press is stored in canvas coordinates: a press at (5, 7) on a link at (100, 40) gives
    // (105, 47).
    LinkPressPoint_ = QPoint(link.x() + x, link.y() + y);
    link.raise();
    link.MouseDownFunction(LinkPressPoint_.x(), LinkPressPoint_.y());
}

void TMapLinks::LinkMouseMove(TMapLink& link, int x, int y) {
    if (DraggedLink_) {
        // The dragged end keeps its offset from the grab point. A press at (205, 100) on an end at
        // (200, 100) gives a grab of (5, 0); the cursor at (305, 120) in canvas terms then puts
        // the end at (300, 120).
        DraggedLink_->SetEnd({x + link.x() - LinkEndGrab_.x(), y + link.y() - LinkEndGrab_.y()});
        return;
    }
    LinkPressPoint_ = QPoint(x + link.x(), y + link.y());
    // Without a drag, hovering selects the first link under the cursor.
    MapLinks.SelectAt(LinkPressPoint_.x(), LinkPressPoint_.y());
}

void TMapLinks::LinkMouseUp(TMapLink&, int, int) {
    TMapLink* dragged = DraggedLink_;
    if (!dragged)
        return;
    // The drag is cleared before the drop is resolved, so a rebuild or removal does not leave a
    // dangling drag.
    DraggedLink_ = nullptr;
    const TLinePoint end = dragged->GetEnd();
    const auto target = Main_.Mouse().ObjectAt(end.X, end.Y);
    const TLinkDrop drop = DropLinkEnd(*this, *dragged, target);
    if (drop.Rebuild) {
        // The object is locked before the view is cleared and is then shown again from scratch.
        // The method returns at once because the dragged link is already on its way out.
        const auto object = ViewObject_.lock();
        ClearMapLinks();
        pmMapLinkClick(object);
        return;
    }
    if (drop.RemoveLink)
        MapLinks.Remove(dragged);
}

void TMapLinks::LinkTextPressed(TMapLinkModel& model) {
    // An open editor closes first. A new one appears only when the model reports both a range and
    // a value and its widget is still listed.
    DestroyEditor();
    int minimum = 0, maximum = 0, value = 0;
    if (!model.GetMinMax(minimum, maximum) || !model.GetValue(value))
        return;
    const int index = MapLinks.IndexOf(&model);
    TMapLink* link = MapLinks.Get(index);
    if (!link)
        return;
    auto* editor = new TFrameUpDown(Main_.Canvas());
    const TLinePoint at = model.GetTextPoint();
    // The editor sits at the link's text point, 4 pixels to the left.
    editor->move(at.X - 4, at.Y);
    editor->SetRange(minimum, maximum);
    editor->UpDown1->setValue(value);
    // Both the button and Enter apply the number.
    connect(editor->Button1, &QPushButton::clicked, this, [this] { ApplyLinkNumber(); });
    editor->OnEnter = [this] { ApplyLinkNumber(); };
    editor->show();
    editor->raise();
    editor->UpDown1->setFocus();
    LinkNumberEditor_ = editor;
    EditedLink_ = link;
}

void TMapLinks::ApplyLinkNumber() {
    if (!LinkNumberEditor_)
        return;
    const int number = static_cast<std::uint16_t>(LinkNumberEditor_->UpDown1->value());
    // The map counts as modified only when SetValue reports success. The editor closes and clashes
    // are recomputed either way.
    if (EditedLink_ && EditedLink_->SetValue(number))
        Main_.MapModified = true;
    DestroyEditor();
    MapLinks.Refresh();
}

void TMapLinks::LinkEndPressed(TMapLinkModel& model) {
    const TLinePoint end = model.GetEnd();
    // The offset between the press and the current end lets LinkMouseMove keep the end under the
    // same spot of the cursor.
    LinkEndGrab_ = LinkPressPoint_ - QPoint(end.X, end.Y);
    DraggedLink_ = MapLinks.Get(MapLinks.IndexOf(&model));
}

void TMapLinks::LinkStartPressed(TMapLinkModel& model) {
    // A start press is ignored during an end drag.
    if (DraggedLink_)
        return;
    TMapLink* link = AddLink(model.GetFrom(), nullptr);
    // The new link starts dragged with its end at the press point and a zero grab. On release it
    // is dropped like any dragged end.
    link->SetEnd({LinkPressPoint_.x(), LinkPressPoint_.y()});
    link->raise();
    // The new end follows the cursor itself.
    LinkEndGrab_ = QPoint();
    DraggedLink_ = link;
}

void TMapLinks::MoveLinkTool(int x, int y) {
    const TLinkDrag& drag = Main_.Mouse().Press.LinkDrag;
    // Nothing happens unless the mouse press started a link drag. The rubber line is made at the
    // first move, from the drag's start point in its colour.
    if (!drag.Active)
        return;
    if (!ToolLine_) {
        ToolLine_ = new TLinkToolLine(Main_.Canvas(), QPoint(drag.X, drag.Y), drag.Colour);
        ToolLine_->show();
    }
    static_cast<TLinkToolLine*>(ToolLine_.data())->MoveEndTo(QPoint(x, y));
}

void TMapLinks::CompleteLinkTool(int x, int y) {
    TLinkDrag& drag = Main_.Mouse().Press.LinkDrag;
    // This comparison is passed on to CompleteLink unchanged.
    const bool white = drag.Colour == 0xFFFFFF;
    // Deleting through the QPointer nulls ToolLine_, so the next drag makes a new line.
    delete ToolLine_.data();
    drag.Active = false;
    const auto source = drag.Source.lock();
    // The drag is switched off and its source let go before completion, so events during
    // CompleteLink see no active drag.
    drag.Source.reset();
    CompleteLink(*this, source, Main_.Mouse().ObjectAt(x, y), white, x, y);
    Main_.Canvas()->update();
}

int TMapLinks::ChoosePanelEntry(TGraphPoint& panel) {
    TFormSelLed picker(&Main_);
    picker.SetUsed(panel);
    // The picker opens on screen beside the panel, 16 right and 24 down from the panel's corner on
    // the canvas.
    picker.move(Main_.Canvas()->mapToGlobal(QPoint(panel.Left + 16, panel.Top + 24)));
    RunModal(picker);
    return picker.Result();
}

bool TMapLinks::SetTextCaptionAt(std::int32_t x, std::int32_t y, const std::string& caption) {
    // The caption is set on a text at that point on any page; the result is false when there is
    // none.
    TMapLabel* label = Main_.TextAtPointAnyPage(x, y);
    if (!label)
        return false;
    label->SetCaption(QString::fromStdString(caption));
    return true;
}

void TMapLinks::PlayLinkSound() {
    Main_.Events().AnnouncementQueue().Add(LinkSound);
}

void TMapLinks::UpdateHint(TGraphPoint& object) {
    Main_.UpdateHint(object);
    Main_.Canvas()->Painter().Invalidate(*Main_.Canvas(), object);
}

void TMapLinks::MarkMapModified() {
    Main_.MapModified = true;
}

bool TMapLinks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Main_ && event->type() == QEvent::KeyPress) {
        // Esc takes the links away, Enter applies an open number editor.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is not consumed and still reaches the window.
        if (key == Qt::Key_Escape)
            ClearMapLinks();
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ApplyLinkNumber();
    }
    if (watched != Main_.Canvas())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Movement over the map itself ends a link's selection and end drag.
        MapLinks.Unselect();
        DraggedLink_ = nullptr;
        if (Main_.Mouse().Press.LinkDrag.Active) {
            MoveLinkTool(at.x(), at.y());
            // Consuming the event keeps the canvas's own handling out while the link tool is
            // active.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (Main_.Mouse().Press.LinkDrag.Active) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            CompleteLinkTool(at.x(), at.y());
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A right or middle press on the empty map takes the links away.
        const QPoint at = mouse->position().toPoint();
        // Plugin objects count as objects here too. Left presses never clear the links, and the
        // press goes on to the canvas.
        if (mouse->button() != Qt::LeftButton && !Main_.Mouse().ObjectAt(at.x(), at.y()) &&
            !Main_.PluginObjectAt(at.x(), at.y()))
            ClearMapLinks();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
