#pragma once
// What the journal and the alarm register read and set on device records, in one place.
#include <cstdint>
#include <memory>
#include <string>

class TGraphPoint;

// IsValidPoint: not null and still a live record.
bool PointIsValid(const TGraphPoint* point);
// Position in PointList; -1 when the point is not in it.
int PointListPosition(const TGraphPoint* point);

std::string PointName(const TGraphPoint& point);
// The second name (loop, panel or sensor name), which journal records keep as their location.
std::string PointLocation(const TGraphPoint& point);
// Device kind 0..23.
std::uint8_t PointDeviceKind(const TGraphPoint& point);
// The first byte of the kind-specific area: the loop number of a security loop, the sensor number of a
// smoke or temperature sensor.
std::uint8_t PointKindNumber(const TGraphPoint& point);
// A line device or kind 18.
bool PointIsPolledDevice(const TGraphPoint& point);
// Attrib bit 7.
bool PointIsSwitchedOff(const TGraphPoint& point);

// A lift alarm restored active at start: the lift-fault state is set, and a fault that is still there is
// confirmed at the first poll without a new confirmation delay.
void RestoreLiftAlarmState(TGraphPoint& point);
// A security alarm restored active at start: the trip state is set.
void RestoreTripState(TGraphPoint& point);

// The first valid lift dispatch-control block (kind 0) with exactly that name; null when none.
std::shared_ptr<TGraphPoint> FindLiftByName(const std::string& name);
// The first valid security loop (kind 2) with exactly that name and loop number; null when none.
std::shared_ptr<TGraphPoint> FindSecurityPoint(const std::string& name, int loop);
// For a non-empty name, the first valid point of exactly that name that is a smoke sensor (kind 16) when
// code is 6 and the sub-kind has bit 7 set and names its sensor number in bits 0..6, or a security loop
// (kind 2) with that loop number when the sub-kind is 0; null otherwise.
std::shared_ptr<TGraphPoint> FindAlarmPoint(const std::string& name, int code, int subKind);
// The test FindAlarmPoint applies to each point.
bool IsAlarmPointOf(const TGraphPoint& point, const std::string& name, int code, int subKind);
