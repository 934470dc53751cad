/*
 * Maps times of day to pixel columns on the day and hour strips and back, builds strip tooltips
 * from an event list, and formats the totals, captions and titles shown beside the strips. Every
 * mapping first reduces a TDateTime to whole seconds of the day through SecondOfDay. Both tooltip
 * functions share StripHint, which looks first for intervals containing the cursor and then widens
 * its window step by step.
 */
#include "journal/intervals/timeline_scale.h"

#include "journal/intervals/duration.h"

#include <cmath>
#include <cstdint>

namespace {

int SecondOfDay(TDateTime t) {
    const std::int64_t s = WholeSeconds(t);
    const std::int64_t r = s % 86400;
    // Negative seconds wrap into 0 … 86399, e.g. -1 gives 86399.
    return static_cast<int>(r < 0 ? r + 86400 : r);
}

TDateTime FromSeconds(std::int64_t seconds) {
    // Whole seconds back to a fraction of a day, e.g. 43200 gives 0.5.
    return static_cast<double>(seconds) / 86400.0;
}

std::string StripHint(const EVENTLIST& events, TDateTime cursor, int steps, int stepSeconds) {
    std::string hint;
    auto add = [&](const OneEvent& event) {
        if (!hint.empty())
            hint += "\n";
        hint += event.HintText();
    };
    for (const OneEvent& event : events.Items) {
        if (event.Contains(cursor))
            add(event);
    }
    // The window grows as j * stepSeconds; the loop ends as soon as any step adds text, so no
    // event is listed twice.
    for (int j = 1; j <= steps && hint.empty(); ++j) {
        for (const OneEvent& event : events.Items) {
            if (event.IsNear(cursor, j * stepSeconds))
                add(event);
        }
    }
    return hint;
}

} // namespace

int DayTimeToX(TDateTime t, int width) {
    if (t < 0)
        return 0;
    // Dividing by 86399 puts 23:59:59 on the right edge: on width 800, 86399 s gives 800 and 43200
    // s gives 400.
    return static_cast<int>(static_cast<std::int64_t>(width) * SecondOfDay(t) / 86399);
}

TDateTime DayXToTime(int x, int width) {
    if (width <= 0)
        return 0;
    // The -1 keeps x = width inside the day: x = 800, width = 800 gives 69119999 / 800 = 86399; x
    // = 0 gives -1 / 800 = 0.
    std::int64_t s = (static_cast<std::int64_t>(x) * 86400 - 1) / width;
    s = s < 0 ? 0 : s > 86399 ? 86399 : s;
    return FromSeconds(s);
}

int HourTimeToX(TDateTime t, int width) {
    if (t < 0)
        return 0;
    int c = SecondOfDay(t) % 3600;
    // The last second of an hour is stretched to 3600 so that it reaches the right edge.
    if (c == 3599)
        c = 3600;
    return static_cast<int>(static_cast<std::int64_t>(c) * width / 3600);
}

TDateTime HourXToTime(int x, int width, TDateTime base) {
    // Only the hour of base counts; its minutes and seconds are dropped before the offset under x
    // is added.
    const int hour = SecondOfDay(base) / 3600;
    std::int64_t s = width > 0 ? static_cast<std::int64_t>(x) * 3600 / width : 0;
    s = s < 0 ? 0 : s > 3599 ? 3599 : s;
    return FromSeconds(hour * 3600 + s);
}

std::string DayStripHint(const EVENTLIST& events, TDateTime cursor) {
    std::string hint = StripHint(events, cursor, 6, 30);
    return hint.empty() ? FormatDateTime("hh:nn", cursor) : hint;
}

std::string HourStripHint(const EVENTLIST& events, TDateTime cursor) {
    std::string hint = StripHint(events, cursor, 5, 10);
    return hint.empty() ? FormatDateTime("hh:nn:ss", cursor) : hint;
}

int HourNearSeconds(const EVENTLIST& events, TDateTime cursor) {
    // Widening stops at the first window with a near interval, so 10 is returned when one lies
    // within 10 seconds.
    for (int seconds = 10; seconds <= 50; seconds += 10) {
        for (const OneEvent& event : events.Items) {
            if (event.IsNear(cursor, seconds))
                return seconds;
        }
    }
    return 50;
}

MarkSpan MarkSpanOf(int x1, int x2) {
    if (x2 - x1 >= 5)
        return {x1, x2 - x1};
    // A narrow span gets a 5-pixel mark centred on its midpoint, e.g. x1 = 100, x2 = 102 gives
    // left 99, width 5.
    return {(x1 + x2) / 2 - 2, 5};
}

std::string StripTotalText(int seconds) {
    return "Всего: " + FormatDurationText(seconds);
}

int HourTotalShown(int seconds) {
    // Matches the stretch of the last second in HourTimeToX.
    return seconds == 3599 ? 3600 : seconds;
}

std::string DayCaption(TDateTime day) {
    // Whole day numbers are compared, so any moment of today or yesterday gives those words.
    const std::int64_t date = static_cast<std::int64_t>(std::floor(day));
    const std::int64_t today = static_cast<std::int64_t>(std::floor(Now()));
    if (date == today)
        return "Сегодня";
    if (date == today - 1)
        return "Вчера";
    return FormatDateTime("dd mmm", day);
}

std::string HourCaption(TDateTime hourStart) {
    return FormatDateTime("hh:nn", hourStart);
}

std::string DayDetailsTitle(TDateTime day) {
    return "Подробно за сутки " + FormatDateTime("dd.mm.yyyy", day);
}

std::string DayCursorDetailsTitle(TDateTime cursor, TDateTime day) {
    return "Подробно в " + FormatDateTime("hh:nn  ", cursor) + FormatDateTime("dd.mm.yyyy", day);
}

std::string HourDetailsTitle(TDateTime hourStart) {
    return "Подробно за час (" + FormatDateTime("hh:00 - ", hourStart) + FormatDateTime("hh:59)", hourStart) +
           FormatDateTime("  dd mmm yyyy", hourStart);
}

std::string HourCursorDetailsTitle(TDateTime cursor, TDateTime hourStart) {
    return "Подробно в " + FormatDateTime("hh:nn  ", cursor) + FormatDateTime("dd mmmm yyyy", hourStart);
}

std::string FormatAlarmTime(TDateTime t) {
    if (std::floor(t) == std::floor(Now()))
        return FormatDateTime("hh:nn:ss", t);
    return FormatDateTime("hh:nn:ss dd mmm", t);
}
