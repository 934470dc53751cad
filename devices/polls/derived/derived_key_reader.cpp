// Kind 21: the key reader of a security zone. A presented key shows for CntTime polls; an accepted key
// unlocks the zone's loops for as long.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"

namespace {

// Every valid loop of that name and number, on any line.
void UnlockLoops(const std::string& name, std::uint8_t loop, std::uint8_t polls) {
    for (const std::shared_ptr<TGraphPoint>& p : PointList.Snapshot()) {
        if (IsValidPoint(p) && p->Type == KindSecurityLoop && p->KindArea.OhranaNum == loop &&
            p->GetName() == name)
            p->KindArea.UnblockCount = polls;
    }
}

} // namespace

void DeriveKeyReader(ComThread& thread) {
    if (!BeginDerived(thread))
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    k.KeyBlink = k.KeyBlink == 0 ? 1 : 0;
    if (k.KeyPending != 0) {
        k.KeyPending = 0;
        k.KeyHoldCount = k.CntTime.load();
        point.NewState.fetch_or(StateBit::Tripped);
        // The loop linked to the reader is named in the object's template field.
        const std::string linked = point.GetTemplate();
        if (k.KeyAccepted != 0 && !linked.empty())
            UnlockLoops(linked, k.TMOhr, k.CntTime);
    } else if (k.KeyHoldCount != 0) {
        const std::uint8_t left = static_cast<std::uint8_t>(k.KeyHoldCount - 1);
        k.KeyHoldCount = left;
        if (left == 0) {
            point.NewState.fetch_and(~StateBit::Tripped);
            if (point.Attrib.load() & AttribBit::AutoReset)
                point.SetCaptionText("");
        }
    }
    PostPollMessages(thread);
}
