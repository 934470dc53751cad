/*
 * Gathers every read and write the journal makes on device records, so that only this file
 * includes the device record headers. The Find functions scan PointList in order and return the
 * first match. The Restore functions change the state bits of a point that was loaded with an
 * alarm still active.
 */
#include "journal/point_access.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "journal/journal_record.h"

namespace {

// Only the low three bits of each alarm byte count as a fault input for the restore.
constexpr std::uint8_t FaultInputBits = 0x07; // JrnAlarm1, JrnAlarm2: input 1..5

constexpr int SmokeCode = 6;

} // namespace

// The record builder reads the device record too, so it lives here with the other reads.
void JOURNALREC::InitFromPoint(const TGraphPoint* point) {
    // Init runs first, so a null point still yields a dated record with empty name and location.
    Init();
    if (!point)
        return;
    SetName(point->GetName());
    SetLocation(point->GetSubName());
}

bool PointIsValid(const TGraphPoint* point) {
    return IsValidPoint(point);
}

int PointListPosition(const TGraphPoint* point) {
    if (!point)
        return -1;
    // The search runs only for a non-null point. A point that is not found gives -1, the same as
    // null.
    const std::optional<std::size_t> index = PointList.IndexOf(point);
    return index ? static_cast<int>(*index) : -1;
}

std::string PointName(const TGraphPoint& point) {
    return point.GetName();
}

std::string PointLocation(const TGraphPoint& point) {
    return point.GetSubName();
}

std::uint8_t PointDeviceKind(const TGraphPoint& point) {
    return point.Type;
}

std::uint8_t PointKindNumber(const TGraphPoint& point) {
    return point.GetKindAreaByte(0);
}

bool PointIsPolledDevice(const TGraphPoint& point) {
    return IsPolledKind(point.Type);
}

bool PointIsSwitchedOff(const TGraphPoint& point) {
    return (point.Attrib & AttribBit::SwitchedOff) != 0;
}

void RestoreLiftAlarmState(TGraphPoint& point) {
    // fetch_or sets the fault bit without clearing bits that another thread may hold.
    point.HandledState.fetch_or(StateBit::Fault);
    const std::uint32_t attrib = point.Attrib;
    // Lifts polled through a lift controller or a serial link keep their counters. Only other
    // lifts with a fault input still set get their counters loaded with the full delays.
    if (attrib & (AttribBit::LiftControllerPolled | AttribBit::SerialLift))
        return;
    if ((point.KindArea.JrnAlarm1 & FaultInputBits) || (point.KindArea.JrnAlarm2 & FaultInputBits)) {
        point.AlarmDelayCount1 = point.AlarmDelay1.load();
        point.AlarmDelayCount2 = point.AlarmDelay2.load();
    }
}

void RestoreTripState(TGraphPoint& point) {
    point.HandledState.fetch_or(StateBit::Tripped);
}

std::shared_ptr<TGraphPoint> FindLiftByName(const std::string& name) {
    return PointList.FindFirst([&](const TGraphPoint& p) {
        return IsValidPoint(&p) && p.Type == KindLiftBlock && p.GetName() == name;
    });
}

std::shared_ptr<TGraphPoint> FindSecurityPoint(const std::string& name, int loop) {
    return PointList.FindFirst([&](const TGraphPoint& p) {
        return p.Type == KindSecurityLoop && p.GetKindAreaByte(0) == loop && p.GetName() == name &&
               IsValidPoint(&p);
    });
}

// A smoke sensor matches when code is 6 and the sub-kind has bit 7 set and carries the sensor
// number in bits 0..6. For example, sensor 3 matches code 6 with sub-kind 0x83. A security loop
// matches when code equals its loop number and the sub-kind is 0, so loop 3 matches code 3 with
// sub-kind 0.
bool IsAlarmPointOf(const TGraphPoint& point, const std::string& name, int code, int subKind) {
    if (name.empty() || !IsValidPoint(&point) || point.GetName() != name)
        return false;
    const int number = point.GetKindAreaByte(0);
    if (point.Type == KindSmokeSensor)
        return code == SmokeCode && (subKind & 0x80) != 0 && (subKind & 127) == number;
    if (point.Type == KindSecurityLoop)
        return code == number && subKind == 0;
    return false;
}

std::shared_ptr<TGraphPoint> FindAlarmPoint(const std::string& name, int code, int subKind) {
    // An empty name returns at once, without scanning the list.
    if (name.empty())
        return nullptr;
    return PointList.FindFirst([&](const TGraphPoint& p) { return IsAlarmPointOf(p, name, code, subKind); });
}
