// Kind 11: a controlled switch. Its wanted state goes to the relay of its lift block, or stops and resets
// the lift; a switch with AutoOff switches itself off after that many seconds.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/protocol/line_commands.h"
#include "platform/clock.h"

namespace {

enum SwitchLink : std::uint8_t { LinkNone = 0, LinkRelay1 = 1, LinkRelay2 = 2, LinkStopLift = 3 };

bool AutoOffDue(const TKindArea& k) {
    return k.State != 0 && k.AutoOff != 0 && TicksSince(k.OnTick) >= k.AutoOff * 1000u;
}

void Apply(LIFTBLOCK& line, std::uint8_t link, bool on) {
    switch (link) {
    case LinkRelay1:
        SetRelay1(line, on);
        break;
    case LinkRelay2:
        SetRelay2(line, on);
        break;
    case LinkStopLift:
        if (on)
            StopLift(line);
        else
            ResetLiftController(line);
        break;
    default:
        break;
    }
}

} // namespace

void DeriveSwitch(ComThread& thread) {
    if (thread.DeviceGone())
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    if (k.State == k.AppliedState) {
        if (!AutoOffDue(k))
            return;
        k.OnTick = 0;
        k.State = 0;
    }
    const std::uint8_t state = k.State;
    k.AppliedState = state;
    if (state != 0)
        k.OnTick = GetTickCount();
    // The switch's DataSource as the walk found it on this line; none when channel 0 walks a switch without
    // one.
    const std::shared_ptr<TGraphPoint>& block = thread.Source;
    if (IsValidPoint(block) && block->Type == KindLiftBlock && thread.Block.IsOpen() &&
        thread.Block.SelectDevice(*block))
        Apply(thread.Block, k.Link, state != 0);
    if (thread.DeviceGone())
        return;
    PostPollMessages(thread);
}
