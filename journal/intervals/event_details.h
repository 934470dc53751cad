#pragma once
// The contents of the event details window, made from the intervals of one day or hour strip: one grid
// row per interval, the text lines that can be copied, the count and the total.
#include "journal/alarm.h"
#include "journal/intervals/one_event.h"

#include <array>
#include <string>
#include <vector>

// Grid columns: "№", "Название", "Начало", "Окончание", "Описание", "Длительность".
inline constexpr int EventDetailsColumns = 6;

struct EventDetailsRow {
    std::array<std::string, EventDetailsColumns> Cells;
    COLORREF Colour = RGB(255, 255, 255);
};

struct EventDetails {
    // Data rows; one empty white row when no interval was taken.
    std::vector<EventDetailsRow> Rows;
    // Copies of the intervals taken; item n − 1 belongs to row n. Base stays 0.
    EVENTLIST Events;
    // The caption, one line per interval with an alarm, then the "Всего: " line.
    std::vector<std::string> Lines;
    int Count = 0;
    int TotalSeconds = 0;

    std::string CountText() const; // "Событий: " + Count
    std::string TotalText() const; // "Всего: " + the total as a duration
};

// Takes every interval of the strip, or with nearCursor only those within nearSeconds of the cursor;
// intervals shorter than minLenFilter seconds (when it is not 0) are left out.
EventDetails MakeEventDetails(const std::string& caption, const EVENTLIST& strip, bool nearCursor,
                              TDateTime cursor, int nearSeconds, int minLenFilter);

// The header texts of the grid.
const std::array<std::string, EventDetailsColumns>& EventDetailsHeaders();
