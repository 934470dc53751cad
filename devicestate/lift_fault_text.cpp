/*
 * Turns a lift controller's fault code into text, with the type byte choosing the source. With
 * both the error-table and serial bits set, it gives the fault-word text of mask and code only
 * when bit 5 is also set, and empty text otherwise. The error-table bit alone looks the code up in
 * the loaded controller table. The serial bit alone picks a text function by the type number in
 * bits 0-4. With neither bit set, it names every input set in code AND mask.
 */
#include "devicestate/lift_fault_text.h"

#include "core/record/signal_names.h"
#include "devicestate/device_state.h"
#include "devicestate/kmz_texts.h"
#include "devicestate/serial_lift_texts.h"

namespace {

constexpr std::uint8_t TypeFaultWord = 0x20;
constexpr std::uint8_t TypeErrorTable = 0x40;
constexpr std::uint8_t TypeSerial = 0x80;
constexpr std::uint8_t DoorOpenLimit = 180;

} // namespace

std::string LiftFaultText(std::uint8_t code, std::uint8_t mask, std::uint8_t typeByte,
                          std::uint8_t doorCount) {
    // The mask is the high byte and the code the low byte, e.g. mask 0x12 and code 0x34 give the
    // word 0x1234.
    const auto word = static_cast<std::uint16_t>(mask << 8 | code);
    const bool errorTable = (typeByte & TypeErrorTable) != 0;
    const bool serial = (typeByte & TypeSerial) != 0;
    if (errorTable && serial)
        return (typeByte & TypeFaultWord) != 0 ? FaultWordText(word) : std::string();
    if (errorTable)
        return KmzTexts.Text(code);
    if (serial) {
        switch (typeByte & 0x1F) {
        case 2:
            return HexAlarmText(code);
        case 3:
            return FaultWordText(word);
        case 4:
            return LiftModeText(doorCount, word);
        default:
            return SerialAlarmText(code);
        }
    }
    // With no selected input the result is this door text when the door count is above 180, else
    // empty.
    std::string text = doorCount > DoorOpenLimit ? "Открыта дверь(РКД)" : "";
    const unsigned selected = code & mask;
    if (selected == 0)
        return text;
    // Any selected input drops the door text, so it never stands beside signal names.
    text.clear();
    for (int bit = 0; bit < 8; ++bit) {
        if ((selected >> bit & 1u) == 0)
            continue;
        if (!text.empty())
            text += ';';
        // Names are joined by ';' from bit 0 upward, e.g. selected 0x05 gives the name of bit 0,
        // then ';', then the name of bit 2.
        text += GetSigName(typeByte, bit);
    }
    return text;
}
