#include "devices/ping/ping.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

// The echo needs an ICMP socket: a datagram one where the system allows it to this user, else a raw one
// (root in CI).
class PingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Ping.Ready && ::geteuid() == 0)
            FAIL() << "no ICMP socket although running as root";
        if (!Ping.Ready)
            GTEST_SKIP() << "no ICMP socket for this user";
    }
    TPing Ping;
};

TEST_F(PingTest, LoopbackAnswers) {
    EXPECT_TRUE(Ping.Ping("127.0.0.1", 2000));
    EXPECT_TRUE(Ping.Ping(::inet_addr("127.0.0.1"), 2000));
    // Again on the same object: each echo is told apart by its sequence.
    EXPECT_TRUE(Ping.Ping("127.0.0.1", 2000));
    EXPECT_TRUE(Ping.Ping("localhost", 2000));
}

TEST_F(PingTest, NothingToPing) {
    EXPECT_FALSE(Ping.Ping("", 2000));
    EXPECT_FALSE(Ping.Ping("no-such-host.invalid", 2000));
    // Still usable afterwards.
    EXPECT_TRUE(Ping.Ping("127.0.0.1", 2000));
}

TEST_F(PingTest, SeveralPingersAtOnceEachSeeTheirOwnReplies) {
    // Raw sockets see every echo reply of the host: each pinger must take only its own.
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            TPing ping;
            for (int i = 0; i < 10; ++i)
                if (ping.Ready && ping.Ping("127.0.0.1", 5000))
                    ++answered;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(answered.load(), 40);
}
