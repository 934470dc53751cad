/*
 * Maps each kind's values of a TKindArea to byte offsets in a stored 32-bit layout and gives byte
 * access to them, beside locked access to the owned parts. VisitLayout lists, per kind, which
 * shared value sits at which offset. Byte and SetByte walk that list and read or patch the one
 * byte that falls inside a member, so callers can treat the area as a byte array keyed by the
 * record's kind. The IP text, key code and time, kind-12 value table and status record are not in
 * the list; they sit behind Lock_ and are copied in and out under it.
 */
#include "core/record/kind_area.h"

#include "platform/codec.h"

#include <bit>
#include <type_traits>

namespace {

// Tells a std::array of shared values from a single one, so Place can visit arrays element by
// element.
template <class T> struct IsValueArray : std::false_type {};
template <class T, std::size_t N> struct IsValueArray<std::array<T, N>> : std::true_type {};

// Calls at(offset, value) for one shared value, or for each value of an array of them.
template <class Member, class At> void Place(std::size_t offset, Member& member, At& at) {
    // Element i is visited at offset + i * element size, e.g. at 12, 14 and 16 for 2-byte elements
    // placed at 12, so Byte and SetByte see each element as its own member.
    if constexpr (IsValueArray<std::remove_const_t<Member>>::value) {
        using Element = std::remove_cvref_t<decltype(member[0].load())>;
        for (std::size_t i = 0; i < member.size(); ++i)
            at(offset + i * sizeof(Element), member[i]);
    } else {
        at(offset, member);
    }
}

// The members of each kind at their byte offsets in the stored 32-bit layout.
template <class Values, class At> void VisitLayout(Values& v, std::uint8_t kind, At&& at) {
    // Values is const for Byte and non-const for SetByte, so the one list serves both reading and
    // writing.
    auto place = [&at](std::size_t offset, auto& member) { Place(offset, member, at); };
    // Offsets not named for a kind, and kinds outside 0..23, match no member, so Byte reads 0
    // there and SetByte changes nothing.
    switch (kind) {
    case 0: // lift block; bytes 10, 47 and 48 are unnamed
        place(0, v.BzlType);
        place(1, v.LiftMode);
        place(2, v.FaultBits);
        place(3, v.Reg109Value);
        place(4, v.Cmd11Value);
        place(5, v.MotorTempRaw);
        place(6, v.SerialStatus);
        place(7, v.SerialFault);
        place(9, v.Adr485);
        place(11, v.Cmd10Value);
        place(12, v.Telemetry);
        place(13, v.ExtStatus);
        place(14, v.InputBits);
        place(15, v.StatusBits2);
        place(16, v.LiftFlags);
        place(17, v.InputBitsHigh);
        place(18, v.SerialValue);
        place(19, v.ReadLowByte);
        place(20, v.K110);
        place(21, v.CallReminderCar);
        place(22, v.CallReminderMO);
        place(23, v.JrnAlarm1);
        place(24, v.JrnAlarm2);
        place(25, v.JrnOpen);
        place(26, v.JrnMove);
        place(27, v.ExtraTempIndex);
        place(28, v.CallMORepeatCount);
        place(29, v.PrevInputBits);
        place(30, v.PrevFaultBits);
        place(31, v.EngineIndex);
        place(32, v.LastUbValue);
        place(36, v.ViewWindow);
        place(40, v.CallReminderCountCar);
        place(42, v.CallReminderCountMO);
        place(44, v.Floor);
        place(45, v.CallFilterLimit);
        place(46, v.CallFilterCount);
        place(49, v.KeyGroup);
        place(50, v.BlockComplexTimer);
        break;
    case 1: // temperature
        place(0, v.TempNum);
        place(1, v.OverheatCount);
        place(4, v.LastReading);
        place(8, v.LoggedTemperature);
        place(12, v.BadReadingCount);
        break;
    case 2: // security loop
        place(0, v.OhranaNum);
        place(1, v.Delay);
        place(2, v.DelayCount);
        place(3, v.IsLift);
        place(4, v.UnblockCount);
        place(8, v.TripCount);
        break;
    case 3: // lift parameter
        place(0, v.Value8);
        place(2, v.Value16);
        place(4, v.BytesCnt);
        place(5, v.BitNum);
        place(6, v.PAdr);
        place(7, v.ValueShown);
        place(8, v.ParamStandart);
        break;
    case 4: // lighting
        place(0, v.MP);
        place(1, v.LightState);
        place(2, v.CheckFaza);
        place(3, v.Connected);
        break;
    case 5: // voice block
        place(0, v.Podval);
        place(1, v.VoiceCallPhase);
        place(2, v.VoiceCallCount);
        place(4, v.VoiceCallFilter);
        place(5, v.PanelLevel);
        break;
    case 6: // analog sensor block
        place(0, v.Measurement);
        break;
    case 7: // indication/control block
        place(0, v.Qem.Outputs);
        place(1, v.Qem.Inputs);
        place(2, v.Qem.Extra);
        place(3, v.DoorFlag);
        place(4, v.QemTempRaw);
        place(5, v.QemConfig);
        place(13, v.QemIdent);
        break;
    case 8: // contact-sensor concentrator
        place(0, v.Ctrl);
        place(8, v.Inputs);
        place(16, v.ConcTempRaw);
        place(17, v.ConcTemps);
        place(22, v.ConcTempPhase);
        place(23, v.PrevInputs);
        place(24, v.SmokeState);
        place(25, v.SmokeFault);
        place(26, v.SmokeReset);
        break;
    case 9: // indicator
        place(0, v.ParNum);
        place(1, v.InputState);
        break;
    case 10: // analog parameter
        place(0, v.ParNum);
        place(1, v.OnlyPositive);
        place(4, v.K);
        place(8, v.Zero);
        place(12, v.Change);
        place(16, v.RawInt);
        place(20, v.LoggedValue);
        place(24, v.RawIsFloat);
        place(28, v.RawFloat);
        place(32, v.HaveValue);
        break;
    case 11: // controlled switch
        place(0, v.State);
        place(1, v.AppliedState);
        place(2, v.Link);
        place(3, v.AutoOff);
        place(4, v.OnTick);
        break;
    // Bytes of the value table are not visited, so Byte reads 0 there; the values come through
    // GetDuplexValue.
    case 12: // duplex data block; the value table follows at 24
        place(0, v.Device);
        place(1, v.OprosTime);
        place(2, v.PollCountdown);
        place(4, v.Id);
        place(8, v.StatusByte);
        place(9, v.Aux1);
        place(10, v.Aux2);
        place(11, v.DataValid);
        place(12, v.RrWords);
        break;
    case 13: // level meter
        place(0, v.LevelTempRaw);
        place(1, v.PrevLevelStates);
        place(2, v.LevelStates);
        break;
    case 14: // manual call point
        place(0, v.Zona);
        place(1, v.ZonaType);
        place(2, v.SpeakOpros);
        place(3, v.CallStatus1);
        place(4, v.CallStatus2);
        place(5, v.PanelLevel);
        break;
    case 15: // programmable picture
        place(0, v.ProgPicture);
        place(4, v.PictureCount);
        break;
    case 16: // smoke sensor
        place(0, v.OhranaNum);
        place(4, v.TripCount);
        break;
    case 17: // network device; IP text at 8..39
        place(0, v.Period);
        place(4, v.TimeOut);
        place(40, v.LastPollTick);
        break;
    case 18: // access block on Ethernet; IP text at 8..39, status record at 44
        place(0, v.Period);
        place(4, v.TimeOut);
        place(40, v.LastPollTick);
        place(48, v.CloseSocket);
        place(49, v.RestartOrder);
        place(50, v.EventCount);
        place(51, v.KeyGroup);
        break;
    case 19: // sensor concentrator
        place(0, v.InputStatus);
        place(8, v.Ctrl);
        place(16, v.KeyGroup);
        place(17, v.AlarmBits);
        place(18, v.StatusFlags);
        place(19, v.LastAlarmBits);
        place(20, v.FqtTempRaw);
        place(21, v.ResetOrder);
        break;
    case 20: // channel switch
        place(0, v.MP);
        place(1, v.LightState);
        place(2, v.FazaNum);
        place(3, v.UprNum);
        break;
    case 21: // reader controller; key code at 4..11 and key time at 16 are behind the lock
        place(0, v.TMNumber);
        place(1, v.TMOhr);
        place(2, v.CntTime);
        place(3, v.KeyGroup);
        place(24, v.KeyPending);
        place(25, v.KeyHoldCount);
        place(26, v.KeyAccepted);
        place(27, v.KeyBlink);
        break;
    case 22: // emergency block
        place(0, v.KeyGroup);
        place(1, v.EmergencyStatus1);
        place(2, v.EmergencyStatus2);
        place(3, v.PanelLevel);
        break;
    case 23: // control-panel block; the entry table at 8
        place(0, v.Lcz.KeyByte);
        place(1, v.Lcz.Lamps);
        place(2, v.Lcz.BlinkLamps);
        place(3, v.Lcz.TempRaw);
        place(4, v.Lcz.LampsSent);
        place(12, v.Lcz.BindPending);
        place(16, v.Lcz.ActivationTick);
        place(20, v.Lcz.SoundLen);
        break;
    default:
        break;
    }
}

// Unsigned type of a member's width, used to shift its bits. Only 1-, 2- and 4-byte widths are
// defined, so a member of another width in the list would not compile.
template <std::size_t Size> struct UnsignedOfSize;
template <> struct UnsignedOfSize<1> { using Type = std::uint8_t; };
template <> struct UnsignedOfSize<2> { using Type = std::uint16_t; };
template <> struct UnsignedOfSize<4> { using Type = std::uint32_t; };

template <class T> using BitsOf = typename UnsignedOfSize<sizeof(T)>::Type;

} // namespace

