/*
 * Checks TThread: a thread starts at once or only on Start/Resume, Terminate wakes its sleep, and
 * WaitFor returns for several waiters and from inside the thread. An exception from Execute is
 * stored instead of ending the process.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs a body given by the test; sleeps "for an hour" between rounds until asked to end.
class SleepyThread : public TThread {
public:
    explicit SleepyThread(bool createSuspended, std::atomic<int>* rounds = nullptr)
        : TThread(createSuspended), Rounds_(rounds) {
        // Started here rather than in the base constructor, so that Rounds_ is set and Execute
        // reaches this class before the thread runs.
        StartUnlessSuspended();
    }
    // Stops and joins before Rounds_ and RanOn_ go away, since Execute uses both.
    ~SleepyThread() override { StopThread(); }

    std::thread::id RanOn() const { return RanOn_.load(); }

protected:
    // One round per wake-up; the hour-long sleep means only Terminate ends the loop, so each test
    // sees exactly one round.
    void Execute() override {
        RanOn_.store(std::this_thread::get_id());
        do {
            if (Rounds_)
                Rounds_->fetch_add(1);
        } while (!SleepOrTerminated(1h));
    }

private:
    std::atomic<int>* Rounds_;
    // Atomic because the worker writes it and the test thread reads it.
    std::atomic<std::thread::id> RanOn_{};
};

class BodyThread : public TThread {
public:
    // Created suspended; tests call Start themselves, which lets one of them call Terminate first.
    explicit BodyThread(std::function<void(BodyThread&)> body) : TThread(true), Body_(std::move(body)) {}
    ~BodyThread() override { StopThread(); }
    using TThread::SleepOrTerminated;

protected:
    void Execute() override { Body_(*this); }

private:
    std::function<void(BodyThread&)> Body_;
};

} // namespace

TEST(Thread, RunningThreadStopsAtOnceOnTerminate) {
    std::atomic<int> rounds{0};
    SleepyThread thread(false, &rounds);
    EXPECT_TRUE(thread.Started());
    thread.Terminate(); // wakes the hour-long sleep
    thread.WaitFor();
    EXPECT_TRUE(thread.Terminated());
    EXPECT_TRUE(thread.Finished());
    // The first round ran before the sleep, and the wake by Terminate ended the loop without
    // another.
    EXPECT_EQ(rounds.load(), 1);
    EXPECT_NE(thread.RanOn(), std::this_thread::get_id());
    thread.WaitFor(); // a second wait returns too
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResume) {
    std::atomic<int> rounds{0};
    SleepyThread thread(true, &rounds);
    EXPECT_FALSE(thread.Started());
    thread.WaitFor(); // nothing to wait for yet
    EXPECT_FALSE(thread.Finished());
    EXPECT_EQ(rounds.load(), 0);

    thread.Resume();
    thread.Resume(); // starts once
    thread.Terminate();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(rounds.load(), 1);
}

TEST(Thread, DestructorStopsAndJoinsARunningThread) {
    std::atomic<int> rounds{0};
    {
        SleepyThread thread(false, &rounds);
        // Waits for the first round, so the destructor meets a thread already asleep in
        // SleepOrTerminated.
        while (rounds.load() == 0)
            std::this_thread::yield();
    }
    EXPECT_EQ(rounds.load(), 1);
}

TEST(Thread, SeveralOwnersWaitAtOnce) {
    SleepyThread thread(false);
    std::atomic<int> returned{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            thread.WaitFor();
            EXPECT_TRUE(thread.Finished());
            returned.fetch_add(1);
        });
    thread.Terminate();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(returned.load(), 4);
}

TEST(Thread, SleepRunsItsTimeWhenNotTerminated) {
    std::atomic<bool> slept{false};
    BodyThread thread([&](BodyThread& self) { slept.store(!self.SleepOrTerminated(1ms)); });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(slept.load());
}

TEST(Thread, TerminatedBeforeStartSeesTheFlag) {
    std::atomic<bool> sawFlag{false};
    // SleepOrTerminated returns true at once when the flag is already set; had it slept, the test
    // would hang for an hour.
    BodyThread thread(
        [&](BodyThread& self) { sawFlag.store(self.Terminated() && self.SleepOrTerminated(1h)); });
    thread.Terminate();
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(sawFlag.load());
}

TEST(Thread, WaitForFromTheThreadItselfReturns) {
    // WaitFor called from inside Execute returns, and the outer WaitFor then waits for the end as
    // usual.
    BodyThread thread([](BodyThread& self) { self.WaitFor(); });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
}

TEST(Thread, ExceptionFromExecuteIsKeptNotFatal) {
    BodyThread thread([](BodyThread&) { throw std::runtime_error("line lost"); });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    ASSERT_TRUE(thread.FatalException());
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}
