// Sessions on the program's local socket, without windows: many requesters at once, each answered in its
// own session; every session that ends, or is ended by the program's end, says that its requester went.
#include "app/block_request_client.h"
#include "app/block_request_session.h"
#include "app/single_instance.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Answers every request ok with the requester's id as the result.
class EchoTarget : public IBlockRequestTarget {
public:
    BlockAnswer Request(std::uint32_t requester, const BlockRequest& request,
                        std::chrono::milliseconds) override {
        std::lock_guard lock(Lock);
        ++Requests[requester];
        return BlockAnswer{static_cast<std::uint32_t>(request.Command) << 24 | 1u, requester};
    }
    void RequesterGone(std::uint32_t requester) override {
        std::lock_guard lock(Lock);
        Gone.insert(requester);
    }
    std::size_t GoneCount() {
        std::lock_guard lock(Lock);
        return Gone.size();
    }

    std::mutex Lock;
    std::map<std::uint32_t, int> Requests;
    std::set<std::uint32_t> Gone;
};

// Waits for the condition, a bounded number of short looks (the bound only ends a broken run).
template <class Condition> bool WaitFor(Condition condition) {
    for (int n = 0; n < 3000; ++n) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(LocalSocketSessions, ManyRequestersAtOnceEachInItsOwnSession) {
    TempFolder folder;
    EchoTarget target;
    TSingleInstance instance(folder.Path());
    instance.SetBlockRequestTarget(&target);
    ASSERT_TRUE(instance.Acquire({}));

    constexpr int Clients = 8, Rounds = 50;
    std::vector<std::uint32_t> ids(Clients);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c)
        threads.emplace_back([&, c] {
            TBlockRequestClient client;
            if (!client.Connect(instance.SocketPath())) {
                ++wrong;
                return;
            }
            for (int n = 0; n < Rounds; ++n) {
                const auto command = static_cast<std::uint8_t>(n % 5);
                const auto answer = client.Request(BlockRequest{command, 3, 0, 0});
                if (!answer || answer->WParam != (static_cast<std::uint32_t>(command) << 24 | 1u) ||
                    (n > 0 && answer->LParam != ids[c]))
                    ++wrong;
                else
                    ids[c] = answer->LParam;
            }
        });
    // The clients that asked to come to the front meanwhile are served too.
    TSingleInstance second(folder.Path());
    EXPECT_TRUE(second.AskRunningCopy());
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(Clients));
    ASSERT_TRUE(WaitFor([&] { return target.GoneCount() == Clients; }));
    EXPECT_EQ(std::set<std::uint32_t>(target.Gone.begin(), target.Gone.end()),
              std::set<std::uint32_t>(ids.begin(), ids.end()));
    for (const std::uint32_t id : ids)
        EXPECT_EQ(target.Requests[id], Rounds);
    EXPECT_EQ(instance.Requests(), 1);
}

TEST(LocalSocketSessions, TheProgramsEndEndsOpenSessions) {
    TempFolder folder;
    EchoTarget target;
    std::vector<std::unique_ptr<TBlockRequestClient>> clients;
    int silent = -1;
    {
        TSingleInstance instance(folder.Path());
        instance.SetBlockRequestTarget(&target);
        ASSERT_TRUE(instance.Acquire({}));
        for (int n = 0; n < 4; ++n) {
            clients.push_back(std::make_unique<TBlockRequestClient>());
            ASSERT_TRUE(clients.back()->Connect(instance.SocketPath()));
            ASSERT_TRUE(clients.back()->Request(BlockRequest{0, 1, 0, 0}));
        }
        // Beside the idle sessions, a connection that never says what it wants.
        silent = ConnectLocalSocket(instance.SocketPath());
        ASSERT_GE(silent, 0);
    }
    ::close(silent);
    EXPECT_EQ(target.GoneCount(), 4u);
    for (auto& client : clients)
        EXPECT_FALSE(client->Request(BlockRequest{1, 1, 0, 0}));
}

} // namespace
