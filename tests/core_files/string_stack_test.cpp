/*
 * Checks that STRINGSTACK returns strings in push order, also across a producer thread, and that
 * Pop on an empty container returns an empty string.
 */
#include "core/files/string_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(STRINGSTACK, FirstInFirstOut) {
    STRINGSTACK stack;
    EXPECT_EQ(stack.Pop(), "");
    stack.Push("RING 1");
    // A pushed empty string comes back as is, so an empty Pop result cannot tell it apart from
    // emptiness.
    stack.Push("");
    stack.Push("END");
    EXPECT_EQ(stack.Pop(), "RING 1");
    EXPECT_EQ(stack.Pop(), "");
    EXPECT_EQ(stack.Pop(), "END");
    EXPECT_EQ(stack.Pop(), "");
}

TEST(STRINGSTACK, KeepsOrderAcrossThreads) {
    STRINGSTACK stack;
    constexpr int kCount = 20000;
    std::thread producer([&stack] {
        for (int i = 0; i < kCount; ++i)
            stack.Push(std::to_string(i));
    });
    std::vector<int> received;
    while (static_cast<int>(received.size()) < kCount) {
        const std::string text = stack.Pop();
        // Pushed numbers are never empty, so an empty result here means nothing has arrived yet.
        if (text.empty())
            std::this_thread::yield();
        else
            received.push_back(std::stoi(text));
    }
    producer.join();
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_EQ(stack.Pop(), "");
}
