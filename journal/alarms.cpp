/*
 * Keeps the lift and security alarm registers as an ordered vector of owned entries. Add and
 * Update are how entries enter or change, and both set Changed for the windows. FindActive and
 * FindActiveCode scan in register order for an open entry of a point. Every removal except Clear
 * goes through EraseArchived, which appends the entry to the CSV archive before destroying it, and
 * bulk deletions walk the vector from the end.
 */
#include "journal/alarms.h"

#include "journal/point_access.h"
#include "platform/codec.h"

#include <cmath>

ALARMS LiftAlarmList;
ALARMS SecurityAlarmList;

namespace {

constexpr std::size_t TitleCharacters = 127;

// Device kind 0 gives the lift class, 2 security and 16 smoke. Any other kind, or an invalid
// point, gives class 0.
std::uint8_t ClassOfKind(const TGraphPoint* point) {
    if (!PointIsValid(point))
        return AlarmClassOther;
    switch (PointDeviceKind(*point)) {
    case 0:
        return AlarmClassLift;
    case 2:
        return AlarmClassSecurity;
    case 16:
        return AlarmClassSmoke;
    default:
        return AlarmClassOther;
    }
}

bool SamePoint(const ALARM& alarm, const TGraphPoint* point) {
    // A null point matches nothing. An entry whose point has expired locks to null, so it matches
    // nothing either.
    return point && alarm.Point.lock().get() == point;
}

} // namespace

ALARM* ALARMS::Get(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return Items_[static_cast<std::size_t>(index)].get();
}

void ALARMS::Clear() {
    Items_.clear();
}

ALARM* ALARMS::Add(const std::shared_ptr<TGraphPoint>& point, TDateTime start, TDateTime end,
                   std::int32_t value, std::string_view text) {
    auto alarm = std::make_unique<ALARM>();
    alarm->Point = point;
    alarm->Start = start;
    alarm->End = end;
    alarm->Value = value;
    alarm->Class = ClassOfKind(point.get());
    alarm->SetText(text);
    Items_.push_back(std::move(alarm));
    Changed = 1;
    return Items_.back().get();
}

ALARM* ALARMS::FindActive(const TGraphPoint* point) const {
    for (const auto& alarm : Items_)
        if (alarm->End == 0 && SamePoint(*alarm, point))
            return alarm.get();
    return nullptr;
}

ALARM* ALARMS::FindActiveCode(const TGraphPoint* point, int code, int subCode) const {
    for (const auto& alarm : Items_)
        if (alarm->End == 0 && SamePoint(*alarm, point) && (alarm->Value & 255) == (code & 255) &&
            ((alarm->Value >> 8) & 255) == (subCode & 255))
            return alarm.get();
    return nullptr;
}

ALARM* ALARMS::Update(const std::shared_ptr<TGraphPoint>& point, TDateTime end, std::int32_t value,
                      std::string_view text) {
    ALARM* alarm = FindActive(point.get());
    // Without an open entry a new one starts now; it is already ended when end is nonzero.
    if (!alarm)
        return Add(point, Now(), end, value, text);
    // End 0 replaces the value and text of the open entry. A nonzero end only closes it and keeps
    // its value and text.
    if (end == 0) {
        alarm->Value = value;
        alarm->SetText(text);
    } else {
        alarm->End = end;
    }
    Changed = 1;
    return alarm;
}

void ALARMS::EraseArchived(std::size_t index) {
    // The entry is archived before the erase, because the erase destroys it.
    Items_[index]->AppendToCsv();
    Items_.erase(Items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ALARMS::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    EraseArchived(static_cast<std::size_t>(index));
}

void ALARMS::Remove(const ALARM* alarm) {
    // From the last: the entry removed is most often a recent one.
    for (std::size_t i = Items_.size(); i-- > 0;)
        if (Items_[i].get() == alarm) {
            EraseArchived(i);
            return;
        }
}

template <typename Pred> void ALARMS::DeleteWhere(Pred pred) {
    // Walking from the end keeps the indices not yet visited valid after each erase.
    for (std::size_t i = Items_.size(); i-- > 0;)
        if (pred(*Items_[i]))
            EraseArchived(i);
}

void ALARMS::DeleteOfPoint(const std::shared_ptr<TGraphPoint>& point) {
    if (!PointIsValid(point.get()))
        return;
    // For a polled device, entries of any point with the same name are removed, not only those of
    // this point.
    if (PointIsPolledDevice(*point)) {
        const std::string name = PointName(*point);
        DeleteWhere([&](const ALARM& alarm) {
            const std::shared_ptr<TGraphPoint> own = alarm.GetPoint();
            return own && PointName(*own) == name;
        });
    } else {
        DeleteWhere([&](const ALARM& alarm) { return SamePoint(alarm, point.get()); });
    }
}

void ALARMS::DeleteEnded() {
    DeleteWhere([](const ALARM& alarm) { return alarm.End != 0; });
}

void ALARMS::DeleteOfDisabled() {
    DeleteWhere([](const ALARM& alarm) {
        const std::shared_ptr<TGraphPoint> point = alarm.GetPoint();
        // Entries whose point is gone stay in the register.
        return point && PointIsSwitchedOff(*point);
    });
}

void ALARMS::DeleteOlderThan(int days) {
    // Compares whole days. For example, today 45000 and days 30 give limit 44970, so an entry
    // ended at 44969.7 goes and one ended at 44970.2 stays.
    const double today = std::trunc(Now());
    const double limit = today - days;
    DeleteWhere([&](const ALARM& alarm) { return alarm.End != 0 && std::trunc(alarm.End) < limit; });
}

void ALARMS::SetTitle(std::string_view title) {
    // Cut to 127 characters.
    Title_ = Utf8Truncate(title, TitleCharacters);
}
