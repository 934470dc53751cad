#pragma once
// What the main window's schedules do beyond their own counters: the windows and services they look at
// and start. The window implements what it has; every other operation reports its service as not
// available once and does nothing. GUI thread only.
#include "core/record/graph_point.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

#include <memory>

class ITimerActions {
public:
    virtual ~ITimerActions() = default;

    // Posts WM_MAIN_COMMAND to the main window (handled after the tick).
    virtual bool PostMainCommand(WPARAM argument, LPARAM code);
    virtual void UserFotoTick();
    // Each graph of the map gets the time, with the graph list locked.
    virtual void GraphTimeTick(TDateTime now);
    virtual void LoadMotors();
    // Ended alarms past their days dropped, both alarm lists saved.
    virtual void TrimAndSaveAlarmLists();
    // "Lift.ini" written when it changed.
    virtual void SaveSettingsFile();
    virtual bool CommissioningWindowOpen();
    virtual bool TalkWindowOpen();
    virtual bool VoiceWindowVisible();
    // Announces a waiting call (event code of the announcement table).
    virtual void AnnounceEvent(const std::shared_ptr<TGraphPoint>& object, int code);
    virtual void SetCallIndicator(bool waiting);
    virtual void WakeFromScreenSaver(int eventMask);
    virtual void HandsetTick();
    virtual bool ThresholdScanWindowOpen();
    virtual void AutoThresholdScan();
    virtual void ClearStatusMessage();

    // 100-ms services.
    virtual void ServeRemoteClients();
    virtual void ExecuteNorvekCommand();
    virtual void AnimatePluginObjects();
    virtual void HoverHintTick();

    // Idle work.
    virtual void EnableMenus();
    // Every setting into "Lift.ini", then the file written when it changed.
    virtual void SaveSettings();
    // The count labels refreshed; false when the map has none.
    virtual bool RefreshCountLabels();
};
