/*
 * Checks a Windows-style message layer in which windows registered on a MessageQueue receive
 * posted and sent messages, with optional text, in order on the thread that pumps that queue.
 * Handles of closed windows refuse everything, queued messages to them are dropped, and blocked
 * senders get 0. A timed send is answered, withdrawn or waited for depending on whether its
 * receiver has started. TThread workers and std::async provide the other threads.
 */
#include "platform/thread.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// An application-defined message number; the tests only check that it arrives unchanged.
constexpr UINT WM_TEST = WM_APP + 400;
constexpr auto kSafety = 30s; // only against hangs

struct Received {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    // Set only when the message carried text; the callback moves it out of the message.
    std::optional<std::string> Text;
    std::thread::id Thread;
};

// A window owned by the test thread that records what it receives.
class TestWindow {
public:
    // The callback answers answer plus wParam, so a test can tell which call produced a result:
    // with answer 1000 and wParam 7 a send returns 1007.
    explicit TestWindow(MessageQueue& queue, LRESULT answer = 0) {
        Handle = RegisterWindow(
            [this, answer](Message& m) {
                std::optional<std::string> text;
                if (m.Text)
                    text = std::move(*m.Text);
                // The callback runs on the pumping thread, so tests read Log between pumps without
                // a lock.
                Log.push_back({m.Msg, m.WParam, m.LParam, std::move(text), std::this_thread::get_id()});
                return answer + static_cast<LRESULT>(m.WParam);
            },
            queue);
    }
    ~TestWindow() { UnregisterWindow(Handle); }

    // 0 is never a live window; the tests also use it as an unknown handle.
    HWND Handle = 0;
    std::vector<Received> Log;
};

// Pumps until the condition holds (or the safety time-out runs out).
template <typename Condition> bool PumpUntil(MessageQueue& queue, Condition done) {
    // The condition is checked before every wait, and each round gives WaitAndPump 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + kSafety;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        queue.WaitAndPump(10ms);
    }
    return true;
}

// Waits (without pumping) until the queue holds a task.
bool WaitForPending(MessageQueue& queue) {
    const auto deadline = std::chrono::steady_clock::now() + kSafety;
    // Used where a send must be queued but not yet run, so that closing or pumping happens while
    // the sender is already blocked.
    while (queue.Pending() == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class PostingThread : public TThread {
public:
    PostingThread(HWND target, int count) : TThread(false), Target_(target), Count_(count) {
        // Started only after Target_ and Count_ are set, since Execute reads them at once.
        StartUnlessSuspended();
    }
    ~PostingThread() override { StopThread(); }

protected:
    void Execute() override {
        for (int i = 0; i < Count_; ++i) {
            // Every tenth message carries text, so both kinds travel interleaved through the same
            // queue.
            const bool posted = i % 10 == 0
                                    ? PostMessage(Target_, WM_TEST, i, -i, "Лифт " + std::to_string(i))
                                    : PostMessage(Target_, WM_TEST, i, -i);
            if (!posted)
                Failed.store(true);
        }
    }

public:
    // Written by the worker and read by the test only after WaitFor.
    std::atomic<bool> Failed{false};

private:
    HWND Target_;
    int Count_;
};

} // namespace

TEST(WindowMessages, PostsFromAWorkerArriveOnTheOwnerThreadInOrder) {
    MessageQueue queue;
    TestWindow window(queue);
    ASSERT_NE(window.Handle, 0u);
    ASSERT_TRUE(IsWindow(window.Handle));

    constexpr int kCount = 200;
    PostingThread worker(window.Handle, kCount);
    // Pumping on the test thread is what delivers the messages; without it the log would never
    // fill.
    ASSERT_TRUE(PumpUntil(queue, [&] { return window.Log.size() == kCount; }));
    // The last post may still be returning after its message arrived, so Failed is read only once
    // the worker has ended.
    worker.WaitFor();
    EXPECT_FALSE(worker.Failed.load());

    for (int i = 0; i < kCount; ++i) {
        const Received& r = window.Log[i];
        EXPECT_EQ(r.Thread, std::this_thread::get_id());
        EXPECT_EQ(r.Msg, WM_TEST);
        EXPECT_EQ(r.WParam, static_cast<WPARAM>(i));
        EXPECT_EQ(r.LParam, -i);
        if (i % 10 == 0)
            EXPECT_EQ(r.Text, "Лифт " + std::to_string(i));
        else
            EXPECT_FALSE(r.Text.has_value());
    }
}

TEST(WindowMessages, ClosedAndUnknownHandlesRefuseMessages) {
    MessageQueue queue;
    HWND closed;
    {
        TestWindow window(queue);
        closed = window.Handle;
    }
    TestWindow later(queue);
    // With reused handles, the stale one would reach this new window.
    EXPECT_NE(later.Handle, closed); // handles are not reused

    // A null handle, a closed one and one never issued must all behave the same.
    for (HWND h : {HWND{0}, closed, later.Handle + 1000}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(PostMessage(h, WM_TEST, 1, 2));
        EXPECT_FALSE(PostMessage(h, WM_TEST, 1, 2, std::string(100, 'x'))); // the text is freed here
        EXPECT_EQ(SendMessage(h, WM_TEST, 1, 2), 0);
        EXPECT_EQ(SendMessage(h, WM_TEST, 1, 2, "text"), 0);
        UnregisterWindow(h); // harmless
    }
    // No refused post or send left anything in the queue.
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_TRUE(later.Log.empty());
}

TEST(WindowMessages, MessagesQueuedBeforeCloseAreDropped) {
    MessageQueue queue;
    TestWindow other(queue);
    auto window = std::make_unique<TestWindow>(queue);
    const HWND handle = window->Handle;
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 1, 0));
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 2, 0, std::string(1000, 'y')));
    ASSERT_TRUE(PostMessage(other.Handle, WM_TEST, 3, 0));
    window.reset(); // unregisters, with two messages still queued

    // Pump counts tasks taken, not delivered: three leave the queue, but only the one for the live
    // window runs.
    EXPECT_EQ(queue.Pump(), 3u);
    ASSERT_EQ(other.Log.size(), 1u);
    EXPECT_EQ(other.Log[0].WParam, 3u);
}

