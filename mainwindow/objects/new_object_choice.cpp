/*
 * Turns a result code of the new-object dialog into a NewObjectChoice. Four fixed codes give the
 * graph, the text and the two templates. Device codes are looked up in a table that gives the kind
 * and extra option bits. Codes from FirstPlugin on name plug-ins by offset, and any other code
 * leaves Way::Nothing.
 */
#include "mainwindow/objects/new_object_choice.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"

#include <array>

namespace {

// One table row: the dialog code and the device kind it makes.
struct ObjectRow {
    int Code;
    std::uint8_t Kind;
    std::uint32_t Bits; // besides "switched off" and "shown"
};

// Bit n as a mask: B(5) is 32.
constexpr std::uint32_t B(int n) {
    return 1u << n;
}

// Codes are not contiguous, and several codes share a kind and differ only in bits: codes 0 to 5
// are all lift blocks. The special codes 26, 27, 30 and 31 are handled before this table is
// searched.
constexpr std::array<ObjectRow, 30> ObjectRows = {{
    {0, KindLiftBlock, B(3) | B(5) | B(6) | B(8) | B(9) | B(28)},
    {1, KindLiftBlock, B(3) | B(5) | B(6) | B(8) | B(28)},
    {2, KindLiftBlock, B(5) | B(8) | B(9) | B(28)},
    {3, KindLiftBlock, B(5) | B(8) | B(28)},
    {4, KindLiftBlock, B(5) | B(8) | B(9) | B(27) | B(28)},
    {5, KindLiftBlock, B(5) | B(8) | B(27) | B(28)},
    {6, KindLightingControl, 0},
    {7, KindVoiceBlock, 0},
    {10, KindAnalogBlock, 0},
    {11, KindIndicationBlock, 0},
    {12, KindConcentrator, B(16)},
    {13, KindConcentrator, B(11)},
    {14, KindDuplexBlock, 0},
    {15, KindLevelMeter, 0},
    {16, KindManualCallPoint, B(16) | B(28)},
    {17, KindSensorConcentrator, B(5) | B(6)},
    {18, KindEmergencyBlock, B(5) | B(16) | B(28)},
    {19, KindControlPanel, B(6)},
    {20, KindTemperatureSensor, 0},
    {21, KindSecurityLoop, 0},
    {22, KindLiftParameter, 0},
    {23, KindIndicator, B(14)},
    {24, KindAnalogParameter, 0},
    {25, KindControlledSwitch, 0},
    {28, KindProgramPicture, 0},
    {29, KindSmokeSensor, B(12)},
    {50, KindNetworkDevice, 0},
    {51, KindAccessBlock, 0},
    {100, KindChannelSwitch, 0},
    {101, KindKeyReader, B(14)},
}};

} // namespace

NewObjectChoice ChoiceOfResult(int code, int pluginCount) {
    NewObjectChoice choice;
    using Way = NewObjectChoice::Way;
    switch (code) {
    case NewObjectCode::Graph:
        choice.What = Way::Graph;
        return choice;
    case NewObjectCode::Text:
        choice.What = Way::Text;
        return choice;
    case NewObjectCode::MachineRoom:
        choice.What = Way::MachineRoomTemplate;
        return choice;
    case NewObjectCode::Hoist:
        choice.What = Way::HoistTemplate;
        return choice;
    default:
        break;
    }
    for (const ObjectRow& row : ObjectRows) {
        if (row.Code != code)
            continue;
        choice.What = Way::Object;
        choice.Kind = row.Kind;
        // Every device object starts switched off and shown, plus its row bits. For example, code
        // 13 gives SwitchedOff | Shown | B(11).
        choice.Attrib = AttribBit::SwitchedOff | AttribBit::Shown | row.Bits;
        // A picture is switched on from the start.
        if (row.Kind == KindProgramPicture)
            choice.Attrib &= ~AttribBit::SwitchedOff;
        return choice;
    }
    // Plug-ins are offsets from FirstPlugin: with 3 plug-ins, codes 40 to 42 give plug-ins 0 to 2
    // and 43 gives Nothing. The table is searched first, so codes 50, 51, 100 and 101 never reach
    // here.
    if (code >= NewObjectCode::FirstPlugin && code - NewObjectCode::FirstPlugin < pluginCount) {
        choice.What = Way::Plugin;
        choice.Plugin = code - NewObjectCode::FirstPlugin;
    }
    return choice;
}
