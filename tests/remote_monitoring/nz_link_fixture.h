/*
 * Runs each link test against the simulated monitoring server on 127.0.0.1. SetUp points NZSETUP
 * at the server's port with a login, a password and a 2000 ms TimeOut, and a test may change Setup
 * before StartLink builds and starts the TNZThread. The Wait helpers poll the link's counters and
 * the log through MonitoringServer::WaitFor. RecordingMainWindow and RecordingClock capture what
 * the link thread posts, executes and sets, each under its own mutex, so the test thread can read
 * them while the link runs. TearDown destroys the link before resetting the test clock.
 */
#pragma once
// The monitoring link against the simulated monitoring server on 127.0.0.1, with a recording main window
// and a recording clock in place of the program's.
#include "platform/codec.h"
#include "remote/monitoring/nz_thread.h"
#include "tests/support/monitoring_server.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class RecordingMainWindow : public NzMainWindow {
public:
    // Records the command and returns true, so the link sees every post as accepted.
    bool PostCommand(WPARAM argument, LPARAM code) override {
        std::lock_guard lock(Lock);
        Posted.emplace_back(argument, code);
        return true;
    }
    bool ExecuteControlCommand(const std::shared_ptr<TGraphPoint>& object, std::uint8_t code) override {
        std::lock_guard lock(Lock);
        Executed.emplace_back(object, code);
        return true;
    }
    std::size_t PostCount() {
        std::lock_guard lock(Lock);
        return Posted.size();
    }

    std::mutex Lock;
    std::vector<std::pair<WPARAM, LPARAM>> Posted;
    std::vector<std::pair<std::shared_ptr<TGraphPoint>, std::uint8_t>> Executed;
};

class RecordingClock : public SystemClock {
public:
    // Keeps each time the link asks for in place of setting it; Times returns a copy taken under
    // the lock.
    bool SetLocalTime(TDateTime time) override {
        std::lock_guard lock(Lock);
        Set.push_back(time);
        return true;
    }
    std::vector<TDateTime> Times() {
        std::lock_guard lock(Lock);
        return Set;
    }
    std::mutex Lock;
    std::vector<TDateTime> Set;
};

class NzLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Setup.SetHost("127.0.0.1");
        Setup.Port = Server.Port();
        Setup.SetLogin("LIFT");
        Setup.SetPassword("Секрет-17");
        Setup.TimeOut = 2000;
    }
    void TearDown() override {
        // The link, and with it its thread, is ended first, so nothing still runs on the test
        // clock when it is reset.
        Link.reset();
        ResetTestClock();
    }

    // A frozen clock: ticks move only when the test moves them.
    static void FreezeClock() { SetTestClock(45000.25, 1000000); } // 2023-03-15 06:00

    // requestTree decides whether the tree queries follow registration, which the log shows as
    // ReqConfig Yes or No.
    void StartLink(bool requestTree = true) {
        Link = std::make_unique<TNZThread>(true, requestTree, Setup, Main, Clock);
        Link->Start();
    }
    // Registrations counts successful registrations, so count 2 waits for a re-registration;
    // Registered must also hold at that moment.
    bool WaitRegistered(std::uint64_t count = 1) {
        return MonitoringServer::WaitFor(
            [&] { return Link->Registrations() >= count && Link->Registered(); });
    }
    // Lets the link run that many more passes.
    bool WaitPasses(std::uint64_t count) {
        // Counting from the current value makes the wait relative, so passes run before the call
        // don't count.
        const std::uint64_t from = Link->Passes();
        return MonitoringServer::WaitFor([&] { return Link->Passes() >= from + count; });
    }
    // The log is converted from CP1251, so checks for Cyrillic text, such as the password's
    // absence, compare in UTF-8.
    std::string Log() const { return Cp1251ToUtf8(Folder.Read("Norvek.log")); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool WaitLog(const std::string& text) {
        return MonitoringServer::WaitFor([&] { return LogHas(text); });
    }

    static SChannelState State(std::uint16_t a3, std::uint16_t a4, std::uint8_t value) {
        SChannelState s;
        s.SetTime(45000.5);
        s.A1 = 2;
        s.A2 = 1;
        s.A3 = a3;
        s.A4 = a4;
        s.DType = 24;
        s.Value[0] = value;
        return s;
    }

    TempFolder Folder;
    MonitoringServer Server;
    NZSETUP Setup;
    std::shared_ptr<RecordingMainWindow> Main = std::make_shared<RecordingMainWindow>();
    std::shared_ptr<RecordingClock> Clock = std::make_shared<RecordingClock>();
    std::unique_ptr<TNZThread> Link;
};
