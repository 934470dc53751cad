// The listener of the program's local socket when the process runs short: out of descriptors the connection
// waits in the queue, the listener tries again only after a pause, and the connection is served once
// descriptors are free again; without a thread for its session the connection is refused and the program
// goes on.
#include "app/single_instance.h"
#include "app/socket_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// In a process of its own: the user may start no further thread once the copy listens.
[[noreturn]] void ConnectWithoutThreads() {
    constexpr uid_t Nobody = 65534;
    char folder[] = "/tmp/kavlo-threads-XXXXXX";
    if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0 || !::mkdtemp(folder))
        std::_Exit(2);
    int refused = -1;
    TSocketLines::Read read = TSocketLines::Read::Line;
    {
        TSingleInstance instance(folder);
        if (!instance.Acquire({}))
            std::_Exit(3);
        const rlimit none{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            std::_Exit(4);
        TSocketLines client(ConnectLocalSocket(instance.SocketPath()), -1);
        std::string answer;
        if (client.Fd() >= 0 && client.Send("show\n"))
            read = client.ReadLine(answer, 30s);
        refused = instance.Refused();
    }
    std::filesystem::remove_all(folder);
    std::_Exit(read == TSocketLines::Read::Closed && refused == 1 ? 0 : 5);
}

TEST(LocalSocketListener, NoThreadForASessionRefusesTheConnection) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a thread limit that holds needs another user, which needs root";
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's own threads and their start-up under a process limit make the outcome vary.
    GTEST_SKIP() << "not under ThreadSanitizer";
#endif
    // A fresh process: the sanitizers run threads of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ConnectWithoutThreads(), ::testing::ExitedWithCode(0), "");
}

} // namespace
