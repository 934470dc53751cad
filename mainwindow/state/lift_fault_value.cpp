/*
 * Packs a lift's fault state into one 32-bit journal value, picking the layout by the input-table
 * bit, the serial type, and whether local fault sensors are set up. Each case returns at once, so
 * the first matching case decides. Some cases also give the lift's fault text as location; empty
 * text replaces the location, and no text keeps the object's own.
 */
#include "mainwindow/state/lift_fault_value.h"

#include "core/record/graph_point.h"

namespace {

constexpr std::uint32_t SerialTypeBase = 0x80;

std::uint32_t SerialTypeByte(std::uint8_t serialType) {
    // Serial type 2 gives (0x80 + 2) << 16 = 0x820000, placed in bits 16..23.
    return (serialType + SerialTypeBase) << 16;
}

} // namespace

LiftFaultValue LiftFaultValueOf(TGraphPoint& lift) {
    const TKindArea& k = lift.KindArea;
    const std::uint32_t attrib = lift.Attrib;
    const bool serial = (attrib & AttribBit::SerialLift) != 0;
    const std::uint8_t serialType = k.GetSerialType();
    const std::uint32_t faultBits = k.FaultBits;

    if (attrib & AttribBit::InputTable) {
        std::int16_t alarms = 0;
        lift.WithAblift([&](ABLIFT& a) { alarms = static_cast<std::int16_t>(a.Alarms); });
        // The alarm word is read as signed 16-bit, so a negative value lowers the result below
        // 0xC00000.
        return {static_cast<std::int32_t>(0xC00000 + alarms), lift.LiftFaultText()};
    }
    if (serial && serialType == 3)
        return {static_cast<std::int32_t>(0xE00000 + k.SerialStatus + k.SerialFault[0] * 256u),
                std::string()};
    if (serial && serialType == 2)
        return {static_cast<std::int32_t>(faultBits + SerialTypeByte(serialType)), std::string()};
    if (serial && serialType == 4) {
        // Bit 7 of the high input byte and the low nibble of the first fault byte form the top
        // byte; the second fault byte goes to bits 8..15.
        const std::uint32_t top = (k.InputBitsHigh & 0x80u) + (k.SerialFault[0] & 0x0Fu);
        const std::uint32_t value =
            (top << 24) + k.SerialFault[1] * 256u + faultBits + SerialTypeByte(serialType);
        return {static_cast<std::int32_t>(value), std::string()};
    }

    std::uint32_t use = lift.UseX;
    if (attrib & AttribBit::PassengerSensor)
        use &= ~0x20u;
    // Fault bits, use times 256, BzlType in bits 16..23 and the door-open count in bits 24..31.
    std::uint32_t value = faultBits + use * 256u + (static_cast<std::uint32_t>(k.BzlType) << 16) +
                          (static_cast<std::uint32_t>(lift.DoorOpenCount) << 24);
    // Serial type 0 sets bit 22; any other serial type replaces bits 16..23 with 0x80 plus the
    // type, as with 5 giving 0x85.
    if (serial && serialType == 0)
        value |= 0x400000;
    else if (serial)
        value = (value & 0xFF00FFFFu) | SerialTypeByte(serialType);

    const bool sensors = (k.JrnAlarm1 & 7) != 0 || (k.JrnAlarm2 & 7) != 0;
    // For a lift with a local sensor in use, not serial and not polled by the controller, the
    // value is only which sensors are active: sensor 1 gives 1, sensor 2 gives 2, both give 3.
    if (!(attrib & AttribBit::LiftControllerPolled) && !serial && sensors) {
        const std::int32_t active = (lift.IsJrnAlarm1() ? 1 : 0) + (lift.IsJrnAlarm2() ? 2 : 0);
        return {active, lift.LiftFaultText()};
    }
    return {static_cast<std::int32_t>(value), std::nullopt};
}
