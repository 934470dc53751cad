/*
 * Checks WindowHandle, a handle-based message target owned by a widget and reached through
 * PostMessage and SendMessage from any thread. Posts from a worker arrive in order on the GUI
 * thread. A send from another thread waits for the GUI thread's answer. Once the widget is gone,
 * its handle is invalid and messages still queued for it are dropped.
 */
#include "ui/window_handle.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr UINT WM_TEST = WM_APP + 402;

// A window that keeps what reaches it through its handle.
class RecordingWindow : public QWidget {
public:
    // The callback is handed to the handle at construction, and its return value answers
    // SendMessage: a WParam of 21 yields 42.
    RecordingWindow() : Handle_([this](Message& m) { return Receive(m); }) {}

    HWND Handle() const { return Handle_.Handle(); }

    struct Entry {
        WPARAM WParam;
        std::optional<std::string> Text;
        QThread* Thread;
    };
    std::vector<Entry> Log;

private:
    LRESULT Receive(Message& m) {
        std::optional<std::string> text;
        // Only posts that carry a string fill Text, and the string is moved out of the message.
        if (m.Text)
            text = std::move(*m.Text);
        Log.push_back({m.WParam, std::move(text), QThread::currentThread()});
        setWindowTitle(QString::number(m.WParam)); // touching the widget is fine here
        return static_cast<LRESULT>(m.WParam) * 2;
    }

    WindowHandle Handle_;
};

// Runs the event loop in slices of at most 10 ms until done holds, and gives up after 30 seconds
// so a lost message fails the test instead of hanging it.
template <typename Condition> bool ProcessEventsUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

TEST(WindowHandle, PostsFromAThreadReachTheWindowOnTheGuiThread) {
    RecordingWindow window;
    ASSERT_TRUE(IsWindow(window.Handle()));
    constexpr int kCount = 50;
    std::thread worker([handle = window.Handle()] {
        for (int i = 0; i < kCount; ++i) {
            if (i == 0)
                PostMessage(handle, WM_TEST, i, 0, "Авария");
            else
                PostMessage(handle, WM_TEST, i, 0);
        }
    });
    // Joining first means all 50 posts are queued before the loop below delivers them on this
    // thread.
    worker.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Log.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(window.Log[i].WParam, static_cast<WPARAM>(i));
        EXPECT_EQ(window.Log[i].Thread, QCoreApplication::instance()->thread());
    }
    EXPECT_EQ(window.Log[0].Text, "Авария");
    EXPECT_EQ(window.windowTitle(), QString::number(kCount - 1));
}

TEST(WindowHandle, SendFromAThreadIsAnsweredByTheGuiThread) {
    RecordingWindow window;
    auto answer = std::async(std::launch::async,
                             [handle = window.Handle()] { return SendMessage(handle, WM_TEST, 21, 0); });
    // The worker's SendMessage cannot return until this thread processes events, so the future is
    // polled here rather than waited on.
    ASSERT_TRUE(ProcessEventsUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), 42);
    EXPECT_EQ(SendMessage(window.Handle(), WM_TEST, 5, 0), 10); // on the GUI thread: called directly
    ASSERT_EQ(window.Log.size(), 2u);
    EXPECT_EQ(window.Log[0].Thread, QCoreApplication::instance()->thread());
}

TEST(WindowHandle, ClosedWindowGetsNothingMore) {
    auto window = std::make_unique<RecordingWindow>();
    const HWND handle = window->Handle();
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 1, 0, "queued before closing"));
    // The message posted before reset is still queued when the window is destroyed.
    window.reset();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_TEST, 2, 0, "too late"));
    EXPECT_EQ(SendMessage(handle, WM_TEST, 3, 0), 0);
    QCoreApplication::processEvents(); // the dropped call must not reach the freed window
}
