/*
 * Chooses the object the operator answers next, trying the call queue before the map: a sounding
 * queued call, then the queue's first call, then a sounding calling lift or voice block, then any
 * calling one. Both map scans stop at a null entry. Stop-button lift blocks are gathered only
 * during the first map scan, so those after its target are left out.
 */
#include "mainwindow/editing/next_call.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"

namespace {

bool LiftCalling(const TGraphPoint& p) {
    return p.Type == KindLiftBlock && (p.HandledState & (StateBit::CarCall | StateBit::MachineRoomCall)) != 0;
}

bool VoiceCalling(const TGraphPoint& p) {
    return p.Type == KindVoiceBlock && (p.HandledState & StateBit::CarCall) != 0;
}

} // namespace

TNextCall ChooseNextCall(const std::vector<std::shared_ptr<TGraphPoint>>& callQueue,
                         const std::vector<std::shared_ptr<TGraphPoint>>& points) {
    TNextCall next;
    for (const auto& p : callQueue) {
        // A null queue entry ends everything with no target, even when later entries are sounding.
        if (!p)
            return next;
        if (p->Sound != 0) {
            next.Target = p;
            return next;
        }
    }
    if (!callQueue.empty()) {
        // Reached only when the queue has no null and nothing sounding, so front() is non-null
        // here.
        next.Target = callQueue.front();
        return next;
    }
    for (const auto& p : points) {
        if (!p)
            break;
        if (p->Type == KindLiftBlock && (p->HandledState & StateBit::StopButton) != 0)
            next.ServiceSequence.push_back(p);
        if ((LiftCalling(*p) || VoiceCalling(*p)) && p->Sound != 0) {
            next.Target = p;
            return next;
        }
    }
    for (const auto& p : points) {
        if (!p)
            break;
        if (LiftCalling(*p) || VoiceCalling(*p)) {
            next.Target = p;
            return next;
        }
    }
    return next;
}
