#pragma once
// The day strip of the alarm windows: one day of intervals over 24 hours. A left click opens the hourly
// window at the clicked hour; the details of the day or of the time under the mouse open beside it.
#include "journal/alarms.h"
#include "journal/windows/timeline_strip.h"

#include <memory>

class TGraphPoint;

class TFrameInfo : public TTimelineStrip {
    Q_OBJECT
public:
    explicit TFrameInfo(QWidget* owner);

    // Button of the last press on the drawing area.
    Qt::MouseButton LastButton = Qt::NoButton;
    // The object whose alarms the owner shows; empty for all. Handed on to the hourly window.
    std::weak_ptr<TGraphPoint> PointFilter;
    // Where the strip's alarms come from; null until the owner fills the strip.
    ALARMS* Register = nullptr;

    void SetDay(TDateTime day);
    // Cuts the span to the strip's day and adds it with a copy of the alarm (null: none).
    void AddInterval(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm);
    // The alarm's span (to now while active) with a copy of it.
    void AddAlarm(const ALARM& alarm);
    int TimeToX(TDateTime t) const override;
    TDateTime XToTime(int x) const override;
    void ShowMark(TDateTime start, TDateTime end);
    void ShowMark(const OneEvent& interval);

    void PaintBox1MouseMove(QMouseEvent* event);
    void PaintBox1MouseDown(QMouseEvent* event);
    void PaintBox1Click();

protected:
    bool HourScale() const override { return false; }
    std::string HintAt(TDateTime t) const override;
};

// The details of the strip's whole day, or of the intervals near its cursor time, in a new details
// window of the owner (the open one is closed first).
void ShowDayDetails(QWidget* owner, TFrameInfo* strip);
void ShowDetailsAtCursor(QWidget* owner, TFrameInfo* strip);
