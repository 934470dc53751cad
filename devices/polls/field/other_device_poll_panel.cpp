// The poll of a control-panel block (kind 23): its buttons and temperature, the lamps of its entries by the
// state of their bound objects, and the lamps sent after every change.
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/other_device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

constexpr std::uint8_t KeysCommand = 1;
constexpr std::uint8_t LitLampsCommand = 3;
constexpr std::uint8_t BlinkingLampsCommand = 4;
constexpr std::uint8_t ButtonsMask = 0x7F; // buttons 0..6

} // namespace

bool PollPanelBlock(ComThread& thread) {
    LCZSTATE& lcz = thread.Current->KindArea.Lcz;
    if (lcz.BindPending.exchange(0) != 0)
        lcz.BindPoints();
    lcz.Tick();
    DeviceData d;
    if (!DeviceQueryAlt(thread, KeysCommand, 0, d))
        return false;
    lcz.KeyByte = d.D1;
    lcz.TempRaw = d.D2;
    EvaluateMotorTemperature(thread, d.D2);
    if (d.D1 & ButtonsMask)
        lcz.Expire();
    if (lcz.HasEntries())
        lcz.UpdateEntryLamps();
    if (!lcz.LampsSent) {
        // Marked first: a lamp change made while they go out clears the mark, so they go again.
        lcz.LampsSent = 1;
        const std::uint8_t lit = lcz.Lamps;
        const std::uint8_t blinking = lcz.BlinkLamps;
        if (!DeviceQueryAlt(thread, LitLampsCommand, lit, d) ||
            !DeviceQueryAlt(thread, BlinkingLampsCommand, blinking, d))
            lcz.LampsSent = 0;
    }
    return true;
}
