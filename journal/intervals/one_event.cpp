/*
 * Cuts alarm spans, given as full dates, to one day or one hour and stores them as times of day,
 * working in whole seconds. FloorDiv keeps day numbers right for dates before the epoch, and
 * TimeOfDay wraps any second count into one day. Every clip and search is measured against the
 * list's Base.
 */
#include "journal/intervals/one_event.h"

#include "core/record/graph_point.h"
#include "journal/intervals/duration.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, where plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// A value of the intervals' own scale (time of day or an offset from it) in whole seconds.
std::int64_t SecondsOf(TDateTime t) {
    return static_cast<std::int64_t>(std::llround(t * kDay));
}

TDateTime TimeOfDay(std::int64_t wholeSeconds) {
    // -1 wraps to 86399/86400, that is 23:59:59.
    return static_cast<double>(wholeSeconds - FloorDiv(wholeSeconds, kDay) * kDay) / kDay;
}

} // namespace

OneEvent::OneEvent(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm)
    : Start(start), End(end), Alarm(std::move(alarm)) {}

int OneEvent::StartSecond() const {
    return static_cast<int>(SecondsOf(Start));
}

int OneEvent::EndSecond() const {
    return static_cast<int>(SecondsOf(End));
}

int OneEvent::DurationSeconds() const {
    // Both ends count, so an interval from 10:00:00 to 10:00:00 lasts 1 second.
    return DateTimeToSeconds(End - Start) + 1;
}

COLORREF OneEvent::Colour() const {
    return Alarm ? Alarm->Color() : RGB(128, 128, 128);
}

std::string OneEvent::HintText() const {
    std::string text;
    if (Alarm) {
        if (const auto point = Alarm->GetPoint())
            text += point->FullName() + "\n";
    }
    text += "   " + FormatDateTime("hh:nn:ss", Start) + "-" + FormatDateTime("hh:nn:ss", End) + " (" +
            FormatDurationText(DurationSeconds()) + ")";
    if (Alarm)
        text += "\n   " + Alarm->Text;
    return text;
}

bool OneEvent::Contains(TDateTime t) const {
    const std::int64_t s = SecondsOf(t);
    return StartSecond() <= s && s <= EndSecond();
}

bool OneEvent::Overlaps(TDateTime a, TDateTime b) const {
    const std::int64_t from = SecondsOf(a), to = SecondsOf(b);
    const std::int64_t start = StartSecond(), end = EndSecond();
    return (from <= start && start <= to) || (from <= end && end <= to);
}

bool OneEvent::IsNear(TDateTime t, int seconds) const {
    // Turns seconds into the day fraction that TDateTime uses.
    const double span = static_cast<double>(seconds) / kDay;
    return Overlaps(t - span, t + span);
}

void EVENTLIST::AddClippedToDay(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm) {
    std::int64_t s = WholeSeconds(start), e = WholeSeconds(end);
    const std::int64_t day = FloorDiv(WholeSeconds(Base), kDay);
    const std::int64_t startDay = FloorDiv(s, kDay), endDay = FloorDiv(e, kDay);
    // For Base on day D, a span from D−1 22:00 to D 01:00 becomes 00:00:00–01:00:00, and one
    // spanning several days becomes 00:00:00–23:59:59.
    if (startDay == day) {
        if (endDay != day)
            e = day * kDay + kDay - 1;
    } else if (endDay == day) {
        s = day * kDay;
    } else {
        if (day < startDay || day > endDay)
            return;
        s = day * kDay;
        e = day * kDay + kDay - 1;
    }
    Items.emplace_back(TimeOfDay(s), TimeOfDay(e), std::move(alarm));
}

void EVENTLIST::AddClippedToHour(TDateTime start, TDateTime end, std::shared_ptr<const ALARM> alarm) {
    std::int64_t s = WholeSeconds(start), e = WholeSeconds(end);
    // Base is taken as the hour's first second; the last second is 3599 seconds later and is
    // included.
    const std::int64_t hourStart = WholeSeconds(Base), hourEnd = hourStart + 3599;
    if (s > hourEnd)
        return;
    if (s < hourStart) {
        if (e < hourStart)
            return;
        s = hourStart;
    }
    if (e > hourEnd)
        e = hourEnd;
    Items.emplace_back(TimeOfDay(s), TimeOfDay(e), std::move(alarm));
}

const OneEvent* EVENTLIST::FindEventOfAlarm(const ALARM& alarm) const {
    const std::int64_t s = WholeSeconds(alarm.Start), e = WholeSeconds(AlarmSpanEnd(alarm));
    const std::int64_t day = FloorDiv(WholeSeconds(Base), kDay);
    if (FloorDiv(s, kDay) != day && FloorDiv(e, kDay) != day)
        return nullptr;
    for (const OneEvent& event : Items) {
        // Event times are times of day, so the day's first second is added before comparing with
        // the alarm's absolute seconds; an alarm cut at one edge is still found by its other edge.
        if (day * kDay + event.StartSecond() == s || day * kDay + event.EndSecond() == e)
            return &event;
    }
    return nullptr;
}

int EVENTLIST::TotalSeconds() const {
    std::int64_t total = 0;
    for (const OneEvent& event : Items)
        total += event.DurationSeconds();
    // The sum is taken in 64 bits, then held within the int range.
    return total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : static_cast<int>(total);
}

TDateTime AlarmSpanEnd(const ALARM& alarm) {
    // An End of 0 marks an active alarm.
    return alarm.End != 0 ? alarm.End : Now();
}
