// Taking call bits while a polling thread raises them: every call raised is taken once or still waits.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

using namespace StateBit;

TEST(CallBits, TakeGivesBackOnlyTheSetBitsAndClearsOnlyThose) {
    struct Case {
        std::uint32_t Before, Taken, Expected, After;
    };
    const Case cases[] = {
        {CarCall | Fault, CarCall, CarCall, Fault},
        {MachineRoomCall, CarCall, 0, MachineRoomCall},
        {CarCall | MachineRoomCall | NoAnswer, CarCall | MachineRoomCall, CarCall | MachineRoomCall,
         NoAnswer},
        {MachineRoomCall, CarCall | MachineRoomCall, MachineRoomCall, 0},
        {0, CarCall, 0, 0},
    };
    for (const Case& c : cases) {
        SharedValue<std::uint32_t> word(c.Before);
        EXPECT_EQ(TakeBits(word, c.Taken), c.Expected) << std::hex << c.Before << " " << c.Taken;
        EXPECT_EQ(word.load(), c.After) << std::hex << c.Before << " " << c.Taken;
    }
}

// One thread raises calls on a record as the state handling does, another answers them as the talk
// commands do; other bits of the word change all the while.
TEST(CallBits, NoCallIsLostOrAnsweredTwiceWhileAPollingThreadRaisesThem) {
    TGraphPoint block(0, 0, 0, "Лифт", 0);
    constexpr int Rounds = 200000;
    std::atomic<bool> done{false};
    std::atomic<int> raised{0}, raisedMachineRoom{0}, taken{0}, takenMachineRoom{0};
    std::thread polling([&] {
        // Goes on until both calls have been answered alongside, however the threads are scheduled.
        for (int n = 0; n < Rounds || taken.load() < 100 || takenMachineRoom.load() < 100; ++n) {
            const std::uint32_t bit = (n % 3 == 0) ? MachineRoomCall : CarCall;
            if (!(block.HandledState.fetch_or(bit) & bit))
                (bit == CarCall ? raised : raisedMachineRoom).fetch_add(1);
            SetBits(block.HandledState, Fault, n % 2 == 0 && n < Rounds);
        }
        done = true;
    });
    while (!done.load()) {
        // The talk command takes the car call alone, the menu both at once.
        if (TakeBits(block.HandledState, CarCall))
            ++taken;
        const std::uint32_t both = TakeBits(block.HandledState, CarCall | MachineRoomCall);
        taken += (both & CarCall) ? 1 : 0;
        takenMachineRoom += (both & MachineRoomCall) ? 1 : 0;
    }
    polling.join();
    const std::uint32_t left = block.HandledState.load();
    EXPECT_EQ(taken.load() + ((left & CarCall) ? 1 : 0), raised.load());
    EXPECT_EQ(takenMachineRoom.load() + ((left & MachineRoomCall) ? 1 : 0), raisedMachineRoom.load());
    // The last write of the other bit stands.
    EXPECT_EQ(left & Fault, 0u);
}

} // namespace
