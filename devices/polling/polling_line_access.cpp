/*
 * Keeps at most one PointLineGuard: Lock replaces any held guard and keeps it only when it locked,
 * Block reads through it, and Unlock drops it.
 */
#include "devices/polling/polling_line_access.h"

bool PollingLineAccess::Lock(const TGraphPoint& point) {
    Guard_.reset();
    Guard_.emplace(point);
    if (!Guard_->Locked())
        Guard_.reset();
    return Guard_.has_value();
}

LIFTBLOCK* PollingLineAccess::Block(const TGraphPoint&) {
    return Guard_ ? Guard_->Block() : nullptr;
}

void PollingLineAccess::Unlock(const TGraphPoint&) {
    Guard_.reset();
}
