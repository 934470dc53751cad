/*
 * Builds the event details window's rows, copyable lines, count and total in one pass over a
 * strip's intervals.
 */
#include "journal/intervals/event_details.h"

#include "core/record/graph_point.h"
#include "journal/intervals/duration.h"
#include "journal/intervals/timeline_scale.h"

std::string EventDetails::CountText() const {
    return "Событий: " + std::to_string(Count);
}

std::string EventDetails::TotalText() const {
    return StripTotalText(TotalSeconds);
}

EventDetails MakeEventDetails(const std::string& caption, const EVENTLIST& strip, bool nearCursor,
                              TDateTime cursor, int nearSeconds, int minLenFilter) {
    EventDetails details;
    details.Lines.push_back(caption);
    long long total = 0;
    for (const OneEvent& event : strip.Items) {
        // The cursor test comes first, then the length filter; an interval is numbered only after
        // both pass.
        if (nearCursor && !event.IsNear(cursor, nearSeconds))
            continue;
        const int duration = event.DurationSeconds();
        if (minLenFilter != 0 && duration < minLenFilter)
            continue;
        // Numbers count only the intervals taken, so they stay consecutive in the grid.
        const int n = details.Count + 1;
        EventDetailsRow row;
        row.Cells[0] = std::to_string(n);
        row.Cells[2] = FormatDateTime("hh:nn:ss", event.Start);
        row.Cells[3] = FormatDateTime("hh:nn:ss", event.End);
        const auto point = event.Alarm ? event.Alarm->GetPoint() : nullptr;
        if (point) {
            row.Cells[1] = point->FullName();
            row.Cells[4] = event.Alarm->Text;
            row.Colour = event.Colour();
        } else {
            // Without an object the name and description cells stay empty and the row is grey,
            // even when an alarm copy exists.
            row.Colour = RGB(128, 128, 128);
        }
        row.Cells[5] = FormatDurationText(duration);
        details.Rows.push_back(std::move(row));
        details.Events.Items.push_back(event);
        total += duration;
        // Intervals without an alarm get a row but no text line, so the copied lines can skip
        // numbers.
        if (event.Alarm) {
            details.Lines.push_back(std::to_string(n) + ". " + FormatDateTime("hh:nn:ss - ", event.Start) +
                                    FormatDateTime("hh:nn:ss (", event.End) + FormatDurationText(duration) +
                                    ") > " + event.Alarm->GetName() + " (" + event.Alarm->Text + ")");
        }
        details.Count = n;
    }
    // The sum is kept in long long, then held within the int range.
    details.TotalSeconds = total > INT32_MAX   ? INT32_MAX
                           : total < INT32_MIN ? INT32_MIN
                                               : static_cast<int>(total);
    // With nothing taken, one blank row is added while Events stays empty and Count stays 0, so
    // Rows then has one more item than Events.
    if (details.Rows.empty())
        details.Rows.emplace_back();
    details.Lines.push_back(details.TotalText());
    return details;
}

const std::array<std::string, EventDetailsColumns>& EventDetailsHeaders() {
    static const std::array<std::string, EventDetailsColumns> headers = {
        "№", "Название", "Начало", "Окончание", "Описание", "Длительность"};
    return headers;
}
