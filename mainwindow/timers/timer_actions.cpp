/*
 * Gives default bodies for every ITimerActions operation. Each reports its service name through
 * ReportServiceUnavailable and does nothing else, so an implementation overrides only what it has.
 * Queries answer false, which the schedules read as a window being closed, a command not posted or
 * a map without count labels.
 */
#include "mainwindow/timers/timer_actions.h"

#include "core/services/unavailable_service.h"

bool ITimerActions::PostMainCommand(WPARAM, LPARAM) {
    ReportServiceUnavailable("PostMainCommand");
    return false;
}

void ITimerActions::UserFotoTick() {
    ReportServiceUnavailable("UserFotoTick");
}

void ITimerActions::GraphTimeTick(TDateTime) {
    ReportServiceUnavailable("GraphTimeTick");
}

void ITimerActions::LoadMotors() {
    ReportServiceUnavailable("LoadMotors");
}

void ITimerActions::TrimAndSaveAlarmLists() {
    ReportServiceUnavailable("TrimAndSaveAlarmLists");
}

void ITimerActions::SaveSettingsFile() {
    ReportServiceUnavailable("SaveSettingsFile");
}

// False lets ToggleCheck post its check instead of putting it off.
bool ITimerActions::CommissioningWindowOpen() {
    ReportServiceUnavailable("CommissioningWindowOpen");
    return false;
}

bool ITimerActions::TalkWindowOpen() {
    ReportServiceUnavailable("TalkWindowOpen");
    return false;
}

bool ITimerActions::VoiceWindowVisible() {
    ReportServiceUnavailable("VoiceWindowVisible");
    return false;
}

void ITimerActions::AnnounceEvent(const std::shared_ptr<TGraphPoint>&, int) {
    ReportServiceUnavailable("AnnounceEvent");
}

void ITimerActions::SetCallIndicator(bool) {
    ReportServiceUnavailable("SetCallIndicator");
}

void ITimerActions::WakeFromScreenSaver(int) {
    ReportServiceUnavailable("WakeFromScreenSaver");
}

void ITimerActions::HandsetTick() {
    ReportServiceUnavailable("HandsetTick");
}

// False lets the automatic threshold scan count and run.
bool ITimerActions::ThresholdScanWindowOpen() {
    ReportServiceUnavailable("ThresholdScanWindowOpen");
    return false;
}

void ITimerActions::AutoThresholdScan() {
    ReportServiceUnavailable("AutoThresholdScan");
}

void ITimerActions::ClearStatusMessage() {
    ReportServiceUnavailable("ClearStatusMessage");
}

void ITimerActions::ServeRemoteClients() {
    ReportServiceUnavailable("ServeRemoteClients");
}

void ITimerActions::ExecuteNorvekCommand() {
    ReportServiceUnavailable("ExecuteNorvekCommand");
}

void ITimerActions::AnimatePluginObjects() {
    ReportServiceUnavailable("AnimatePluginObjects");
}

void ITimerActions::HoverHintTick() {
    ReportServiceUnavailable("HoverHintTick");
}

void ITimerActions::EnableMenus() {
    ReportServiceUnavailable("EnableMenus");
}

void ITimerActions::SaveSettings() {
    ReportServiceUnavailable("SaveSettings");
}

// False makes Idle stop refreshing count labels for good.
bool ITimerActions::RefreshCountLabels() {
    ReportServiceUnavailable("RefreshCountLabels");
    return false;
}
