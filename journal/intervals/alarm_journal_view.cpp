/*
 * Works out, without drawing, what the alarm journal windows show: retention values and captions,
 * the object filter list, a grid row's register entry found again, and the trip windows' captions,
 * day counts, colours and hints. Objects are matched by Id, and a register entry by its address,
 * then checked against a copy. TrippedLoops reads PointList through a snapshot.
 */
#include "journal/intervals/alarm_journal_view.h"

#include "core/ini/fast_ini_file.h"
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "journal/intervals/duration.h"
#include "journal/point_access.h"

#include <cmath>

// belowOne is returned as it is, without clamping: "0" with belowOne 7 gives 7, and "45" gives 31.
int RetentionDays(std::string_view typed, int belowOne) {
    const int days = IniStrToInt(typed);
    if (days < 1)
        return belowOne;
    return days > 31 ? 31 : days;
}

// The word follows the last digit and the number: 1 and 21 give " день", 11 and 25 give " дней",
// and 22 gives " дня".
std::string RetentionCaption(std::string_view prefix, int days) {
    const int r = days % 10;
    const char* word = " дня";
    if (r == 1 && days != 11)
        word = " день";
    else if (r >= 5 || days <= 21)
        word = " дней";
    return std::string(prefix) + std::to_string(days) + word;
}

bool AlarmShownById(const ALARM& alarm, TPointId objectId, int minLenFilter) {
    // With an Id set, an alarm whose object is gone is hidden.
    if (objectId != 0) {
        const auto point = alarm.GetPoint();
        if (!point || point->Id != objectId)
            return false;
    }
    return minLenFilter == 0 || alarm.DurationSeconds() >= minLenFilter;
}

std::vector<TFilterItem> FilterItems(const ALARMS& alarms, bool fullNames) {
    std::vector<TFilterItem> items{{"Все", 0}};
    for (int i = 0; i < alarms.Count(); ++i) {
        const auto point = alarms.Get(i)->GetPoint();
        if (!point)
            continue;
        const std::string name = fullNames ? point->FullName() : PointName(*point);
        if (name.empty())
            continue;
        // "Все" is part of the scan too, so an object named "Все" adds no item; a repeated name
        // keeps the first object's Id.
        bool known = false;
        for (const TFilterItem& item : items)
            known = known || item.Name == name;
        if (!known)
            items.push_back({name, point->Id});
    }
    return items;
}

std::shared_ptr<TGraphPoint> RegisterPointById(const ALARMS& alarms, TPointId id) {
    // Id 0 always gives null, even if some object has Id 0.
    if (id == 0)
        return nullptr;
    for (int i = 0; i < alarms.Count(); ++i)
        if (auto point = alarms.Get(i)->GetPoint(); point && point->Id == id)
            return point;
    return nullptr;
}

int FindRegisterEntry(const ALARMS& alarms, const ALARM* entry, const ALARM& copy) {
    if (!entry)
        return -1;
    for (int i = 0; i < alarms.Count(); ++i) {
        const ALARM* a = alarms.Get(i);
        if (a != entry)
            continue;
        // The address alone may belong to a newer entry made after the old one was freed.
        const bool samePoint = !a->Point.owner_before(copy.Point) && !copy.Point.owner_before(a->Point);
        const bool same = samePoint && a->Start == copy.Start && a->Value == copy.Value;
        return same ? i : -1;
    }
    return -1;
}

int TripDayCount(TDateTime today, TDateTime firstStart) {
    // floor drops the time of day: today 45000.7 and a first start of 44990.2 give 11; a first
    // start after today gives 1.
    const double days = std::floor(today) - std::floor(firstStart) + 1;
    if (days < 1)
        return 1;
    // A date that is no number (a damaged journal record) counts as older than any strip.
    return days > 31 || std::isnan(days) ? 31 : static_cast<int>(days);
}

std::string TripsCaption(const TGraphPoint& point) {
    const std::string location = PointLocation(point);
    switch (PointDeviceKind(point)) {
    case 2:
        // Without a second name the loop number is shown one higher, so kind number 0 reads "Шлейф
        // 1".
        return "Срабатывания: " +
               (location.empty() ? "Шлейф " + std::to_string(PointKindNumber(point) + 1) : location) + " " +
               PointName(point);
    case 16:
        return "Срабатывания: " + (location.empty() ? std::string("Дымовой датчик") : location) + " " +
               PointName(point);
    default:
        return {};
    }
}

COLORREF TripCountColor(int count) {
    // Red sits in the low byte and blue in the third, as in a Windows COLORREF.
    auto rgb = [](unsigned r, unsigned g, unsigned b) { return static_cast<COLORREF>(r | g << 8 | b << 16); };
    if (count < 6)
        return rgb(255, 255, 255);
    return count <= 10 ? rgb(255, 196, 225) : rgb(255, 181, 181);
}

std::string TripCountHint(const std::string& startText, TDateTime programStart, TDateTime now) {
    // The span goes through DateTimeToSeconds; 75 minutes give "(1 ч 15 мин)", and 42 give "(42
    // мин)".
    const long long minutes = DateTimeToSeconds(now - programStart) / 60;
    std::string hint = "Количество срабатываний\nшлейфа с момента запуска\nпрограммы: " + startText + "\n(";
    if (minutes >= 60)
        hint += std::to_string(minutes / 60) + " ч ";
    return hint + std::to_string(minutes % 60) + " мин)";
}

std::vector<TTrippedLoop> TrippedLoops(bool withSmoke) {
    std::vector<TTrippedLoop> loops;
    for (const std::shared_ptr<TGraphPoint>& point : PointList.Snapshot()) {
        if (!point)
            break;
        if (!PointIsValid(point.get()) || !point->GetDataSource() || PointIsSwitchedOff(*point))
            continue;
        const std::uint8_t kind = PointDeviceKind(*point);
        const bool smoke = kind == KindSmokeSensor;
        if (kind != KindSecurityLoop && !(withSmoke && smoke))
            continue;
        if (!(point->HandledState.load() & StateBit::Tripped))
            continue;
        loops.push_back({point, point->KindArea.TripCount.load(), smoke});
    }
    return loops;
}

std::string TrippedLoopsCaption(bool withSmoke) {
    return withSmoke ? "Перечень сработавших шлейфов" : "Перечень сработавших охранных шлейфов";
}

int TripRecordValue(const TGraphPoint& point) {
    return PointDeviceKind(point) == KindSmokeSensor ? 6 : PointKindNumber(point);
}
