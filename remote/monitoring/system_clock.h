#pragma once
// Setting the computer's clock, for the monitoring server's time. Tests put in a clock of their own.
#include "platform/clock.h"

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Sets the local date and time; false when the system refused (the program needs the right to set the
    // clock).
    virtual bool SetLocalTime(TDateTime localTime) = 0;
};

// The real clock of the computer.
class HostSystemClock : public SystemClock {
public:
    bool SetLocalTime(TDateTime localTime) override;
};
