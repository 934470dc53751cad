// Lamp logic of the control-panel block.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/lcz_state.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "platform/clock.h"

namespace {

// Entry modes: each picks the object kind and number that Matches compares and the alarm that
// UpdateEntryLamps reads.
constexpr std::uint8_t ModeLoop = 1;
constexpr std::uint8_t ModeLift = 2;
constexpr std::uint8_t ModeIndicator = 3;

bool ValidLamp(int n) {
    return n >= 0 && n <= LCZSTATE::CommonLamp;
}

// Only for n 0..7; every caller checks ValidLamp first, directly or through IsLit and IsBlinking.
std::uint8_t LampBit(int n) {
    return static_cast<std::uint8_t>(1u << n);
}

// An entry with mode 0 or an unknown mode never binds, even when the name is equal.
bool Matches(const TGraphPoint& p, const LCZENTRY& e) {
    if (!IsValidPoint(&p) || p.GetName() != e.Name)
        return false;
    switch (e.Mode) {
    case ModeLoop:
        return p.Type == KindSecurityLoop && p.KindArea.OhranaNum == e.Num;
    case ModeLift:
        return p.Type == KindLiftBlock && p.HasLiftState();
    case ModeIndicator:
        return p.Type == KindIndicator && p.KindArea.ParNum == e.Num;
    default:
        return false;
    }
}

} // namespace

bool LCZSTATE::IsLit(int n) const {
    return ValidLamp(n) && (Lamps & LampBit(n)) != 0;
}

bool LCZSTATE::IsBlinking(int n) const {
    return ValidLamp(n) && (BlinkLamps & LampBit(n)) != 0;
}

bool LCZSTATE::IsLampOn(int n) const {
    return IsLit(n) || IsBlinking(n);
}

// Blinking is tested first because a blinking lamp also has its bit set in Lamps.
std::string LCZSTATE::LampText(int n) const {
    if (IsBlinking(n))
        return "Мигает";
    if (IsLit(n))
        return "Горит";
    return "Погашен";
}

// Each change clears LampsSent only when the lamp actually changes, so a repeated call sends
// nothing new.
void LCZSTATE::LampOff(int n) {
    if (!IsLampOn(n))
        return;
    Lamps &= static_cast<std::uint8_t>(~LampBit(n));
    BlinkLamps &= static_cast<std::uint8_t>(~LampBit(n));
    LampsSent = 0;
}

void LCZSTATE::LampOn(int n) {
    if (!ValidLamp(n) || (IsLit(n) && !IsBlinking(n)))
        return;
    Lamps |= LampBit(n);
    BlinkLamps &= static_cast<std::uint8_t>(~LampBit(n));
    LampsSent = 0;
}

void LCZSTATE::LampBlink(int n) {
    if (!ValidLamp(n) || (IsLit(n) && IsBlinking(n)))
        return;
    Lamps |= LampBit(n);
    BlinkLamps |= LampBit(n);
    LampsSent = 0;
}

// The early return keeps a standing alarm from restarting ActivationTick on every poll. n outside
// 0..6 fails in GetEntry. For example, Sound 2 with SoundLen 5 blinks lamp n and the common lamp
// for five seconds; any other Sound lights lamp n steadily with SoundLen 0.
void LCZSTATE::Activate(int n) {
    LCZENTRY entry;
    if (IsLampOn(n) || !GetEntry(static_cast<std::size_t>(n), entry))
        return;
    ActivationTick = GetTickCount();
    SoundLen = entry.SoundLen;
    switch (entry.Sound) {
    case 1:
        CommonOn();
        LampBlink(n);
        break;
    case 2:
        CommonBlink();
        LampBlink(n);
        break;
    default:
        LampOn(n);
        SoundLen = 0;
        break;
    }
}

// While the common lamp is on, the entry lamp stays on, so the operator still sees which object
// raised the alarm.
void LCZSTATE::Release(int n) {
    if (IsLampOn(n) && !IsCommonOn())
        LampOff(n);
}

// For example, with SoundLen 5 the alarm expires once TicksSince reports more than 5000 ms.
void LCZSTATE::Tick() {
    if (IsCommonOn() && TicksSince(ActivationTick) > static_cast<std::uint32_t>(SoundLen) * 1000u)
        Expire();
}

void LCZSTATE::Expire() {
    SoundLen = 0;
    CommonOff();
    for (int n = 0; n < CommonLamp; ++n)
        if (IsBlinking(n))
            LampOn(n);
}

// The list is searched on entry copies without the table lock. All results are then stored in one
// locked pass, so an entry with an empty name or no match loses its earlier binding.
void LCZSTATE::BindPoints(const GraphPointList& list) {
    std::array<std::weak_ptr<TGraphPoint>, EntryCount> bound;
    for (std::size_t i = 0; i < EntryCount; ++i) {
        LCZENTRY entry;
        if (!GetEntry(i, entry) || entry.Name.empty())
            continue;
        bound[i] = list.FindFirst([&entry](const TGraphPoint& p) { return Matches(p, entry); });
    }
    WithEntries([&bound](EntryTable& entries) {
        for (std::size_t i = 0; i < EntryCount; ++i)
            entries[i].Point = bound[i];
    });
}

void LCZSTATE::BindPoints() {
    BindPoints(PointList);
}

void LCZSTATE::UpdateEntryLamps() {
    for (std::size_t i = 0; i < EntryCount; ++i) {
        LCZENTRY entry;
        // GetEntry fails here only when there is no table, so the whole pass stops.
        if (!GetEntry(i, entry))
            return;
        const int n = static_cast<int>(i);
        if (entry.Mode == 0) {
            if (IsLampOn(n))
                LampOff(n);
            continue;
        }
        const std::shared_ptr<TGraphPoint> p = entry.Point.lock();
        // An entry whose object is unbound or no longer valid keeps its lamp as it is.
        if (!IsValidPoint(p))
            continue;
        bool alarm = false;
        switch (entry.Mode) {
        case ModeLoop:
            alarm = (p->HandledState & StateBit::Tripped) != 0;
            break;
        case ModeLift:
            alarm = (p->HandledState & StateBit::Fault) != 0;
            break;
        case ModeIndicator:
            alarm = p->KindArea.InputState != 0;
            break;
        default:
            continue;
        }
        if (alarm)
            Activate(n);
        else
            Release(n);
    }
}
