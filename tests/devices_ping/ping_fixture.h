/*
 * Sets up a ping thread test: SetUp resets the test clock, sets a 20 polling period, opens the
 * general log "Kavlo.log" and the journal "Lift.jur" in the temporary folder, and points the
 * global SerialLog at that log. AddDevice puts switched-on records owned by the recording window
 * into the global PointList. Start builds the fixture's own TPingThread. The helpers then read
 * what the thread did from the record histories, the window's messages, the journal and the log
 * file.
 */
#pragma once
// The ping thread against devices on 127.0.0.1: a program folder with its general log and event journal,
// a recording owner window, the records of network devices and access blocks, and the thread itself.
#include "core/files/serial_log.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devices/ping/ping_thread.h"
#include "journal/journal.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

class PingThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTestClock();
        OprosPeriod = 20;
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        // SerialLog is a global that borrows Log; TearDown nulls it before freeing Log, so nothing
        // can write through a dangling pointer.
        SerialLog = Log.get();
        MainJournal.Open("Lift.jur");
    }
    void TearDown() override {
        // The order matters: the fixture's thread and the registry's ping thread are gone before
        // the records they poll are cleared.
        Thread.reset();
        StopPingThread();
        PointList.Clear();
        SerialLog = nullptr;
        Log.reset();
    }

    // A switched-on device of kind 17 or 18 owned by the recording window, polled on every pass.
    std::shared_ptr<TGraphPoint> AddDevice(std::uint8_t kind, const std::string& name, const std::string& ip,
                                           std::int32_t timeOut) {
        auto point = std::make_shared<TGraphPoint>(Window.Handle, 0, 0, name, 0);
        point->SetType(kind);
        // Clears only the SwitchedOff bit and keeps every other attribute bit as the constructor
        // set it.
        point->Attrib = point->Attrib.load() & ~AttribBit::SwitchedOff;
        point->KindArea.SetIP(ip);
        point->KindArea.Period = 0;
        point->KindArea.TimeOut = timeOut;
        PointList.Add(point);
        return point;
    }

    void Start(PingThreadSettings settings = {}) {
        Thread = std::make_unique<TPingThread>(false, std::move(settings));
    }

    static int Polls(const std::shared_ptr<TGraphPoint>& point) {
        // Counts the set bits of PollHistory, so this is the number of polls the history still
        // holds, not a running total.
        return std::popcount(point->PollHistory.load());
    }
    static bool WaitPolls(const std::shared_ptr<TGraphPoint>& point, int count) {
        return WaitUntil([&] { return Polls(point) >= count; });
    }
    static bool WaitStatuses(const std::shared_ptr<TGraphPoint>& point, int count) {
        return WaitUntil([&] { return point->KindArea.StatusCount.load() >= count; });
    }
    int ObjectStates(const std::shared_ptr<TGraphPoint>& point) {
        Window.Pump();
        return Window.Count(WM_OBJECT_STATE, [&](const RecordingWindow::Received& r) {
            // Pump delivers pending messages first. A message counts only if WParam is the
            // record's Id and LParam is an index that PointList still holds for that Id.
            return r.WParam == point->Id && PointList.IsValid(static_cast<std::size_t>(r.LParam), point->Id);
        });
    }
    std::vector<JOURNALREC> Journal() const {
        const std::string bytes = Folder.Read("Lift.jur");
        std::vector<JOURNALREC> records;
        // Only whole records are read; a trailing part shorter than JOURNALREC_SIZE is dropped,
        // e.g. 2.5 records of bytes give 2.
        for (std::size_t at = 0; at + JOURNALREC_SIZE <= bytes.size(); at += JOURNALREC_SIZE)
            records.push_back(JOURNALREC::FromBytes(std::string_view(bytes).substr(at)));
        return records;
    }
    // The log is stored in Windows-1251 and converted to UTF-8 so it can be compared with UTF-8
    // strings.
    std::string LogText() const { return Cp1251ToUtf8(Folder.Read("Kavlo.log")); }

    SettingsSnapshot Settings;
    TempFolder Folder;
    RecordingWindow Window;
    std::unique_ptr<SERIAL_LOG> Log;
    std::unique_ptr<TPingThread> Thread;
};
