#include "journal/alarms.h"

#include "core/record/device_kinds.h"
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "journal/journal_kinds.h"
#include "journal/point_access.h"
#include "platform/codec.h"

namespace {

constexpr std::int32_t TripEndBit = 0x100;
constexpr int SmokeCode = 6;
constexpr double OneSecond = 1.0 / 86400.0;

} // namespace

void ALARMS::RebuildForPoint(const std::shared_ptr<TGraphPoint>& point) {
    Clear();
    if (!PointIsValid(point.get()))
        return;
    const std::uint8_t kind = PointDeviceKind(*point);
    if (kind != KindSecurityLoop && kind != KindSmokeSensor)
        return;
    const int number = PointKindNumber(*point);
    const std::string name = Utf8ToLower(PointName(*point));
    JournalForEachRecord(MainJournal.Path(), [&](const JOURNALREC& rec) {
        if (ServeMessages)
            ServeMessages();
        if (rec.Kind != JK_SECURITY || Utf8ToLower(rec.Name) != name)
            return true;
        const int code = rec.Value & 255;
        const bool belongs = kind == KindSecurityLoop
                                 ? code == number
                                 : code == SmokeCode && (rec.SubKind & 0x80) && (rec.SubKind & 127) == number;
        if (!belongs)
            return true;
        ALARM* last = Items_.empty() ? nullptr : Items_.back().get();
        if (!(rec.Value & TripEndBit)) {
            if (last && last->End == 0)
                return true;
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
    JournalForEachRecord(MainJournal.Path(), [&](const JOURNALREC& rec) {
        if (ServeMessages)
            ServeMessages();
        if (rec.Name.empty() || rec.Kind != JK_SECURITY)
            return true;
        const int code = rec.Value & 255;
        const int subKind = rec.SubKind;
        const std::shared_ptr<TGraphPoint> point = FindAlarmPoint(rec.Name, code, subKind);
        if (!point)
            return true;
        ALARM* open = FindActiveCode(point.get(), code, subKind);
        if (!(rec.Value & TripEndBit)) {
            if (open) {
                open->End = rec.Date - OneSecond;
                if (open->Start >= open->End)
                    Remove(open);
            }
            ALARM* alarm = Add(point, rec.Date, 0, code | subKind << 8, rec.Location);
            alarm->Class = subKind != 0 ? AlarmClassSmoke : AlarmClassSecurity;
        } else if (open) {
            open->End = rec.Date;
        }
        return true;
    });
}
