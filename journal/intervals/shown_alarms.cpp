/*
 * Filters a register's alarms by object and minimum duration into shared copies, and builds the
 * hourly alarm window's hour count and caption. ShownAlarms applies AlarmShown to each register
 * entry in turn.
 */
#include "journal/intervals/shown_alarms.h"

#include "journal/intervals/russian_plural.h"

bool AlarmShown(const ALARM& alarm, const TGraphPoint* object, int minLenFilter) {
    // The point is compared by address, so only the very same object matches.
    if (object && alarm.GetPoint().get() != object)
        return false;
    return minLenFilter == 0 || alarm.DurationSeconds() >= minLenFilter;
}

std::vector<std::shared_ptr<const ALARM>> ShownAlarms(const ALARMS& alarms, const TGraphPoint* object,
                                                      int minLenFilter) {
    std::vector<std::shared_ptr<const ALARM>> shown;
    for (int i = 0; i < alarms.Count(); ++i) {
        const ALARM* alarm = alarms.Get(i);
        // Null entries are skipped; each kept alarm is copied, so later changes to the register do
        // not reach the returned list.
        if (alarm && AlarmShown(*alarm, object, minLenFilter))
            shown.push_back(std::make_shared<const ALARM>(*alarm));
    }
    return shown;
}

int ClampHourCount(std::int32_t hours) {
    if (hours < 1)
        return 6;
    // For example, 30 gives 24 and 12 stays 12.
    return hours > 24 ? 24 : hours;
}

std::string HourAlarmsCaption(const std::string& title, int hourCount, const std::string& objectName) {
    // The title is joined directly, with no separator, so any spacing must already be in it.
    std::string caption = title + "Подробно за " + CountWithNoun(hourCount, "час", "часа", "часов");
    if (!objectName.empty())
        caption += " (" + objectName + ")";
    return caption;
}
