/*
 * Rebuilds an alarm register from the security records of the main journal, read in order.
 * RebuildForPoint follows one security loop or smoke sensor and pairs trip starts and ends on the
 * newest entry. RebuildFromJournal handles every such object at once. There, TTripPoints is built
 * once per rebuild and maps a record's name to its point, and TOpenTrips keeps the still-open
 * entries per point, so no record needs a scan of the register. Both call ServeMessages for each
 * record.
 */
#include "journal/alarms.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "journal/journal_kinds.h"
#include "journal/point_access.h"
#include "platform/codec.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// This bit is set in a record's Value when the record ends a trip rather than starts one.
constexpr std::int32_t TripEndBit = 0x100;
constexpr int SmokeCode = 6;
// One second as a fraction of a day, the unit of TDateTime.
constexpr double OneSecond = 1.0 / 86400.0;

// The security loops and smoke sensors of the map by name, taken when a rebuild starts: for a record, the
// point FindAlarmPoint gives, without walking the whole map for every record.
class TTripPoints {
public:
    // Points are grouped by name, and several may share a name. Find returns the first one that
    // IsAlarmPointOf accepts for the code and sub-kind.
    TTripPoints() {
        for (const std::shared_ptr<TGraphPoint>& point : PointList.Snapshot()) {
            if (!point)
                continue;
            const std::uint8_t kind = PointDeviceKind(*point);
            if (kind == KindSecurityLoop || kind == KindSmokeSensor)
                ByName_[PointName(*point)].push_back(point);
        }
    }
    std::shared_ptr<TGraphPoint> Find(const std::string& name, int code, int subKind) const {
        const auto it = ByName_.find(name);
        if (it == ByName_.end())
            return nullptr;
        for (const std::shared_ptr<TGraphPoint>& point : it->second)
            if (IsAlarmPointOf(*point, name, code, subKind))
                return point;
        return nullptr;
    }

private:
    std::unordered_map<std::string, std::vector<std::shared_ptr<TGraphPoint>>> ByName_;
};

// The open trips of the register being rebuilt, by object and in register order: for a record, the entry
// FindActiveCode gives, without walking the whole register for every record.
class TOpenTrips {
public:
    // Matches the low byte of Value against the code and the second byte against the sub-kind,
    // checking entries in the order they were opened.
    ALARM* Find(TPointId point, int code, int subKind) const {
        const auto it = Open_.find(point);
        if (it == Open_.end())
            return nullptr;
        for (ALARM* alarm : it->second)
            if ((alarm->Value & 255) == (code & 255) && ((alarm->Value >> 8) & 255) == (subKind & 255))
                return alarm;
        return nullptr;
    }
    void Opened(TPointId point, ALARM* alarm) { Open_[point].push_back(alarm); }
    // An entry that ended or is about to leave the register is open no more.
    void Closed(TPointId point, const ALARM* alarm) {
        const auto it = Open_.find(point);
        if (it != Open_.end())
            std::erase(it->second, alarm);
    }

private:
    std::unordered_map<TPointId, std::vector<ALARM*>> Open_;
};

} // namespace

void ALARMS::RebuildForPoint(const std::shared_ptr<TGraphPoint>& point) {
    Clear();
    if (!PointIsValid(point.get()))
        return;
    const std::uint8_t kind = PointDeviceKind(*point);
    if (kind != KindSecurityLoop && kind != KindSmokeSensor)
        return;
    const int number = PointKindNumber(*point);
    // Names are compared lower-cased, so journal names in any case match.
    const std::string name = Utf8ToLower(PointName(*point));
    JournalForEachRecord(MainJournal.Path(), [&](const JOURNALREC& rec) {
        if (ServeMessages)
            ServeMessages();
        if (rec.Kind != JK_SECURITY || Utf8ToLower(rec.Name) != name)
            return true;
        const int code = rec.Value & 255;
        // A loop takes records whose code is its number. A smoke sensor takes code 6 with bit 7 of
        // the sub-kind set and its number in the low seven bits.
        const bool belongs = kind == KindSecurityLoop
                                 ? code == number
                                 : code == SmokeCode && (rec.SubKind & 0x80) && (rec.SubKind & 127) == number;
        if (!belongs)
            return true;
        ALARM* last = Items_.empty() ? nullptr : Items_.back().get();
        // A start is ignored while the newest entry is still open, so repeated starts give one
        // entry. An end record sets the end of the newest entry.
        if (!(rec.Value & TripEndBit)) {
            if (last && last->End == 0)
                return true;
            // A smoke sensor keeps its sub-kind in the second byte of the value, while a loop
            // keeps the code alone.
            const std::int32_t value = kind == KindSecurityLoop ? code : code | rec.SubKind << 8;
            Add(point, rec.Date, 0, value, rec.Location);
        } else if (last) {
            last->End = rec.Date;
        }
        return true;
    });
}

void ALARMS::RebuildFromJournal() {
    Clear();
    const TTripPoints points;
    TOpenTrips openTrips;
    JournalForEachRecord(MainJournal.Path(), [&](const JOURNALREC& rec) {
        if (ServeMessages)
            ServeMessages();
        if (rec.Name.empty() || rec.Kind != JK_SECURITY)
            return true;
        const int code = rec.Value & 255;
        const int subKind = rec.SubKind;
        const std::shared_ptr<TGraphPoint> point = points.Find(rec.Name, code, subKind);
        if (!point)
            return true;
        // Only an open entry with the same point, code and sub-kind is paired with this record.
        ALARM* open = openTrips.Find(point->Id, code, subKind);
        if (!(rec.Value & TripEndBit)) {
            if (open) {
                // A new start closes the open entry one second before it. For example, starts at t
                // and t+5 s leave the first entry ending at t+4 s.
                open->End = rec.Date - OneSecond;
                // When that leaves the entry with no positive length, the entry is dropped. It
                // leaves openTrips first because Remove destroys it, and Remove also appends it to
                // the CSV archive.
                if (open->Start >= open->End) {
                    openTrips.Closed(point->Id, open);
                    Remove(open);
                } else if (open->End != 0) {
                    openTrips.Closed(point->Id, open);
                }
            }
            ALARM* alarm = Add(point, rec.Date, 0, code | subKind << 8, rec.Location);
            // Here the class follows the sub-kind, replacing the class Add took from the point's
            // device kind.
            alarm->Class = subKind != 0 ? AlarmClassSmoke : AlarmClassSecurity;
            openTrips.Opened(point->Id, alarm);
        } else if (open) {
            open->End = rec.Date;
            // An end at date 0 would read as still active, so in that case the entry stays open.
            if (open->End != 0)
                openTrips.Closed(point->Id, open);
        }
        return true;
    });
}
