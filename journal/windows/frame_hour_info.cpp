/*
 * Drives one strip of the hourly window. SetHour stores the hour start in Events.Base and sets the
 * caption, and AddInterval clips each span to that hour and refreshes the total label. Pixel and
 * time conversions go to the hour-scale helpers at the drawing area's current width. The mouse
 * handlers keep CursorTime on the time under the pointer, so the hint, the right-click callback
 * and the hour details all read it.
 */
#include "journal/windows/frame_hour_info.h"

#include "journal/intervals/duration.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/form_info.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kDefaultWidth = 859;
constexpr int kRightMargin = 132;

} // namespace

TFrameHourInfo::TFrameHourInfo(QWidget* owner)
    : TTimelineStrip(owner, "FrameHInfo", kDefaultWidth, kRightMargin) {
    // Both lambdas capture this, so they are only valid while the strip exists.
    PaintBox1->OnMouseMove = [this](QMouseEvent* event) { PaintBox1MouseMove(event); };
    PaintBox1->OnMouseDown = [this](QMouseEvent* event) { PaintBox1MouseDown(event); };
}

void TFrameHourInfo::SetHour(TDateTime hourStart) {
    Events.Base = hourStart;
    Label1->setText(QString::fromStdString(HourCaption(hourStart)));
}

void TFrameHourInfo::AddInterval(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm) {
    Events.AddClippedToHour(start, end, std::move(alarm));
    // The total is recomputed from every interval after each addition and passed through
    // HourTotalShown before it is formatted.
    LabelTime->setText(QString::fromStdString(StripTotalText(HourTotalShown(TotalSeconds()))));
}

int TFrameHourInfo::TimeToX(TDateTime t) const {
    return HourTimeToX(t, PaintBox1->width());
}

TDateTime TFrameHourInfo::XToTime(int x) const {
    return HourXToTime(x, PaintBox1->width(), Events.Base);
}

void TFrameHourInfo::ShowMark(const OneEvent& interval) {
    const int left = PaintBox1->x();
    // TimeToX gives drawing-area pixels, so PaintBox1's left offset in the strip is added to place
    // the mark in the strip's coordinates. Unlike the day strip, the mark is not widened by a
    // pixel on each side.
    SetMark(TimeToX(interval.Start) + left, TimeToX(interval.End) + left);
}

std::string TFrameHourInfo::HintAt(TDateTime t) const {
    return HourStripHint(Events, t);
}

void TFrameHourInfo::PaintBox1MouseMove(QMouseEvent* event) {
    // CursorTime is set before UpdateHint so that the hint reads the time under the pointer.
    CursorTime = XToTime(static_cast<int>(event->position().x()));
    UpdateHint();
}

void TFrameHourInfo::PaintBox1MouseDown(QMouseEvent* event) {
    // CursorTime is set before either branch, so both the right-click callback and the details
    // window use the pressed time.
    CursorTime = XToTime(static_cast<int>(event->position().x()));
    if (event->button() == Qt::RightButton) {
        if (OnRightClick)
            OnRightClick(this);
        return;
    }
    // Any button other than the right one opens the hour's details at once, on the press rather
    // than on a click.
    ShowHourDetails(this, this, false);
}