// Copies the shared values first, then the locked parts under the other's lock. Each owned table
// is duplicated, so the copy and the source never share a table, and a missing table stays
// missing.
TKindArea::TKindArea(const TKindArea& other) : TKindValues(other) {
    std::lock_guard lock(other.Lock_);
    IP_ = other.IP_;
    KeyCode_ = other.KeyCode_;
    KeyTime_ = other.KeyTime_;
    if (other.DuplexValues_)
        DuplexValues_ = std::make_unique<std::array<float, DuplexValueCount>>(*other.DuplexValues_);
    if (other.StatusRecord_)
        StatusRecord_ = std::make_unique<StatusRecordBytes>(*other.StatusRecord_);
}

TKindArea& TKindArea::operator=(const TKindArea& other) {
    if (this == &other)
        return *this;
    TKindValues::operator=(other);
    // The other's locked parts go into a temporary first, so this area's lock is taken only after
    // the other's is released and the two locks are never held together.
    TKindArea copy(other); // the owned tables, taken under the other's lock
    std::lock_guard lock(Lock_);
    IP_ = std::move(copy.IP_);
    KeyCode_ = copy.KeyCode_;
    KeyTime_ = copy.KeyTime_;
    // A null table in the other leaves this area without one.
    DuplexValues_ = std::move(copy.DuplexValues_);
    StatusRecord_ = std::move(copy.StatusRecord_);
    return *this;
}

