/*
 * Declares the window-side actions and the run-time bundle that owns them. TLiftMainActions
 * implements the interfaces of the message map, the schedules and the object removal by forwarding
 * to TLiftMain. TLiftMainRunTime holds one such object beside the parts that call it.
 */
#pragma once
// The main window's run time: its message map, its schedules, the one removal of objects and the line
// requests of other programs, with what they do in the window.
#include "mainwindow/messages/block_request.h"
#include "mainwindow/messages/main_messages.h"
#include "mainwindow/messages/object_removal.h"
#include "mainwindow/timers/main_timers.h"

class TLiftMain;

// One object serves all three interfaces, so the messages, timers and removal reach the window
// through the same reference.
class TLiftMainActions : public IMainWindowActions, public ITimerActions, public IObjectRemovalHost {
public:
    explicit TLiftMainActions(TLiftMain& window);

    // IMainWindowActions.
    void DrawChannelLamp(int channel, std::uint32_t colour) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    void ShowStatusMessage(const std::string& text, int seconds) override;
    int ChannelCount() override;
    std::optional<ChannelFigures> Channel(int index) override;
    void HandleObjectState(const std::shared_ptr<TGraphPoint>& object) override;
    bool StopLift(const std::shared_ptr<TGraphPoint>& block) override;
    void ShowWarning(const std::string& title, const std::string& text) override;
    bool DeleteObject(const std::shared_ptr<TGraphPoint>& object) override;
    void StartVideoForObjects() override;
    void SetMapModified() override;
    void RepaintPluginObject(std::uint32_t object) override;
    void ShowLastAlarms(const std::shared_ptr<TGraphPoint>& object) override;
    void ShowSecurityJournal() override;
    void ShowSecurityAlarms() override;

    // ITimerActions.
    bool PostMainCommand(WPARAM argument, LPARAM code) override;
    void GraphTimeTick(TDateTime now) override;
    void LoadMotors() override;
    void TrimAndSaveAlarmLists() override;
    void SaveSettingsFile() override;
    void WakeFromScreenSaver(int eventMask) override;
    void ClearStatusMessage() override;
    void SaveSettings() override;
    bool RefreshCountLabels() override;
    void EnableMenus() override;
    void AnimatePluginObjects() override;
    void AnnounceEvent(const std::shared_ptr<TGraphPoint>& object, int code) override;
    void ExecuteNorvekCommand() override;
    void HoverHintTick() override;

    // IObjectRemovalHost.
    void ForgetObject(const std::shared_ptr<TGraphPoint>& object) override;

private:
    // Held by reference, so the window must outlive these actions.
    TLiftMain& W_;
};

// Everything of the run time, made with the window.
struct TLiftMainRunTime {
    // The window's services must be ready, because the removal takes the window's polling service.
    explicit TLiftMainRunTime(TLiftMain& window);

    // Must stay first: members are built in declaration order, and Messages, Timers and Removal
    // are handed Actions when constructed.
    TLiftMainActions Actions;
    TMainMessages Messages;
    TMainTimers Timers;
    TObjectRemoval Removal;
    // Takes the block requests, and the departures of requesters, that the message map's handlers
    // pass on.
    TBlockRequestHandler BlockRequests;
};