TEST(WindowMessages, QueueDestroyedWithMessagesFreesThemAndClosesItsWindows) {
    HWND handle;
    std::vector<Received> log;
    {
        MessageQueue queue;
        handle = RegisterWindow(
            [&](Message&) {
                log.push_back({});
                return 0;
            },
            queue);
        // The queue goes out of scope with this message unread, and its window must close with it.
        ASSERT_TRUE(PostMessage(handle, WM_TEST, 0, 0, "never read"));
    }
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_TEST, 0, 0));
    EXPECT_TRUE(log.empty());
}

TEST(WindowMessages, ReceiverMayPostToItselfAndCloseItself) {
    MessageQueue queue;
    // The handle is captured by reference because it is known only after RegisterWindow returns;
    // the callback first runs during Pump, after the assignment.
    HWND handle = 0;
    std::vector<WPARAM> seen;
    handle = RegisterWindow(
        [&](Message& m) {
            seen.push_back(m.WParam);
            if (m.WParam < 3)
                EXPECT_TRUE(PostMessage(handle, WM_TEST, m.WParam + 1, 0));
            else
                UnregisterWindow(handle);
            return 0;
        },
        queue);
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 0, 0));
    EXPECT_EQ(queue.Pump(), 1u); // a message queued while pumping waits for the next pump
    // Each pump delivers the message the previous one queued, until wParam 3 closes the window and
    // nothing is left.
    while (queue.Pump() > 0) {
    }
    EXPECT_EQ(seen, (std::vector<WPARAM>{0, 1, 2, 3}));
    EXPECT_FALSE(IsWindow(handle));
}

