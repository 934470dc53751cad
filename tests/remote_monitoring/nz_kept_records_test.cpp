// The kept channel states and the queue of control commands.
#include "remote/monitoring/nz_control_queue.h"
#include "remote/monitoring/nz_log_list.h"

#include <gtest/gtest.h>

namespace {

SChannelState State(std::uint16_t a3, std::uint16_t a4, std::uint8_t value) {
    SChannelState s;
    s.A1 = 2;
    s.A2 = 1;
    s.A3 = a3;
    s.A4 = a4;
    s.Value[0] = value;
    return s;
}

} // namespace

TEST(TLogList, KeepsTheLatestStateOfEachFullyAddressedVariable) {
    TLogList list;
    EXPECT_TRUE(list.Put(State(3, 4, 1)));
    EXPECT_TRUE(list.Put(State(3, 5, 2)));
    EXPECT_TRUE(list.Put(State(3, 4, 7)));
    EXPECT_FALSE(list.Put(State(0, 4, 1)));
    SChannelState noA1 = State(3, 6, 1);
    noA1.A1 = 0;
    EXPECT_FALSE(list.Put(noA1));
    ASSERT_EQ(list.Count(), 2u);
    SChannelState s;
    ASSERT_TRUE(list.At(0, s));
    EXPECT_EQ(s.Value[0], 7);
    EXPECT_FALSE(list.At(2, s));
}

// Capacity starts at 500. The 500 puts fill it exactly without growing it, and only the 501st adds
// 3000 slots, giving 3500.
TEST(TLogList, GrowsBy3000WhenFull) {
    TLogList list;
    EXPECT_EQ(list.Capacity(), 500u);
    for (std::uint16_t i = 1; i <= 500; ++i)
        list.Put(State(1, i, 0));
    EXPECT_EQ(list.Capacity(), 500u);
    list.Put(State(2, 1, 0));
    EXPECT_EQ(list.Capacity(), 3500u);
    EXPECT_EQ(list.Count(), 501u);
}

// Capacity 10 holds ten commands and the eleventh grows it to 20. The pops then return codes 1 to
// 11 in the order they were pushed.
TEST(TControlQueue, FirstInFirstOutAndGrowsByTen) {
    TControlQueue queue;
    SControlCommand c;
    EXPECT_FALSE(queue.Pop(c));
    for (std::uint8_t i = 1; i <= 10; ++i) {
        c.Code = i;
        queue.Push(c);
    }
    EXPECT_EQ(queue.Capacity(), 10u);
    c.Code = 11;
    queue.Push(c); // the eleventh
    EXPECT_EQ(queue.Capacity(), 20u);
    for (std::uint8_t i = 1; i <= 11; ++i) {
        ASSERT_TRUE(queue.Pop(c));
        EXPECT_EQ(c.Code, i);
    }
    EXPECT_FALSE(queue.Pop(c));
}
