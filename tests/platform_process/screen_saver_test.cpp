/*
 * Tests the screen-saver helpers by putting shell scripts in place of dbus-send and
 * xdg-screensaver. Each script logs its arguments, so the tests can compare exact command lines
 * and control the reported state through the script's output and exit status. IsScreenSaverRunning
 * is expected to return true only for a successful call that prints boolean true on standard
 * output. CloseScreenSaver is expected to send SetActive false and then run xdg-screensaver reset.
 * A program path that does not exist must give false, or have no effect.
 */
#include "platform/screen_saver.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Stand-ins for dbus-send and xdg-screensaver: each records its arguments, one per line, in <name>.txt
// and then runs the given lines.
ScreenSaverPrograms FakePrograms(const TempFolder& folder, const std::string& dbusBody) {
    const auto write = [&](const std::string& name, const std::string& body) {
        // printf repeats its '%s\n' format once per argument, so each argument lands on its own
        // line. The >> appends to a file named after the script's own path plus .txt, so repeated
        // calls add to the log.
        folder.Write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.txt\"\n" + body);
        ::chmod(folder.File(name).c_str(), 0755);
        return folder.File(name);
    };
    ScreenSaverPrograms programs;
    programs.DbusSend = write("dbus-send", dbusBody);
    // Only the dbus-send body varies between cases; xdg-screensaver always succeeds.
    programs.XdgScreensaver = write("xdg-screensaver", "exit 0\n");
    return programs;
}

} // namespace

TEST(ScreenSaver, RunningIsWhatTheDesktopReports) {
    struct Case {
        const char* Body;
        bool Running;
    };
    // Only the first case, with the text on standard output and exit status 0, expects true. A
    // failing exit, text sent to standard error and empty output all count as not running.
    const Case cases[] = {
        {"echo '   boolean true'\n", true},
        {"echo '   boolean false'\n", false},
        {"echo '   boolean true'\nexit 1\n", false}, // the call failed
        {"echo 'boolean true' >&2\n", false},        // nothing on the output
        {"echo ''\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        // A fresh folder for each case is needed because the script appends: dbus-send.txt must
        // hold only this case's arguments.
        TempFolder folder;
        const ScreenSaverPrograms programs = FakePrograms(folder, c.Body);
        EXPECT_EQ(IsScreenSaverRunning(programs), c.Running);
        EXPECT_EQ(
            folder.Read("dbus-send.txt"),
            "--session\n--dest=org.freedesktop.ScreenSaver\n--type=method_call\n--reply-timeout=2000\n"
            "--print-reply=literal\n/org/freedesktop/ScreenSaver\norg.freedesktop.ScreenSaver.GetActive\n");
    }

    // XdgScreensaver keeps its default here; these expectations only involve DbusSend.
    ScreenSaverPrograms missing;
    missing.DbusSend = "/nonexistent/dbus-send";
    EXPECT_FALSE(IsScreenSaverRunning(missing));
}

TEST(ScreenSaver, CloseAsksTheScreenSaverOnly) {
    TempFolder folder;
    const ScreenSaverPrograms programs = FakePrograms(folder, "exit 0\n");
    CloseScreenSaver(programs);
    EXPECT_EQ(folder.Read("dbus-send.txt"),
              "--session\n--dest=org.freedesktop.ScreenSaver\n--type=method_call\n--reply-timeout=2000\n"
              "/org/freedesktop/ScreenSaver\norg.freedesktop.ScreenSaver.SetActive\nboolean:false\n");
    // xdg-screensaver is started with the single argument reset.
    EXPECT_EQ(folder.Read("xdg-screensaver.txt"), "reset\n");

    ScreenSaverPrograms missing;
    missing.DbusSend = "/nonexistent/dbus-send";
    missing.XdgScreensaver = "/nonexistent/xdg-screensaver";
    // There is no expectation here: the test passes as long as the call returns.
    CloseScreenSaver(missing); // nothing to start, nothing happens
}
