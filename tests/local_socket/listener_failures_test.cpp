// The listener of the program's local socket when the process runs out of descriptors: the connection waits
// in the queue, the listener tries again only after a pause, and the connection is served once descriptors
// are free again.
#include "app/single_instance.h"
#include "app/socket_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Waits for the condition, a bounded number of short looks (the bound only ends a broken run).
template <class Condition> bool WaitFor(Condition condition) {
    for (int n = 0; n < 3000; ++n) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// While it lives, the process may open no further descriptor.
class NoMoreDescriptors {
public:
    NoMoreDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &Old_);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        rlimit low = Old_;
        low.rlim_cur = static_cast<rlim_t>(lowestFree);
        Set_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~NoMoreDescriptors() {
        if (Set_)
            ::setrlimit(RLIMIT_NOFILE, &Old_);
    }
    bool Set() const { return Set_; }

private:
    rlimit Old_{};
    bool Set_ = false;
};

TEST(LocalSocketListener, OutOfDescriptorsTriesAgainAfterAPauseAndServesLater) {
    TempFolder folder;
    std::atomic<int> calls{0};
    TSingleInstance instance(folder.Path());
    instance.AcceptRetryPause = 50ms;
    ASSERT_TRUE(instance.Acquire([&] { calls.fetch_add(1); }));
    sockaddr_un address{};
    ASSERT_TRUE(LocalSocketAddress(instance.SocketPath(), address));
    // Made before the limit: connecting takes no further descriptor.
    TSocketLines client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), -1);
    ASSERT_GE(client.Fd(), 0);
    {
        NoMoreDescriptors limit;
        ASSERT_TRUE(limit.Set());
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(::connect(client.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_TRUE(WaitFor([&] { return instance.AcceptFailures() >= 3; }));
        // Three tries: two pauses between them, not a busy loop.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * instance.AcceptRetryPause);
    }
    ASSERT_TRUE(client.Send("show\n"));
    std::string answer;
    EXPECT_EQ(client.ReadLine(answer, 30s), TSocketLines::Read::Line);
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(calls.load(), 1);
}

} // namespace
