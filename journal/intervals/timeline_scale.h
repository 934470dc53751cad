#pragma once
// The scales of the day and hour strips (time to pixel and back), their tooltips, the red interval mark
// and the captions and titles the strips and the alarm grids show.
#include "journal/intervals/one_event.h"
#include "platform/clock.h"

#include <string>

// Day strip of width W: hh:nn:ss of t over 0 … 86399 seconds; 0 for t < 0.
int DayTimeToX(TDateTime t, int width);
// The time of day under x on a day strip.
TDateTime DayXToTime(int x, int width);
// Hour strip of width W: minutes and seconds of t (59:59 reaches the right edge); 0 for t < 0.
int HourTimeToX(TDateTime t, int width);
// The time of day under x on the strip of the hour that starts at base.
TDateTime HourXToTime(int x, int width, TDateTime base);

// Tooltip of a strip at a time of day: the texts of the intervals that contain it, else of those near
// it at the first widening step that finds any (day: 30 … 180 seconds; hour: 10 … 50 seconds), else the
// time itself ("hh:nn" on a day strip, "hh:nn:ss" on an hour strip).
std::string DayStripHint(const EVENTLIST& events, TDateTime cursor);
std::string HourStripHint(const EVENTLIST& events, TDateTime cursor);

// The window around the cursor of an hour strip's "near" details: the first of 10, 20 … 50 seconds
// within which an interval lies; 50 when none does.
int HourNearSeconds(const EVENTLIST& events, TDateTime cursor);
// The same window of a day strip.
inline constexpr int DayNearSeconds = 60;

// Left edge and width of the interval mark over the columns x1 … x2 (strip coordinates): the span when it
// is at least 5 pixels, else 5 pixels centred on it.
struct MarkSpan {
    int Left = 0;
    int Width = 0;
};
MarkSpan MarkSpanOf(int x1, int x2);

// Total label of a strip: "Всего: " and the duration.
std::string StripTotalText(int seconds);
// An hour's total of exactly 3599 seconds reads as 3600.
int HourTotalShown(int seconds);

// Day strip caption: "Сегодня", "Вчера", else the day as "dd mmm".
std::string DayCaption(TDateTime day);
// Hour strip caption: "hh:nn".
std::string HourCaption(TDateTime hourStart);

// Titles of the event details window.
std::string DayDetailsTitle(TDateTime day);
std::string DayCursorDetailsTitle(TDateTime cursor, TDateTime day);
std::string HourDetailsTitle(TDateTime hourStart);
std::string HourCursorDetailsTitle(TDateTime cursor, TDateTime hourStart);

// An alarm time in the alarm grids: "hh:nn:ss" today, else "hh:nn:ss dd mmm".
std::string FormatAlarmTime(TDateTime t);
