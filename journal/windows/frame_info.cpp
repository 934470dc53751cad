/*
 * Drives one strip of a day. SetDay sets Events.Base to the start of the day, and AddInterval or
 * AddAlarm clip spans to that day and refresh the total label. A right press goes to OnRightClick.
 * Any other click computes the hour under the cursor and opens a new hourly window there. That
 * window is given Register and PointFilter, and any hourly window already open is replaced. The
 * two free functions open a details window for the whole day or for the cursor time.
 */
#include "journal/windows/frame_info.h"

#include "journal/intervals/timeline_scale.h"
#include "journal/windows/form_hour_alarms.h"
#include "journal/windows/form_info.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int kDefaultWidth = 862;
constexpr int kRightMargin = 137;

} // namespace

TFrameInfo::TFrameInfo(QWidget* owner) : TTimelineStrip(owner, "FrameInfo", kDefaultWidth, kRightMargin) {
    PaintBox1->OnMouseMove = [this](QMouseEvent* event) { PaintBox1MouseMove(event); };
    PaintBox1->OnMouseDown = [this](QMouseEvent* event) { PaintBox1MouseDown(event); };
    PaintBox1->OnClick = [this] { PaintBox1Click(); };
}

void TFrameInfo::SetDay(TDateTime day) {
    // std::floor keeps only the whole-day part of the value. For example, 45000.75 becomes 45000.
    Events.Base = std::floor(day);
    Label1->setText(QString::fromStdString(DayCaption(day)));
}

void TFrameInfo::AddInterval(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm) {
    Events.AddClippedToDay(start, end, std::move(alarm));
    LabelTime->setText(QString::fromStdString(StripTotalText(TotalSeconds())));
}

void TFrameInfo::AddAlarm(const ALARM& alarm) {
    // The alarm is copied into a shared const object, so the strip keeps it even if the caller's
    // ALARM changes or goes away.
    AddInterval(alarm.Start, AlarmSpanEnd(alarm), std::make_shared<const ALARM>(alarm));
}

int TFrameInfo::TimeToX(TDateTime t) const {
    return DayTimeToX(t, PaintBox1->width());
}

TDateTime TFrameInfo::XToTime(int x) const {
    return DayXToTime(x, PaintBox1->width());
}

void TFrameInfo::ShowMark(TDateTime start, TDateTime end) {
    const int left = PaintBox1->x();
    // The mark is widened by one pixel on each side. A zero-length interval therefore still gets a
    // mark two pixels wide.
    SetMark(TimeToX(start) + left - 1, TimeToX(end) + left + 1);
}

void TFrameInfo::ShowMark(const OneEvent& interval) {
    ShowMark(interval.Start, interval.End);
}

std::string TFrameInfo::HintAt(TDateTime t) const {
    return DayStripHint(Events, t);
}

void TFrameInfo::PaintBox1MouseMove(QMouseEvent* event) {
    CursorTime = XToTime(static_cast<int>(event->position().x()));
    UpdateHint();
}

void TFrameInfo::PaintBox1MouseDown(QMouseEvent* event) {
    // The button is kept on every press because PaintBox1Click receives no event and must skip
    // clicks made with the right button.
    LastButton = event->button();
    if (LastButton != Qt::RightButton)
        return;
    // CursorTime is updated only for right presses here. A left click relies on the value from the
    // last mouse move.
    CursorTime = XToTime(static_cast<int>(event->position().x()));
    if (OnRightClick)
        OnRightClick(this);
}

void TFrameInfo::PaintBox1Click() {
    // With no Register, the hourly window would have nothing to show, so the click does nothing.
    if (!Register || LastButton == Qt::RightButton)
        return;
    // CursorTime is a fraction of the day; it is rounded to whole seconds and then divided into
    // whole hours. For example, 0.74 gives 63936 seconds, which is hour 17, and the hour start
    // becomes Base + 17/24.
    const int hour = static_cast<int>(std::llround(CursorTime * 86400)) / 3600;
    const TDateTime hourStart = Events.Base + hour / 24.0;
    // Any open hourly window is closed and then destroyed before the new one is made. Deleting the
    // QPointer's null data does nothing when no window is open.
    if (FormHourAlarms)
        FormHourAlarms->close();
    delete FormHourAlarms.data();
    const int left = TimeToX(hourStart) + PaintBox1->x();
    // The mark starts at the hour's x, 8 pixels down. It is one twenty-fourth of the drawing area
    // wide plus 4 pixels, and 40 pixels tall.
    ShapeMark->setGeometry(left, 8, PaintBox1->width() / 24 + 4, 40);
    ShapeMark->raise();
    ShapeMark->show();
    auto* form = new TFormHourAlarms(window(), hourStart);
    FormHourAlarms = form;
    // lock() gives null when PointFilter is empty or its object is gone.
    form->ShowAlarms(Register, PointFilter.lock());
    form->show();
}

void ShowDayDetails(QWidget* owner, TFrameInfo* strip) {
    if (!strip)
        return;
    TFormInfo* form = NewFormInfo(owner, DayDetailsTitle(strip->Events.Base));
    // false asks for every interval of the day; ShowDetailsAtCursor passes true for only those
    // near CursorTime.
    FillEventDetails(form, strip, false);
    form->show();
}

void ShowDetailsAtCursor(QWidget* owner, TFrameInfo* strip) {
    if (!strip)
        return;
    // The title uses both the cursor time and the day base, so it names the time inside the shown
    // day.
    TFormInfo* form = NewFormInfo(owner, DayCursorDetailsTitle(strip->CursorTime, strip->Events.Base));
    FillEventDetails(form, strip, true);
    form->show();
}
