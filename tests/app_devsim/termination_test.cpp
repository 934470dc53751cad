// The program's end on SIGTERM, SIGINT and SIGHUP: the action runs on the GUI thread from the event loop,
// one listener at a time, the default handling back once it is gone; and the test-only map picture.
#include "app/termination_signals.h"
#include "app/test_screenshot.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

void (*CurrentHandler(int signal))(int) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, EachSignalRunsTheActionFromTheEventLoop) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int calls = 0;
        const std::thread::id gui = std::this_thread::get_id();
        std::thread::id ranOn;
        {
            TTerminationSignals termination([&] {
                ++calls;
                ranOn = std::this_thread::get_id();
                QCoreApplication::exit(0);
            });
            ASSERT_TRUE(termination.Installed());
            // A second listener would take the signals from the first: it is refused.
            TTerminationSignals second([] {});
            EXPECT_FALSE(second.Installed());

            // Sent from another thread, as the system may deliver it to any.
            std::thread([signal] { ::kill(::getpid(), signal); }).join();
            // The bound only ends a broken run.
            QTimer bound;
            bound.setSingleShot(true);
            QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
            bound.start(60000);
            EXPECT_EQ(QCoreApplication::exec(), 0);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(ranOn, gui);
        }
        EXPECT_EQ(CurrentHandler(signal), SIG_DFL);
    }
}

TEST(TestScreenshot, SavedOnlyWhenTheVariableNamesAFile) {
    QWidget window;
    window.resize(120, 80);
    ::unsetenv("KAVLO_TEST_SCREENSHOT");
    EXPECT_FALSE(SaveTestScreenshot(window));

    TempFolder folder;
    ::setenv("KAVLO_TEST_SCREENSHOT", folder.File("map.png").c_str(), 1);
    EXPECT_TRUE(SaveTestScreenshot(window));
    ::unsetenv("KAVLO_TEST_SCREENSHOT");
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(folder.File("map.png"))));
    EXPECT_EQ(picture.size(), window.size());
}

} // namespace
