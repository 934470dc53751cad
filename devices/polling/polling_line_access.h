#pragma once
// Long exchanges (settings read, firmware update) borrow a device's line from its polling thread.
#include "devices/firmware/lcf_line_access.h"
#include "devices/polling/line_access.h"

#include <optional>

// One borrowed line at a time; the polling thread object stays alive while the line is held.
class PollingLineAccess : public PointLineAccess {
public:
    bool Lock(const TGraphPoint& point) override;
    LIFTBLOCK* Block(const TGraphPoint& point) override;
    void Unlock(const TGraphPoint& point) override;

private:
    std::optional<PointLineGuard> Guard_;
};
