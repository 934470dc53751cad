#pragma once
// What the alarm journal windows compute without a screen: retention days and their menu caption, the
// object list of the filter (objects kept by Id), finding a grid row's entry again in a register that may
// have lost it, and the captions, day count and colours of the security-trip windows.
#include "core/record/graph_point.h"
#include "journal/alarms.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Retention typed by the dispatcher: a non-number counts as 0; below 1 gives belowOne, above 31 gives 31.
int RetentionDays(std::string_view typed, int belowOne);
// prefix + days + " день" / " дня" / " дней" as the retention menu item words it.
std::string RetentionCaption(std::string_view prefix, int days);

// The alarm belongs to the object with that Id (any object when the Id is 0) and lasts at least
// minLenFilter seconds (when not 0).
bool AlarmShownById(const ALARM& alarm, TPointId objectId, int minLenFilter);

// One entry of the filter list: the text and the object it stands for (Id 0 for "Все").
struct TFilterItem {
    std::string Name;
    TPointId ObjectId = 0;
};
// "Все", then each distinct non-empty name of the register's objects in register order, with the first
// object of that name. fullNames: the object's full name, else its name.
std::vector<TFilterItem> FilterItems(const ALARMS& alarms, bool fullNames);
// The object with that Id among the register's alarms; null when none is there (or Id 0).
std::shared_ptr<TGraphPoint> RegisterPointById(const ALARMS& alarms, TPointId id);

// The register's index of a grid row's entry: the entry must still be in the register at that address and
// still be the one copied (same object, start and value); -1 once it was deleted or trimmed.
int FindRegisterEntry(const ALARMS& alarms, const ALARM* entry, const ALARM& copy);

// Day strips for trips whose first one started on firstStart: days from it to today, plus 1; 1 to 31.
int TripDayCount(TDateTime today, TDateTime firstStart);
// "Срабатывания: " and the loop's second name (or "Шлейф " loop + 1) and its name, for a security loop;
// the sensor's second name (or "Дымовой датчик") and its name for a smoke sensor; empty for other kinds.
std::string TripsCaption(const TGraphPoint& point);
// Background of a tripped loop's row by its trip count (Windows colour value): white below 6, pink to 10,
// stronger pink from 11.
COLORREF TripCountColor(int count);
// The trip-count hint of the tripped-loops list: the program's start and the time since, "(1 ч 15 мин)".
std::string TripCountHint(const std::string& startText, TDateTime programStart, TDateTime now);

// One row of the tripped-loops list: a tripped security loop, or smoke sensor, with its trips since the
// program started.
struct TTrippedLoop {
    std::shared_ptr<TGraphPoint> Point;
    int TripCount = 0;
    bool Smoke = false;
};
// The valid, linked, switched-on security loops (kind 2) of PointList whose handled state is tripped, in
// list order, and with withSmoke the tripped smoke sensors (kind 16) too. A null entry ends the walk.
std::vector<TTrippedLoop> TrippedLoops(bool withSmoke);
// "Перечень сработавших шлейфов" with smoke sensors, else "Перечень сработавших охранных шлейфов".
std::string TrippedLoopsCaption(bool withSmoke);
// The event value of an object's trip records in the journal: the loop number, or 6 for a smoke sensor.
int TripRecordValue(const TGraphPoint& point);
