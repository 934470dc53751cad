// The poll of an indication/control block (kind 7). Its outputs are active-low on the wire: the block
// reports the inverse of its outputs and takes the inverse of the wanted ones.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/other_device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

constexpr std::uint8_t TemperatureCommand = 1;
constexpr std::uint8_t StateCommand = 2;
constexpr std::uint8_t OutputsCommand = 3;
constexpr std::uint8_t ConfigCommand = 4;
constexpr std::uint8_t IdentifyCommand = 255;
constexpr std::uint8_t DoorClosedBit = 0x08;
constexpr std::size_t ConfigCount = 8;

std::uint8_t Inverse(std::uint8_t value) {
    return static_cast<std::uint8_t>(~value);
}

} // namespace

bool PollQemBlock(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    DeviceData d;
    if (k.QemIdent == 0) {
        if (!DeviceQuery(thread, IdentifyCommand, 0, d))
            return false;
        k.QemIdent = d.D1;
        if (!DeviceQuery(thread, StateCommand, 0, d))
            return false;
        k.Qem.Outputs = Inverse(d.D1);
        k.Qem.Extra = Inverse(d.D1);
        return true;
    }
    if (!DeviceQuery(thread, StateCommand, 0, d))
        return false;
    k.Qem.Extra = Inverse(d.D1);
    k.DoorFlag = k.QemIdent > QemNoDoorIdent ? 0 : (d.D1 & DoorClosedBit) == 0;
    k.Qem.Inputs = d.D2;
    // Sent again on the next poll when the block did not take them.
    const std::uint8_t wanted = k.Qem.Outputs;
    if (wanted != k.Qem.Extra && !DeviceQuery(thread, OutputsCommand, Inverse(wanted), d) &&
        thread.DeviceGone())
        return false;
    if (point.Attrib.load() & AttribBit::Refresh) {
        SetBits(point.Attrib, AttribBit::Refresh, false);
        for (std::size_t i = 0; i < ConfigCount; ++i) {
            if (DeviceQuery(thread, ConfigCommand, static_cast<std::uint8_t>(i), d))
                k.QemConfig[i] = d.D1;
            else if (thread.DeviceGone())
                return false;
        }
    }
    if (!DeviceQuery(thread, TemperatureCommand, 0, d))
        return false;
    k.QemTempRaw = d.D1;
    EvaluateMotorTemperature(thread, d.D1);
    return true;
}
