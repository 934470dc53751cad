#pragma once
// Which alarms of a register the alarm windows show, taken as copies so that a window keeps showing them
// after the register trims or deletes its entries; and the hourly window's caption and hour count.
#include "journal/alarms.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGraphPoint;

// The alarm belongs to the object (any object when null) and lasts at least minLenFilter seconds (when not
// 0).
bool AlarmShown(const ALARM& alarm, const TGraphPoint* object, int minLenFilter);
// Copies of the register's alarms that AlarmShown takes, in register order.
std::vector<std::shared_ptr<const ALARM>> ShownAlarms(const ALARMS& alarms, const TGraphPoint* object,
                                                      int minLenFilter);

// The number of hour strips: below 1 gives 6, above 24 gives 24.
int ClampHourCount(std::int32_t hours);
// The register's title + "Подробно за N часов", with " (object name)" when objectName is not empty.
std::string HourAlarmsCaption(const std::string& title, int hourCount, const std::string& objectName);
