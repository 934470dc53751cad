#pragma once
// Alarm intervals cut to one day or one hour, as the day and hour strips of the alarm windows show them.
#include "journal/alarm.h"
#include "platform/clock.h"

#include <memory>
#include <string>
#include <vector>

// One interval of a strip. Start and End are times of day (0 ≤ value < 1, whole seconds).
class OneEvent {
public:
    // alarm: a copy of the register's entry taken when the strip was filled (entries may be trimmed or
    // deleted while a window still shows them); null for an interval without alarm.
    OneEvent(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm);

    TDateTime Start = 0;
    TDateTime End = 0;
    std::shared_ptr<const ALARM> Alarm;

    // Whole seconds of the day.
    int StartSecond() const;
    int EndSecond() const;

    // Seconds from start to end, plus 1.
    int DurationSeconds() const;
    // The alarm's class colour; grey without alarm.
    COLORREF Colour() const;
    // The tooltip lines: the object's full name, the times with the duration, the alarm's text.
    std::string HintText() const;
    // Start ≤ t ≤ End.
    bool Contains(TDateTime t) const;
    // Start or End lies in [a, b]; an interval spanning all of [a, b] does not count.
    bool Overlaps(TDateTime a, TDateTime b) const;
    // Overlaps (t − seconds, t + seconds).
    bool IsNear(TDateTime t, int seconds) const;
};

// The intervals of one strip, in the order they were added.
class EVENTLIST {
public:
    std::vector<OneEvent> Items;
    // Day strip: the day at 00:00:00; hour strip: the hour's start.
    TDateTime Base = 0;

    void Clear() { Items.clear(); }
    // Cuts the span (full dates and times) to the day of Base and appends it; a span that misses the
    // day adds nothing.
    void AddClippedToDay(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm);
    // Cuts the span to the hour that starts at Base and appends it; a span that misses the hour adds
    // nothing.
    void AddClippedToHour(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm);
    // The first interval that starts at the alarm's start or ends at its end (now while active), when
    // either lies on the day of Base; null otherwise.
    const OneEvent* FindEventOfAlarm(const ALARM& alarm) const;
    // Sum of the intervals' durations.
    int TotalSeconds() const;
};

// The end of an alarm's span: its end, or now while it is active.
TDateTime AlarmSpanEnd(const ALARM& alarm);
