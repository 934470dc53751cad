/*
 * Builds the frame shared by the timeline strips: a sunken bevel across the strip, a raised
 * caption box with its label, a drawing area, a total-time label and a red mark rectangle that
 * starts hidden. The drawing area hands its paint and mouse events to callbacks, and the strip
 * sets only OnPaint here. That paint renders Events into an offscreen white image through
 * PaintTimeline, using the derived strip's TimeToX and HourScale, then copies the image out.
 * LayoutChildren places every child from the current width and has to run after each size change.
 */
#include "journal/windows/timeline_strip.h"

#include "journal/intervals/alarm_display.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/timeline_painter.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// The counter is incremented before use, so the first strip made is numbered 1.
int TimelineFrameCounter = 0;

namespace {

// The red rectangle over a marked interval; the mouse goes through it.
class TShapeMark : public QWidget {
public:
    // Passing the mouse through lets the paint box underneath keep its tooltip and mouse events
    // while the mark covers it.
    explicit TShapeMark(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::red, 2));
        painter.setBrush(Qt::NoBrush);
        // With the 1-pixel inset and the 2-pixel pen, the outline stays inside the widget's
        // bounds.
        painter.drawRect(QRect(1, 1, width() - 2, height() - 2));
    }
};

QFont Tahoma(int pixels, bool bold = false) {
    QFont font("Tahoma");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TStripPaintBox::TStripPaintBox(QWidget* parent) : QWidget(parent) {
    // The opaque attribute is backed by PaintBox1Paint, which copies an image covering the whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TStripPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}

void TStripPaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove(event);
}

void TStripPaintBox::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown)
        OnMouseDown(event);
}

void TStripPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged outside the box before release does not count as a click, and only
    // the left button clicks.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

TTimelineStrip::TTimelineStrip(QWidget* owner, const char* namePrefix, int defaultWidth, int rightMargin)
    : QFrame(owner), RightMargin_(rightMargin) {
    // With three strips made before it and the prefix "Day", this strip is named "Day4".
    setObjectName(QString(namePrefix) + QString::number(++TimelineFrameCounter));
    setFont(Tahoma(11));
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel2 = new QFrame(this);
    Bevel2->setFrameShape(QFrame::Box);
    Bevel2->setFrameShadow(QFrame::Raised);
    Bevel2->setGeometry(8, 8, 89, 41);
    Label1 = new QLabel("-----", Bevel2);
    Label1->setFont(Tahoma(16, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 0, 89, 41);
    PaintBox1 = new TStripPaintBox(this);
    LabelTime = new QLabel("----------------", this);
    LabelTime->setFont(Tahoma(12));
    LabelTime->setAlignment(Qt::AlignCenter);
    ShapeMark = new TShapeMark(this);
    ShapeMark->hide();
    PaintBox1->OnPaint = [this](QPainter& painter) { PaintBox1Paint(painter); };
    resize(defaultWidth, StripHeight);
    LayoutChildren();
}

void TTimelineStrip::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayoutChildren();
}

// Also called directly: a strip of a hidden window gets its resize event only when shown.
void TTimelineStrip::LayoutChildren() {
    Bevel1->setGeometry(8, 8, width() - 16, 41);
    // The drawing area runs from x 104 to RightMargin_ short of the right edge. For width 600 and
    // margin 150 it is 346 wide. The floor of 1 keeps the width positive on a strip narrower than
    // 104 plus the margin.
    PaintBox1->setGeometry(104, 12, std::max(1, width() - 104 - RightMargin_), 32);
    // The total label is pinned 140 pixels in from the right edge, so it moves with the width.
    LabelTime->setGeometry(width() - 140, 20, 129, 15);
    // Raising after each layout keeps the mark above the paint box and labels it overlaps.
    ShapeMark->raise();
}

void TTimelineStrip::PlaceInRow(int row, int areaWidth) {
    // The strip is 20 pixels narrower than the area; row 2 sits at y 110.
    setGeometry(0, row * StripHeight, areaWidth - 20, StripHeight);
    LayoutChildren();
}

void TTimelineStrip::HideMark() {
    ShapeMark->hide();
}

void TTimelineStrip::SetMark(int x1, int x2) {
    const MarkSpan span = MarkSpanOf(x1, x2);
    // The mark is 40 pixels high from y 8, which covers the bevel band laid out at y 8.
    ShapeMark->setGeometry(span.Left, 8, span.Width, 40);
    ShapeMark->raise();
    ShapeMark->show();
}

QString TTimelineStrip::HintText() const {
    return PaintBox1->toolTip();
}

void TTimelineStrip::UpdateHint() {
    // The tooltip is rebuilt from CursorTime, so callers set CursorTime before calling this.
    PaintBox1->setToolTip(QString::fromStdString(HintAt(CursorTime)));
}

void TTimelineStrip::PaintBox1Paint(QPainter& painter) {
    const int w = PaintBox1->width(), h = PaintBox1->height();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter bitmap(&image);
        TimelinePaint paint;
        paint.Width = w;
        paint.Height = h;
        paint.HourScale = HourScale();
        // The atomic scheme and gradient are read once per paint, so one frame never mixes two
        // settings.
        paint.Scheme = AlarmsKind.load();
        paint.Gradient = AlarmsGradient.load();
        paint.TopColour = TopColour;
        paint.BottomColour = BottomColour;
        paint.TimeToX = [this](TDateTime t) { return TimeToX(t); };
        PaintTimeline(bitmap, paint, Events);
    }
    painter.drawImage(0, 0, image);
}

void TTimelineStrip::PaintTo(QPainter& painter) {
    // render draws the frame together with all its children, including the mark if it is shown.
    render(&painter);
}
