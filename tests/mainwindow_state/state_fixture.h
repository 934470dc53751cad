#pragma once
// Set-up of the state handler tests: a program folder with the standard wave files, the journals, alarm
// registers and database queue of the test, a suspended SMS thread, and a main window that records.
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "journal/alarms.h"
#include "journal/database/db_alarms.h"
#include "journal/journal.h"
#include "mainwindow/state/event_announcer.h"
#include "mainwindow/state/object_state_handler.h"
#include "remote/abonents.h"
#include "remote/sms/sms_thread.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingStateHost : public IObjectStateHost, public IAnnouncementHost {
public:
    void AddToCallQueue(const std::shared_ptr<TGraphPoint>& object) override {
        Calls.push_back(object);
        if (OnCall)
            OnCall(*object);
    }
    void ResetCallReminder() override { ++ReminderResets; }
    void QueueAutoThreshold(const std::shared_ptr<TGraphPoint>& object) override {
        Thresholds.push_back(object);
    }
    void UpdateTriggeredLoopCounter() override { ++LoopCounterUpdates; }
    void WakeFromScreenSaver(int eventClass) override { Wakes.push_back(eventClass); }
    bool StartObjectVideo(const TGraphPoint&) override {
        ++Videos;
        return true;
    }
    void DrawObject(TGraphPoint&) override { ++Draws; }
    bool MeasureUbCheckOnce(const TGraphPoint& object) override {
        if (UbCheckObject != &object)
            return false;
        ++Measurements;
        return true;
    }
    bool PostMainCommand(WPARAM argument, LPARAM code) override {
        Commands.emplace_back(argument, code);
        return true;
    }
    bool AnswerWindowOpen() override { return AnswerOpen; }
    bool VoiceWindowVisible() override { return VoiceVisible; }
    void WebClientsPlayCallSound() override { ++WebRings; }

    std::vector<std::shared_ptr<TGraphPoint>> Calls, Thresholds;
    std::vector<int> Wakes;
    std::vector<std::pair<WPARAM, LPARAM>> Commands;
    int ReminderResets = 0, LoopCounterUpdates = 0, Videos = 0, Draws = 0, Measurements = 0, WebRings = 0;
    const TGraphPoint* UbCheckObject = nullptr;
    bool AnswerOpen = false, VoiceVisible = false;
    // Runs inside AddToCallQueue: what a polling thread does meanwhile.
    std::function<void(TGraphPoint&)> OnCall;
};

class StateHandlerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A switched-on object of the kind with its sound on.
    std::shared_ptr<TGraphPoint> MakeObject(std::uint8_t kind, std::uint32_t attrib = 0,
                                            const std::string& name = "Лифт 1");
    // Sets the state words: handled before, new now; then runs the handler.
    void Change(const std::shared_ptr<TGraphPoint>& object, std::uint32_t before, std::uint32_t now);
    void Run(const std::shared_ptr<TGraphPoint>& object) { Handler.HandleObjectStateChange(object); }
    // Records of "Lift.jur", oldest first.
    std::vector<JOURNALREC> JournalRecords() const;
    std::vector<JOURNALREC> TemperatureRecords() const;
    // A subscriber who takes the notices of the flags.
    void SetSubscriber(std::int32_t flags);
    std::size_t SmsCount() const { return Sms->QueueCount(); }
    // Puts a wave file into the folder "Wave".
    void AddWave(const std::string& name) { Dir.Write("Wave/" + name, "RIFF"); }

    TempFolder Dir;
    SettingsSnapshot Settings;
    JOURNAL Journal, Temperatures;
    ALARMS Lifts, Security;
    DBALARMS Database;
    RecordingAnnouncementQueue Queue;
    RecordingStateHost Host;
    EventAnnouncer Announcer{Queue, Host};
    ObjectStateHandler Handler{Host, Announcer, {Journal, Temperatures, Lifts, Security, Database}};
    std::unique_ptr<SmsThread> Sms;
    std::vector<std::shared_ptr<TGraphPoint>> Objects;
};
