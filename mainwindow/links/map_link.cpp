/*
 * Gives the link model its Qt widget and list. TMapLink paints the line, the number box and the
 * two end markers from the geometry TMapLinkModel keeps, and it measures text in its own font. It
 * passes mouse events to the callbacks the links editor sets. TMapLinkList holds the shown links
 * through guarded pointers, keeps the selected index in step with deletions, and destroys each
 * widget deferred.
 */
#include "mainwindow/links/map_link.h"

#include "ui/color_value.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TMapLink::TMapLink(QWidget* owner) : QWidget(owner) {
    // MeasureText uses this same font, so the number box fits the text that paintEvent draws.
    setFont(QFont("Tahoma", 8));
    // No background is filled, so the map stays visible wherever the link paints nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    // Hovering selects the link under the cursor.
    setMouseTracking(true);
}

TLinkSize TMapLink::MeasureText(std::string_view text) const {
    const QFontMetrics metrics(font());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(s), metrics.height()};
}

void TMapLink::BoundsChanged() {
    // The model calls this when its bounds change, and the widget's geometry follows Left, Top,
    // Width and Height in canvas coordinates.
    setGeometry(Left(), Top(), Width(), Height());
}

void TMapLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = GetLineWidth();
    // Start and end are kept in canvas coordinates, and subtracting Left and Top moves them into
    // the widget. For example, a start at (120, 80) with Left 100 and Top 60 paints at (20, 20).
    const QPoint s(GetStart().X - Left(), GetStart().Y - Top());
    const QPoint e(GetEnd().X - Left(), GetEnd().Y - Top());
    const QColor fill =
        GetSelected() ? QColor(255, 255, 0) : ColorValueToQColor(static_cast<std::int32_t>(GetTextColor()));

    // The pen is at least one pixel wide, even when the line width is 0.
    painter.setPen(QPen(ColorValueToQColor(static_cast<std::int32_t>(GetLineColor())), std::max(w, 1)));
    painter.drawLine(s.x() + w, s.y() + w, e.x() - w, e.y() - w);

    if (!GetText().empty()) {
        // One space on each side pads the text inside its box.
        const std::string label = " " + GetText() + " ";
        const TLinkSize size = MeasureText(label);
        // The box is drawn only when the widget is at least 24 wider or 16 taller than the padded
        // text. For text of 40 by 14 that needs a width of 64 or a height of 30. The box is
        // centred, one pixel larger than the text, and selected text is red.
        if (width() >= size.Width + 24 || height() >= size.Height + 16) {
            const int left = (width() - size.Width - 2) / 2;
            const int top = (height() - size.Height - 2) / 2;
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(fill);
            painter.drawRect(left, top, size.Width + 1, size.Height + 1);
            painter.setPen(GetSelected() ? QColor(255, 0, 0) : QColor(Qt::black));
            painter.drawText(QRect(left + 1, top + 1, size.Width, size.Height), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromStdString(label));
        }
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    // The markers are drawn last, over the line and box: a rounded square around the end and an
    // ellipse around the start.
    painter.drawRoundedRect(QRect(QPoint(e.x() - 7, e.y() - 7), QPoint(e.x() + 5, e.y() + 5)), 3, 3);
    painter.drawEllipse(QRect(QPoint(s.x() - 6, s.y() - 6), QPoint(s.x() + 7, s.y() + 7)));
}

void TMapLink::mousePressEvent(QMouseEvent* event) {
    // Positions are passed on in the link's own coordinates; the editor adds the link's x() and
    // y() to get canvas coordinates.
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void TMapLink::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(*this, at.x(), at.y());
}

void TMapLink::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(*this, at.x(), at.y());
}

TMapLinkList::~TMapLinkList() {
    Clear();
}

TMapLink* TMapLinkList::Add(QWidget* owner) {
    // The owner widget becomes the Qt parent; the list keeps only a QPointer that turns null if
    // the parent destroys the link.
    auto* link = new TMapLink(owner);
    Items_.push_back(link);
    return link;
}

TMapLink* TMapLinkList::Get(int index) const {
    // Gives null both for an out-of-range index and for a link that is already destroyed.
    return index >= 0 && index < Count() ? Items_[static_cast<std::size_t>(index)].data() : nullptr;
}

int TMapLinkList::IndexOf(const TMapLinkModel* link) const {
    for (int i = 0; i < Count(); ++i)
        if (TMapLink* item = Get(i); item && static_cast<const TMapLinkModel*>(item) == link)
            return i;
    return -1;
}

void TMapLinkList::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    TMapLink* link = Get(index);
    Items_.erase(Items_.begin() + index);
    // The selection follows the shift. With 3 selected, deleting 1 leaves 2 selected, and deleting
    // 3 leaves nothing selected.
    if (Selected_ == index)
        Selected_ = -1;
    else if (Selected_ > index)
        --Selected_;
    // A null entry only leaves the list.
    if (!link)
        return;
    link->hide();
    // Clearing the callbacks stops a widget that is still alive until deleteLater from reaching
    // the editor.
    link->OnMouseDown = nullptr;
    link->OnMouseMove = nullptr;
    link->OnMouseUp = nullptr;
    // Deferred because Delete can run inside one of this link's own mouse handlers.
    link->deleteLater();
}

void TMapLinkList::Remove(const TMapLinkModel* link) {
    const int index = IndexOf(link);
    if (index >= 0)
        Delete(index);
}

void TMapLinkList::Clear() {
    while (!Items_.empty())
        Delete(0);
}

void TMapLinkList::Select(int index) {
    // Repeating the current selection does nothing, so hovering does not raise the link again.
    // Select(-1) deselects all links and raises none.
    if (index == Selected_)
        return;
    Selected_ = index;
    for (int i = 0; i < Count(); ++i)
        if (TMapLink* link = Get(i))
            link->SetSelected(i == index);
    if (TMapLink* link = Get(index))
        link->raise();
}

void TMapLinkList::SelectAt(int x, int y) {
    // The first link in list order that the point hits wins, not the topmost one.
    for (int i = 0; i < Count(); ++i)
        if (TMapLink* link = Get(i); link && link->IsPointed(x, y)) {
            Select(i);
            return;
        }
}

void TMapLinkList::Unselect() {
    if (Selected_ < 0)
        return;
    Selected_ = -1;
    for (const auto& link : Items_)
        if (link)
            link->SetSelected(false);
}

void TMapLinkList::Refresh() {
    // Passes only the live models, so destroyed links take no part in the clash marking.
    std::vector<TMapLinkModel*> links;
    for (const auto& link : Items_)
        if (link)
            links.push_back(link.data());
    RefreshLinks(links);
}