std::uint8_t TKindArea::Byte(std::uint8_t kind, std::size_t n) const {
    // Returns byte n, counted from the low end of the member whose bytes cover n, or 0 when none
    // does. For example, with a 4-byte member at 32, n = 33 gives bits >> 8 cut to a byte, its
    // second-lowest byte.
    std::uint8_t result = 0;
    VisitLayout(*this, kind, [&](std::size_t offset, const auto& value) {
        using T = std::remove_cvref_t<decltype(value.load())>;
        if (n >= offset && n < offset + sizeof(T)) {
            // bit_cast takes float members by their raw bits, with no conversion to an integer
            // value.
            const auto bits = std::bit_cast<BitsOf<T>>(value.load());
            result = static_cast<std::uint8_t>(bits >> (8 * (n - offset)));
        }
    });
    return result;
}

void TKindArea::SetByte(std::uint8_t kind, std::size_t n, std::uint8_t byte) {
    VisitLayout(*this, kind, [&](std::size_t offset, auto& value) {
        using T = std::remove_cvref_t<decltype(value.load())>;
        // Only the one member whose bytes cover n is changed; every other member keeps its value.
        if (n < offset || n >= offset + sizeof(T))
            return;
        using Bits = BitsOf<T>;
        // For a 2-byte value 0x1234 and n one past its offset, the shift is 8 and the mask 0xFF00,
        // giving (0x1234 & 0x00FF) | (byte << 8), e.g. 0xAB34 for byte 0xAB.
        const unsigned shift = 8 * static_cast<unsigned>(n - offset);
        const auto mask = static_cast<Bits>(Bits{0xFF} << shift);
        T old = value.load();
        T next;
        // compare_exchange_weak reloads old on failure, so another byte changed meanwhile by
        // another thread is kept rather than overwritten. The loop also absorbs the weak form's
        // spurious failures.
        do {
            const Bits bits = std::bit_cast<Bits>(old);
            next = std::bit_cast<T>(static_cast<Bits>((bits & ~mask) | (Bits{byte} << shift)));
        } while (!value.compare_exchange_weak(old, next));
    });
}

