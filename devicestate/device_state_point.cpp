// State answers and texts of a device record.
#include "core/record/ablift.h"
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/kind_area.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "devicestate/device_state.h"
#include "devicestate/lift_fault_text.h"
#include "devicestate/serial_lift_texts.h"
#include "platform/codec.h"

namespace {

// A panel level of 255 means not measured, so such a panel counts as neither faulty nor good.
constexpr std::uint8_t NotMeasured = 255;
constexpr std::uint8_t ModelA2 = 0xA2;
// Mode 6 is shown as mode 7 when an overheat or stop flag is set.
constexpr unsigned ModeSafetyCommand = 6;
constexpr unsigned ModeOverheat = 7;
// Bit cleared from the fault mask when the passenger sensor is fitted but its alarm is off.
constexpr std::uint8_t PassengerFaultBit = 0x20;
constexpr std::size_t SensorNameChars = 64;

// Share of polls answered, in whole percent: set bits of answers times 100 over set bits of polls,
// rounded down. 8 polls with 6 answers give 75. No polls give 0 instead of a division by zero.
int Percent(std::uint32_t answers, std::uint32_t polls) {
    const int pollCount = BitCount32(polls);
    return pollCount == 0 ? 0 : BitCount32(answers) * 100 / pollCount;
}

// Input named by a fault-sensor byte: input (byte & 7) of the block, bit 7 inverting it; 0 = none.
bool SensorInput(const TGraphPoint& block, std::uint8_t sensor) {
    // The low three bits pick the input, 0 meaning no sensor, and bit 7 inverts the reading. 0x82
    // is input 2 read inverted.
    const int input = sensor & 7;
    if (input == 0)
        return false;
    const bool on = block.JrnInput(input);
    return (sensor & 0x80) != 0 ? !on : on;
}

// Both tests need the panel fitted in Attrib and a measured level. The threshold is TestDB, read
// at each call: a level below it is faulty, at or above it good.
bool PanelFaulty(std::uint32_t attrib, std::uint32_t fitted, std::uint8_t level) {
    return (attrib & fitted) != 0 && level != NotMeasured && level < TestDB.load();
}

bool PanelGood(std::uint32_t attrib, std::uint32_t fitted, std::uint8_t level) {
    return (attrib & fitted) != 0 && level != NotMeasured && level >= TestDB.load();
}

} // namespace

int TGraphPoint::LinkQuality() const {
    return Percent(AnswerHistory, PollHistory);
}

int TGraphPoint::LiftLinkQuality() const {
    return Percent(LiftAnswerHistory, PollHistory);
}

// Input n (1..5) is bit n+2 of InputBits, so input 1 is bit 3 and input 5 is bit 7. Any other n
// reads as off.
bool TGraphPoint::JrnInput(int n) const {
    if (n < 1 || n > 5)
        return false;
    return (KindArea.InputBits >> (n + 2) & 1) != 0;
}

// Unlike the other sensor tests, this one calls ResolveAlarmBlock first, so it is not const. Each
// test reads the inputs of the linked block when there is one, and otherwise those of this record.
bool TGraphPoint::IsJrnAlarm1() {
    ResolveAlarmBlock();
    const auto block = GetLinkedBlock();
    return SensorInput(block ? *block : *this, KindArea.JrnAlarm1);
}

bool TGraphPoint::IsJrnAlarm2() const {
    const auto block = GetLinkedBlock();
    return SensorInput(block ? *block : *this, KindArea.JrnAlarm2);
}

bool TGraphPoint::IsJrnMove() const {
    const auto block = GetLinkedBlock();
    return SensorInput(block ? *block : *this, KindArea.JrnMove);
}

bool TGraphPoint::IsJrnOpen() const {
    const auto block = GetLinkedBlock();
    return SensorInput(block ? *block : *this, KindArea.JrnOpen);
}

bool TGraphPoint::IsPanel1Faulty() const {
    return PanelFaulty(Attrib, AttribBit::CarPanel, Panel1Level);
}
bool TGraphPoint::IsPanel1Good() const {
    return PanelGood(Attrib, AttribBit::CarPanel, Panel1Level);
}
bool TGraphPoint::IsPanel2Faulty() const {
    return PanelFaulty(Attrib, AttribBit::MachineRoomPanel, Panel2Level);
}
bool TGraphPoint::IsPanel2Good() const {
    return PanelGood(Attrib, AttribBit::MachineRoomPanel, Panel2Level);
}

bool TGraphPoint::IsModelA2() const {
    return IsValidPoint(this) && Type == KindLiftBlock && ModelCode == ModelA2;
}

// Voice blocks use the sub-name, or a channel name chosen by n. Lift blocks name panel 0 and any
// other n differently depending on HasLiftState. Any other type gives "?".
std::string TGraphPoint::PanelName(int n) const {
    const std::uint8_t kind = Type;
    if (kind == KindVoiceBlock) {
        std::string sub = GetSubName();
        return sub.empty() ? VoiceChannelName(static_cast<unsigned>(n)) : sub;
    }
    if (kind != KindLiftBlock)
        return "?";
    if (HasLiftState()) {
        if (n == 0)
            return (Attrib & AttribBit::Hoist) != 0 ? "ПУ подъемника" : "ПУ кабины лифта";
        return "ПУ маш. помещения";
    }
    if (n == 0)
        return "Внешнее ПУ";
    std::string sub = GetSubName();
    return sub.empty() ? "Встроенное ПУ" : sub;
}

