#pragma once
// A lift block on a simulated serial line, lent to the code under test through PointLineAccess as the
// polling thread would lend it: Lock selects the device, Unlock gives the line back. The fixture counts
// both, and refuses the lock on request.
#include "core/record/graph_point.h"
#include "devices/firmware/lcf_line_access.h"
#include "tests/devices_protocol/simulated_line.h"

#include <atomic>
#include <memory>

class TestLineAccess : public PointLineAccess {
public:
    explicit TestLineAccess(LIFTBLOCK& block) : Block_(block) {}

    bool Lock(const TGraphPoint& point) override {
        if (Refuse)
            return false;
        if (!Block_.SelectDevice(point))
            return false;
        ++Locks;
        Held = true;
        return true;
    }
    LIFTBLOCK* Block(const TGraphPoint&) override { return Held ? &Block_ : nullptr; }
    void Unlock(const TGraphPoint&) override {
        ++Unlocks;
        Held = false;
    }

    std::atomic<bool> Refuse{false};
    std::atomic<bool> Held{false};
    std::atomic<int> Locks{0};
    std::atomic<int> Unlocks{0};

private:
    LIFTBLOCK& Block_;
};

class FirmwareLine : public SimulatedLine {
protected:
    static constexpr std::uint8_t Line = 2;
    static constexpr std::uint8_t Address = 17;

    FirmwareLine() {
        device = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт 1", 0);
        device->Luch = Line;
        device->Adr = Address;
        device->Type = 0;
        device->Attrib = 0; // switched on, no lift controller
    }

    // The simulated block at the device's place.
    template <class F> void Block(F&& f) {
        sim.Change([&](SimLineController& c) { f(c.Device(Line, Address)); });
    }
    SimDevice Device() const { return *sim.Snapshot().FindDevice(Line, Address); }

    std::shared_ptr<TGraphPoint> device;
    TestLineAccess access{block};
};