std::string TKindArea::GetIP() const {
    std::lock_guard lock(Lock_);
    return IP_;
}

void TKindArea::SetIP(std::string_view text) {
    // Cut to IpSize - 1 before the lock is taken, so the lock covers only the move.
    std::string value = Utf8Truncate(text, IpSize - 1);
    std::lock_guard lock(Lock_);
    IP_ = std::move(value);
}

// Code and time are stored together under one lock, so each getter sees a whole value, though two
// separate getter calls may see different keys.
void TKindArea::SetKey(const KeyCodeBytes& code, double time) {
    std::lock_guard lock(Lock_);
    KeyCode_ = code;
    KeyTime_ = time;
}

TKindArea::KeyCodeBytes TKindArea::GetKeyCode() const {
    std::lock_guard lock(Lock_);
    return KeyCode_;
}

double TKindArea::GetKeyTime() const {
    std::lock_guard lock(Lock_);
    return KeyTime_;
}

bool TKindArea::HasDuplexValues() const {
    std::lock_guard lock(Lock_);
    return DuplexValues_ != nullptr;
}

// Keeps an existing table with its values; ClearDuplexValues is the call that zeroes them.
void TKindArea::CreateDuplexValues() {
    std::lock_guard lock(Lock_);
    if (!DuplexValues_)
        DuplexValues_ = std::make_unique<std::array<float, DuplexValueCount>>();
}

void TKindArea::ClearDuplexValues() {
    // The new table is value-initialized to 0.0 and built before the lock. The old table ends up
    // in table and is freed after the lock is released, since table is declared before the guard.
    auto table = std::make_unique<std::array<float, DuplexValueCount>>();
    std::lock_guard lock(Lock_);
    DuplexValues_.swap(table);
}

void TKindArea::FreeDuplexValues() {
    // old is declared before the guard, so the table is freed after the lock is released.
    std::unique_ptr<std::array<float, DuplexValueCount>> old;
    std::lock_guard lock(Lock_);
    DuplexValues_.swap(old);
}

float TKindArea::GetDuplexValue(int index) const {
    std::lock_guard lock(Lock_);
    // No table, or an index outside 0..DuplexValueCount - 1, reads 0.0; SetDuplexValue ignores the
    // same cases.
    if (!DuplexValues_ || index < 0 || index >= static_cast<int>(DuplexValueCount))
        return 0.0f;
    return (*DuplexValues_)[static_cast<std::size_t>(index)];
}

void TKindArea::SetDuplexValue(int index, float value) {
    std::lock_guard lock(Lock_);
    if (!DuplexValues_ || index < 0 || index >= static_cast<int>(DuplexValueCount))
        return;
    (*DuplexValues_)[static_cast<std::size_t>(index)] = value;
}

bool TKindArea::HasStatusRecord() const {
    std::lock_guard lock(Lock_);
    return StatusRecord_ != nullptr;
}

void TKindArea::SetStatusRecord(const StatusRecordBytes& bytes) {
    std::lock_guard lock(Lock_);
    // An existing record is overwritten in place; otherwise one is made from the bytes.
    if (StatusRecord_)
        *StatusRecord_ = bytes;
    else
        StatusRecord_ = std::make_unique<StatusRecordBytes>(bytes);
}

bool TKindArea::GetStatusRecord(StatusRecordBytes& bytes) const {
    std::lock_guard lock(Lock_);
    // Without a record, bytes is left untouched and false is returned.
    if (!StatusRecord_)
        return false;
    bytes = *StatusRecord_;
    return true;
}

void TKindArea::FreeStatusRecord() {
    std::unique_ptr<StatusRecordBytes> old;
    std::lock_guard lock(Lock_);
    StatusRecord_.swap(old);
}