TEST(WindowMessages, SendFromAWorkerRunsOnTheOwnerAndReturnsItsValue) {
    MessageQueue queue;
    TestWindow window(queue, 1000);
    // The send blocks on the worker until the test thread pumps, then returns the callback's 1000
    // + 7.
    auto answer =
        std::async(std::launch::async, [&] { return SendMessage(window.Handle, WM_TEST, 7, 8, "вызов"); });
    ASSERT_TRUE(PumpUntil(queue, [&] { return answer.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), 1007);
    ASSERT_EQ(window.Log.size(), 1u);
    EXPECT_EQ(window.Log[0].Thread, std::this_thread::get_id());
    EXPECT_EQ(window.Log[0].Text, "вызов");
}

TEST(WindowMessages, SendOnTheOwnerThreadCallsDirectly) {
    MessageQueue queue;
    TestWindow window(queue, 5);
    // On the owner thread the callback runs inside SendMessage itself, giving 5 + 2 with nothing
    // queued.
    EXPECT_EQ(SendMessage(window.Handle, WM_TEST, 2, 0), 7);
    EXPECT_EQ(queue.Pending(), 0u);
    ASSERT_EQ(window.Log.size(), 1u);
}

TEST(WindowMessages, SenderWaitingOnAClosingWindowGetsZero) {
    enum class Close { Unregister, UnregisterFromAnotherThread, DestroyQueue };
    for (Close how : {Close::Unregister, Close::UnregisterFromAnotherThread, Close::DestroyQueue}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Held by pointer so that the DestroyQueue case can end the queue while the sender still
        // waits.
        auto queue = std::make_unique<MessageQueue>();
        bool called = false;
        const HWND handle = RegisterWindow(
            [&](Message&) {
                called = true;
                return 42;
            },
            *queue);
        auto answer = std::async(std::launch::async, [&] { return SendMessage(handle, WM_TEST, 0, 0, "t"); });
        // The send must be queued before the window closes, or the case would only test a refused
        // send.
        ASSERT_TRUE(WaitForPending(*queue));
        switch (how) {
        case Close::Unregister:
            UnregisterWindow(handle);
            break;
        case Close::UnregisterFromAnotherThread:
            std::thread([&] { UnregisterWindow(handle); }).join();
            break;
        case Close::DestroyQueue:
            queue.reset();
            break;
        }
        ASSERT_EQ(answer.wait_for(kSafety), std::future_status::ready);
        EXPECT_EQ(answer.get(), 0);
        // Pumping afterwards shows that the withdrawn send is not delivered late.
        if (queue)
            queue->Pump();
        EXPECT_FALSE(called);
    }
}

TEST(WindowMessages, UnregisterFromAnotherThreadWaitsForARunningReceiver) {
    MessageQueue queue;
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    const HWND handle = RegisterWindow(
        [&](Message&) {
            inside.store(true);
            std::this_thread::sleep_for(50ms); // gives a wrong Unregister time to return early
            finished.store(true);
            return 0;
        },
        queue);
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 0, 0));
    std::atomic<bool> finishedWhenClosed{false};
    // The closer unregisters only once the callback is running, and finishedWhenClosed records
    // whether the callback had ended by the time UnregisterWindow returned.
    std::thread closer([&] {
        while (!inside.load())
            std::this_thread::yield();
        UnregisterWindow(handle);
        finishedWhenClosed.store(finished.load());
    });
    // The callback runs here on the test thread while the closer blocks.
    queue.Pump();
    closer.join();
    EXPECT_TRUE(finishedWhenClosed.load());
}

namespace {

// A send with a time-out: answered in time, withdrawn when its receiver did not start, waited for to the
// end when it started.
TEST(WindowMessages, SendWithTimeoutIsAnsweredWithdrawnOrWaitedFor) {
    MessageQueue queue;
    TestWindow window(queue, 100);
    // Answered in time.
    auto answered = std::async(std::launch::async,
                               [&] { return SendMessageTimeout(window.Handle, WM_TEST, 1, 0, kSafety); });
    ASSERT_TRUE(PumpUntil(queue, [&] { return answered.wait_for(0s) == std::future_status::ready; }));
    // Answered in time: 100 + 1.
    EXPECT_EQ(answered.get(), std::optional<LRESULT>(101));

    // Nobody pumps: the sender gives up, and the message never reaches the window afterwards.
    EXPECT_EQ(
        std::async(std::launch::async, [&] { return SendMessageTimeout(window.Handle, WM_TEST, 2, 0, 20ms); })
            .get(),
        std::nullopt);
    // The withdrawn message must not run here, so the log still holds only the first.
    queue.Pump();
    EXPECT_EQ(window.Log.size(), 1u);

    // A receiver that has started is waited for, however long it takes.
    const HWND slow = RegisterWindow(
        [](Message&) {
            std::this_thread::sleep_for(700ms); // longer than the sender's time-out
            return LRESULT{7};
        },
        queue);
    auto waited =
        std::async(std::launch::async, [&] { return SendMessageTimeout(slow, WM_TEST, 0, 0, 500ms); });
    // Pumped as soon as the send is queued, well inside its 500 ms, so the receiver starts before
    // the time-out and is waited for.
    ASSERT_TRUE(WaitForPending(queue));
    queue.Pump();
    EXPECT_EQ(waited.get(), std::optional<LRESULT>(7));
    UnregisterWindow(slow);
    // A closed window answers 0 at once.
    EXPECT_EQ(SendMessageTimeout(slow, WM_TEST, 0, 0, kSafety), std::optional<LRESULT>(0));
}

} // namespace
