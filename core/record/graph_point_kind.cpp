// The record's kind questions, answered from the kind tables.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/settings/settings.h"

// Each question reads Type, and Attrib or other fields where passed, at the moment of the call and
// hands them to the kind tables. Answers therefore follow a concurrent SetType or option change.
const char* TGraphPoint::KindShortName() const {
    return PointKindShortName(Type, Attrib);
}
const char* TGraphPoint::KindName() const {
    return KindLongName(Type);
}
const char* TGraphPoint::KindKeyword() const {
    return ::KindKeyword(Type);
}
bool TGraphPoint::IsLineDevice() const {
    return IsLineKind(Type);
}
bool TGraphPoint::IsNetworkDevice() const {
    return IsNetworkKind(Type);
}
bool TGraphPoint::IsPolledDevice() const {
    return IsPolledKind(Type);
}
bool TGraphPoint::NeedsDataSource() const {
    return NeedsDataSourceKind(Type);
}
bool TGraphPoint::HasStateTexts() const {
    return HasStateTextsKind(Type);
}
bool TGraphPoint::IsAlwaysVisible() const {
    return IsAlwaysVisibleKind(Type);
}
// Besides the option bits, this depends on MapMove and MapEditPoint, which are not fields of the
// record, so the answer can change while the record stays the same.
bool TGraphPoint::IsShown() const {
    return PointIsShown(Attrib, MapMove, MapEditPoint);
}
bool TGraphPoint::HasLiftState() const {
    return PointHasLiftState(Type, Attrib, KindArea.JrnAlarm1, KindArea.JrnAlarm2);
}
bool IsSerialLift(const TGraphPoint& record) {
    return IsSerialLift(record.Attrib.load());
}
bool TGraphPoint::IsFrjBlock() const {
    return PointIsFrjBlock(Attrib, FirmwareVersion);
}
