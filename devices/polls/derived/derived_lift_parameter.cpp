// Kind 3: a parameter of a lift controller. The standard parameters come from the lift block's last reads
// (each fresh value taken once); a non-standard one is read through the service dialogue once the last
// value has been shown.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/protocol/line_commands.h"

namespace {

constexpr std::uint8_t NonStandard = 255;

struct StandardParameter {
    SharedValue<std::uint8_t> TKindValues::*Source; // null: the first or the second serial fault byte
    int FaultByte;                                  // with Source null
    bool Wide;                                      // stored into Value16, else Value8
    int ReadByte;                                   // PendingReads byte, -1: none (copied every poll)
    std::uint8_t ReadBit;
};

constexpr StandardParameter Standard[] = {
    {&TKindValues::SerialValue, 0, true, 1, 0x01},
    {&TKindValues::Cmd10Value, 0, true, 0, ReadBit::Command10},
    {&TKindValues::Cmd11Value, 0, true, 0, ReadBit::Command11},
    {&TKindValues::Reg109Value, 0, false, 0, ReadBit::Register109},
    {&TKindValues::SerialStatus, 0, false, 0, ReadBit::SerialStatus},
    {nullptr, 0, false, 0, ReadBit::SerialFault1},
    {nullptr, 1, false, 0, ReadBit::SerialFault2},
    {&TKindValues::Adr485, 0, false, 0, ReadBit::Adr485},
    {&TKindValues::Floor, 0, false, -1, 0},
};

void CopyStandard(TKindArea& k, TGraphPoint& block, const StandardParameter& p) {
    if (p.ReadByte >= 0) {
        SharedValue<std::uint8_t>& request = block.PendingReads[static_cast<std::size_t>(p.ReadByte)];
        // A value is taken once; the lift block's poll reads it afresh and clears the request.
        if (request.load() & p.ReadBit)
            return;
        request.fetch_or(p.ReadBit);
    }
    TKindArea& b = block.KindArea;
    const std::uint8_t value =
        p.Source ? (b.*p.Source).load() : b.SerialFault[static_cast<std::size_t>(p.FaultByte)].load();
    if (p.Wide)
        k.Value16 = value;
    else
        k.Value8 = value;
}

// The non-standard parameter at PAdr (and PAdr + 1 for two bytes); false on any failure.
bool ReadNonStandard(ComThread& thread, TGraphPoint& block, TKindArea& k) {
    LIFTBLOCK& line = thread.Block;
    if (!line.SelectDevice(block) || !ServiceSync(line) || thread.DeviceGone())
        return false;
    const std::uint8_t address = k.PAdr;
    const bool twoBytes = k.BytesCnt == 2;
    // Each step answers the value asked for by the step before.
    if (!ServiceStep(line, address, true) || thread.DeviceGone())
        return false;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (twoBytes) {
        if (!ServiceStep(line, static_cast<std::uint8_t>(address + 1), false) || thread.DeviceGone())
            return false;
        first = line.AnswerLow;
    }
    if (!ServiceStep(line, ServiceCode::End, false) || thread.DeviceGone())
        return false;
    (twoBytes ? second : first) = line.AnswerLow;
    k.Value8 = first;
    k.Value16 = static_cast<std::uint16_t>(second * 256 + first);
    k.ValueShown = 0;
    return true;
}

} // namespace

void DeriveLiftParameter(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block || block->Type != KindLiftBlock)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint8_t which = k.ParamStandart;
    if (which < std::size(Standard)) {
        CopyStandard(k, *block, Standard[which]);
    } else if (which == NonStandard && k.ValueShown != 0) {
        if (!ReadNonStandard(thread, *block, k))
            return;
    }
    if (!thread.DeviceGone())
        PostObjectState(point, static_cast<std::size_t>(thread.WalkIndex));
}
