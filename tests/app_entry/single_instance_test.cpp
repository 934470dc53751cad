// One copy per user: the second copy finds the lock taken and calls the first to the front.
#include "app/single_instance.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// The first copy takes the lock with a callback. The second copy's Acquire fails without setting
// Failed(), which marks the lock as held by another copy rather than broken. AskRunningCopy then
// reaches the first copy, whose callback runs once and whose request count becomes one.
TEST(SingleInstance, SecondCopyAsksTheFirstToComeToTheFront) {
    TempFolder folder;
    std::atomic<int> calls{0};
    TSingleInstance first(folder.Path());
    ASSERT_TRUE(first.Acquire([&] { calls.fetch_add(1); }));

    TSingleInstance second(folder.Path());
    EXPECT_FALSE(second.Acquire({}));
    EXPECT_FALSE(second.Failed());
    EXPECT_TRUE(second.AskRunningCopy());
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(first.Requests(), 1);
}

// Eight instances over one folder race Acquire on separate threads, and the count of winners
// checks that exactly one of them takes the lock.
TEST(SingleInstance, CopiesStartedTogetherLeaveOneWinner) {
    TempFolder folder;
    std::vector<std::unique_ptr<TSingleInstance>> copies;
    for (int n = 0; n < 8; ++n)
        copies.push_back(std::make_unique<TSingleInstance>(folder.Path()));
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    for (auto& copy : copies)
        threads.emplace_back([&, c = copy.get()] { winners += c->Acquire({}) ? 1 : 0; });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(winners.load(), 1);
}

// Leaving the inner scope destroys the first instance and frees the lock, so a later instance over
// the same folder can take it again.
TEST(SingleInstance, LockIsFreeAgainWhenTheCopyEnds) {
    TempFolder folder;
    {
        TSingleInstance first(folder.Path());
        ASSERT_TRUE(first.Acquire({}));
    }
    TSingleInstance next(folder.Path());
    EXPECT_TRUE(next.Acquire({}));
    struct stat st {};
    // The socket made by the winner is expected to allow only owner read and write, mode 0600.
    ASSERT_EQ(::stat(next.SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With no copy holding the lock, asking a running copy answers false.
TEST(SingleInstance, NoRunningCopyAnswersFalse) {
    TempFolder folder;
    TSingleInstance lone(folder.Path());
    EXPECT_FALSE(lone.AskRunningCopy(100));
}

// A folder writable by everyone (0777) is refused: Acquire fails and, unlike the lock-held case,
// Failed() is set. The mode is set back to 0700 at the end.
TEST(SingleInstance, FolderOpenToOthersIsNotUsed) {
    TempFolder folder;
    ::chmod(folder.Path().c_str(), 0777);
    TSingleInstance copy(folder.Path());
    EXPECT_FALSE(copy.Acquire({}));
    EXPECT_TRUE(copy.Failed());
    ::chmod(folder.Path().c_str(), 0700);
}

} // namespace
