#pragma once
// The main window's side of object events: what the state handler and the announcements ask of TLiftMain,
// the call queue and the threshold scan queue, and the announcement queue until the sound thread takes it.
#include "mainwindow/state/announcement_queue.h"
#include "mainwindow/state/event_announcer.h"
#include "mainwindow/state/object_queue.h"
#include "mainwindow/state/object_state_handler.h"

#include <atomic>

class TLiftMain;

class TLiftMainEvents : public IObjectStateHost, public IAnnouncementHost {
public:
    explicit TLiftMainEvents(TLiftMain& main);

    // TLiftMain::HandleObjectStateChange.
    void HandleObjectStateChange(const std::shared_ptr<TGraphPoint>& object) {
        Handler_.HandleObjectStateChange(object);
        HandledCount.fetch_add(1);
    }
    // TLiftMain::AnnounceEvent.
    void AnnounceEvent(TGraphPoint& object, int code) { Announcer_.AnnounceEvent(object, code); }
    EventAnnouncer& Announcer() { return Announcer_; }
    RecordingAnnouncementQueue& AnnouncementQueue() { return Queue_; }

    ObjectQueue CallQueue;
    ObjectQueue AutoThresholdQueue;
    // Security loops (and smoke sensors) switched on and triggered, as last counted.
    int TriggeredLoopCount = 0;
    // The call indicator shows a waiting call.
    bool CallIndicatorActive = false;
    // Object events handled; tests and benchmarks wait on it.
    std::atomic<int> HandledCount{0};

    // IObjectStateHost.
    void AddToCallQueue(const std::shared_ptr<TGraphPoint>& object) override;
    void ResetCallReminder() override;
    void QueueAutoThreshold(const std::shared_ptr<TGraphPoint>& object) override;
    void UpdateTriggeredLoopCounter() override;
    void WakeFromScreenSaver(int eventClass) override;
    bool StartObjectVideo(const TGraphPoint& object) override;
    void DrawObject(TGraphPoint& object) override;
    bool MeasureUbCheckOnce(const TGraphPoint& object) override;
    bool PostMainCommand(WPARAM argument, LPARAM code) override;
    // IAnnouncementHost.
    bool AnswerWindowOpen() override;
    bool VoiceWindowVisible() override { return false; }
    void WebClientsPlayCallSound() override;

private:
    TLiftMain& Main_;
    RecordingAnnouncementQueue Queue_;
    EventAnnouncer Announcer_;
    ObjectStateHandler Handler_;
};