std::string TGraphPoint::PanelTitle(int n) const {
    return GetName() + " (" + PanelName(n) + ")";
}

// The sub-name wins. Without one, a security loop appends its number counted from 1, so OhranaNum
// 0 gives "Шлейф 1".
std::string TGraphPoint::FullName() const {
    const std::string name = GetName();
    const std::string sub = GetSubName();
    if (!sub.empty())
        return name + " : " + sub;
    if (Type == KindSecurityLoop)
        return name + " : Шлейф " + std::to_string(KindArea.OhranaNum + 1);
    return name;
}

std::string TGraphPoint::LiftModeText() const {
    const std::uint32_t attrib = Attrib;
    if ((attrib & AttribBit::LiftControllerPolled) == 0)
        return "ЛК не опрашивается...";
    // Only the low four bits hold the mode.
    unsigned mode = KindArea.LiftMode & 15;
    if ((attrib & (AttribBit::OverheatStop | AttribBit::StopRequested)) != 0 && mode == ModeSafetyCommand)
        mode = ModeOverheat;
    return LiftControllerModeText(mode);
}

std::string TGraphPoint::LiftFaultText() {
    const std::uint32_t attrib = Attrib;
    const TKindArea& k = KindArea;
    const bool serial = (attrib & AttribBit::SerialLift) != 0;
    if (serial) {
        // Serial types 4, 3 and 2 each have their own decoding. Any other serial type goes on
        // below and, being serial, skips the sensor branch.
        switch (k.GetSerialType()) {
        case 4: {
            // state keeps bit 7 of InputBitsHigh and the low nibble of SerialFault[0]. code puts
            // SerialFault[1] above FaultBits, so 0x12 and 0x34 give 0x1234.
            const auto state =
                static_cast<std::uint8_t>((k.InputBitsHigh & 0x80) | (k.SerialFault[0] & 0x0F));
            const auto code = static_cast<std::uint16_t>(k.SerialFault[1] << 8 | k.FaultBits);
            return ::LiftModeText(state, code);
        }
        case 3:
            return ::LiftFaultText(k.SerialStatus, k.SerialFault[0], 0xE0, 0);
        case 2:
            return HexAlarmText(k.FaultBits);
        default:
            break;
        }
    }
    // A non-serial record whose controller is not polled reports its fault sensors. With neither
    // sensor configured it gives the fixed text. Otherwise it gives the active sensors' texts,
    // each cut to 64 characters and joined by ";", which may be empty.
    if ((attrib & AttribBit::LiftControllerPolled) == 0 && !serial) {
        if ((k.JrnAlarm1 & 7) == 0 && (k.JrnAlarm2 & 7) == 0)
            return "Лифтовой контроллер не опрашивается...";
        std::string text;
        if (IsJrnAlarm1()) {
            const std::string norm = GetTextNorma();
            text = Utf8Truncate(norm.empty() ? "Датчик неисправности 1" : norm, SensorNameChars);
        }
        if (IsJrnAlarm2()) {
            const std::string alarm = GetTextAlarm();
            if (!text.empty())
                text += ';';
            text += Utf8Truncate(alarm.empty() ? "Датчик неисправности 2" : alarm, SensorNameChars);
        }
        return text;
    }
    // Input-table records take their text from ABLIFT, and get an empty text when there is none.
    if ((attrib & AttribBit::InputTable) != 0) {
        if (const std::optional<ABLIFT> ablift = GetAblift())
            return ablift->AlarmText();
        return {};
    }
    // UseX masks the fault bits; a fitted passenger sensor with no passenger alarm drops bit 0x20
    // from the mask.
    std::uint8_t mask = UseX;
    if ((attrib & AttribBit::PassengerSensor) != 0 && !PassengerAlarm.load())
        mask = static_cast<std::uint8_t>(mask & ~PassengerFaultBit);
    return ::LiftFaultText(k.FaultBits, mask, k.BzlType, DoorOpenCount);
}

std::string TGraphPoint::LiftParamName() const {
    std::string sub = GetSubName();
    if (!sub.empty())
        return sub;
    // Parameters 0..8 have standard names; higher ones are named by PAdr.
    const unsigned param = KindArea.ParamStandart;
    if (param > 8)
        return "Параметр " + std::to_string(KindArea.PAdr) + " лифта";
    return StandardParamName(param);
}

// An address counts as own only for a serial lift block of serial type 0. Adr485 0 stands for the
// block's own Adr.
bool TGraphPoint::IsOwnRs485Address() const {
    if (Type != KindLiftBlock || (Attrib & AttribBit::SerialLift) == 0 || KindArea.GetSerialType() != 0)
        return false;
    const std::uint8_t adr485 = KindArea.Adr485;
    return adr485 == 0 || adr485 == Adr;
}

// Returns 0 when the address is not own; otherwise Adr485, or Adr when Adr485 is 0.
std::uint8_t TGraphPoint::Rs485Address() const {
    if (!IsOwnRs485Address())
        return 0;
    const std::uint8_t adr485 = KindArea.Adr485;
    return adr485 != 0 ? adr485 : Adr.load();
}
