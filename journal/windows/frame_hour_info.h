#pragma once
// The hour strip of the hourly alarms window: one hour of intervals over 60 minutes. A left press opens
// the details of the hour.
#include "journal/windows/timeline_strip.h"

#include <memory>

class TFrameHourInfo : public TTimelineStrip {
    Q_OBJECT
public:
    explicit TFrameHourInfo(QWidget* owner);

    void SetHour(TDateTime hourStart);
    // Cuts the span to the strip's hour and adds it with a copy of the alarm (null: none).
    void AddInterval(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm);
    int TimeToX(TDateTime t) const override;
    TDateTime XToTime(int x) const override;
    void ShowMark(const OneEvent& interval);

    void PaintBox1MouseMove(QMouseEvent* event);
    void PaintBox1MouseDown(QMouseEvent* event);

protected:
    bool HourScale() const override { return true; }
    std::string HintAt(TDateTime t) const override;
};
