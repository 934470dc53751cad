// Kinds 4 and 20: lighting switched through a lift block, and a channel switch of an indication/control
// block.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"

namespace {

constexpr std::uint8_t LightingCommand = 9;
constexpr int LastChannel = 7;

bool Bit(std::uint32_t value, int n) {
    return ((value >> n) & 1u) != 0;
}

// Command 9 to the block, one request: parameter 1 for a wanted state MP of 0, else 0.
void SwitchLighting(ComThread& thread, const TGraphPoint& block, std::uint8_t wanted) {
    LIFTBLOCK& line = thread.Block;
    if (!line.SelectDevice(block))
        return;
    line.RequestCommand = LightingCommand;
    line.RequestParam = wanted == 0 ? 1 : 0;
    line.Exchange();
}

} // namespace

void DeriveLighting(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    // Bit 5 of the block's StatusBits2 is the light itself; bit 6 clear is taken as the relay
    // being off.
    const std::uint8_t s = block->KindArea.StatusBits2;
    const bool light = Bit(s, 5);
    SetBits(point.NewState, StateBit::LightOn, light);
    k.LightState = light ? 1 : 0;
    const bool relayOff = !Bit(s, 6);
    SetBits(point.NewState, StateBit::Starter, relayOff);
    const std::uint8_t wanted = k.MP;
    // With CheckFaza 0 the object counts as connected and follows the relay bit: a command goes
    // out whenever relayOff differs from MP != 0. For example, MP 1 with bit 6 set gives false !=
    // true, so parameter 0 is sent.
    if (k.CheckFaza == 0) {
        k.Connected = 1;
        if (relayOff != (wanted != 0))
            SwitchLighting(thread, *block, wanted);
    } else {
        // With CheckFaza set, Connected follows bit 4, and the command goes out when MP differs
        // from the light bit just read.
        k.Connected = Bit(s, 4) ? 1 : 0;
        if (wanted != k.LightState)
            SwitchLighting(thread, *block, wanted);
    }
    // SwitchLighting may have run an exchange on the line, so the object is checked again before
    // its messages are posted.
    if (thread.DeviceGone())
        return;
    PostPollMessages(thread);
}

void DeriveChannelSwitch(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    // Only an indication block has channels; any other block only gets the Starter bit below.
    if (block->Type == KindIndicationBlock) {
        // A channel number above 7 is written back as 0, so the record keeps a usable channel.
        if (k.FazaNum > LastChannel)
            k.FazaNum = 0;
        const bool input = block->KindArea.Qem.IsInput(k.FazaNum);
        SetBits(point.NewState, StateBit::LightOn, input);
        k.LightState = input ? 1 : 0;
        if (k.UprNum > LastChannel)
            k.UprNum = 0;
        // The block's poll sends its outputs.
        block->KindArea.Qem.SetOutput(k.UprNum, k.MP != 0);
    }
    SetBits(point.NewState, StateBit::Starter, k.MP == 0);
    PostPollMessages(thread);
}
