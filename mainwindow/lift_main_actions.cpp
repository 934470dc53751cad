/*
 * Carries out in the main window what the run time's message map, schedules and object removal ask
 * for, by forwarding each TLiftMainActions call to TLiftMain, its canvas, events, editing,
 * clipboard or run-time timers, or to global functions and lists. TLiftMainRunTime builds these
 * actions first, hands them to the messages, timers and removal, and routes the messages' line
 * requests to its block-request handler. Everything goes through the reference W_, so the window
 * must outlive the run time.
 */
#include "mainwindow/lift_main_actions.h"

#include "mainwindow/lift_main_events.h"

#include "core/ini/fast_ini_file.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"
#include "devices/polling/line_access.h"
#include "devices/polling/threads_registry.h"
#include "journal/alarms.h"
#include "journal/windows/alarm_window_openers.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/timers/hover_hint.h"
#include "remote/monitoring/nz_control_commands.h"
#include "remote/monitoring/nz_link.h"

#include <QColor>

// Members are built in declaration order, so Actions exists before Messages, Timers and Removal
// take it. The window's polling service is dereferenced here, so it must already be set.
TLiftMainRunTime::TLiftMainRunTime(TLiftMain& window)
    : Actions(window), Messages(Actions), Timers(Actions), Removal(*window.Services().Polling, Actions),
      BlockRequests(PollingRequestLines()) {
    // The lambdas capture this run time, so block requests and departed requesters reach
    // BlockRequests only while this object lives.
    Messages.BlockRequestHandler = [this](std::uint32_t requester, const BlockRequest& request) {
        return BlockRequests.Handle(requester, request);
    };
    Messages.BlockRequesterGone = [this](std::uint32_t requester) { BlockRequests.RequesterGone(requester); };
}

TLiftMainActions::TLiftMainActions(TLiftMain& window) : W_(window) {}

void TLiftMainActions::DrawChannelLamp(int channel, std::uint32_t colour) {
    // The colour is packed with red in the low byte, green in the next and blue in the third, so
    // 0x0000FF gives QColor(255, 0, 0).
    W_.DrawChannelLamp(channel, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

void TLiftMainActions::SetStatusPanel(int panel, const std::string& text) {
    W_.SetStatusText(panel, QString::fromStdString(text));
}

void TLiftMainActions::ShowStatusMessage(const std::string& text, int seconds) {
    // The text goes to panel 1, the same panel ClearStatusMessage empties, and the timers get the
    // seconds to count down.
    SetStatusPanel(1, text);
    W_.RunTime().Timers.SetStatusCountdown(seconds);
}

int TLiftMainActions::ChannelCount() {
    return Threads.Count();
}

std::optional<ChannelFigures> TLiftMainActions::Channel(int index) {
    // An index with no polling thread gives no figures. The three counters are loaded one by one,
    // so they need not come from one instant.
    const ComThread* thread = Threads.GetByIndex(index);
    if (!thread)
        return std::nullopt;
    return ChannelFigures{thread->CycleTime.load(), thread->PollCount.load(), thread->AnswerCount.load()};
}

void TLiftMainActions::HandleObjectState(const std::shared_ptr<TGraphPoint>& object) {
    // The object and the canvas are dereferenced unchecked, so both must be non-null. The hint and
    // the redraw run after the events' handler.
    W_.Events().HandleObjectStateChange(object);
    W_.UpdateHint(*object);
    W_.Canvas()->Painter().ApplyRedrawRequest(*W_.Canvas(), *object);
}

void TLiftMainActions::GraphTimeTick(TDateTime now) {
    W_.GraphTimeTick(now);
}

bool TLiftMainActions::StopLift(const std::shared_ptr<TGraphPoint>& block) {
    return W_.StopLift(block, {});
}

void TLiftMainActions::ShowWarning(const std::string& title, const std::string& text) {
    W_.ShowMessage(QString::fromStdString(title), QString::fromStdString(text));
}

bool TLiftMainActions::DeleteObject(const std::shared_ptr<TGraphPoint>& object) {
    // Only an object that a polling thread serves is taken off this way.
    if (!PointLineThread(*object))
        return false;
    // The object goes to the removal as a one-item list; the removal was given these actions as
    // its IObjectRemovalHost.
    return W_.RunTime().Removal.Remove({object});
}

void TLiftMainActions::StartVideoForObjects() {
    W_.StartVideoForObjects();
}

void TLiftMainActions::ShowLastAlarms(const std::shared_ptr<TGraphPoint>& object) {
    ::ShowLastAlarms(&W_, object);
}

void TLiftMainActions::ShowSecurityJournal() {
    ::ShowSecurityJournal(&W_);
}

void TLiftMainActions::ShowSecurityAlarms() {
    ::ShowSecurityAlarms(&W_);
}

void TLiftMainActions::SetMapModified() {
    W_.MapModified = true;
}

void TLiftMainActions::RepaintPluginObject(std::uint32_t object) {
    W_.RepaintPluginObject(object);
}

bool TLiftMainActions::PostMainCommand(WPARAM argument, LPARAM code) {
    return W_.PostCommand(argument, code);
}

void TLiftMainActions::LoadMotors() {
    W_.LoadMotors();
}

void TLiftMainActions::TrimAndSaveAlarmLists() {
    // Lift alarms are kept for AlarmDays and security alarms for OhranaAlarmDays. With an empty
    // alarm-list base the trimmed lists are not written.
    LiftAlarmList.DeleteOlderThan(AlarmDays.load());
    SecurityAlarmList.DeleteOlderThan(OhranaAlarmDays.load());
    const std::string base = W_.Lifecycle().AlarmListBase();
    if (!base.empty())
        W_.Services().Journals->SaveAlarmLists(base);
}

void TLiftMainActions::SaveSettingsFile() {
    if (MainSettingsFile && MainSettingsFile->Modified())
        MainSettingsFile->Save();
}

void TLiftMainActions::WakeFromScreenSaver(int eventMask) {
    ::WakeFromScreenSaver(eventMask);
}

void TLiftMainActions::ClearStatusMessage() {
    W_.SetStatusText(1, QString());
}

void TLiftMainActions::SaveSettings() {
    if (!MainSettingsFile)
        return;
    ::SaveSettings(*MainSettingsFile);
    SaveSettingsFile();
}

bool TLiftMainActions::RefreshCountLabels() {
    // No map text counts objects yet.
    return false;
}

void TLiftMainActions::EnableMenus() {
    W_.EnableMenuItems();
}

void TLiftMainActions::AnimatePluginObjects() {
    W_.AnimatePluginObjects();
}

void TLiftMainActions::AnnounceEvent(const std::shared_ptr<TGraphPoint>& object, int code) {
    if (IsValidPoint(object))
        W_.Events().AnnounceEvent(*object, code);
}

void TLiftMainActions::ExecuteNorvekCommand() {
    // At most one command of the monitoring link per tick.
    if (const auto link = NorvekThread())
        ::ExecuteNorvekCommand(*link, W_);
}

void TLiftMainActions::HoverHintTick() {
    W_.HoverHint().Tick();
}

void TLiftMainActions::ForgetObject(const std::shared_ptr<TGraphPoint>& object) {
    // A null object skips the cleanup but is still passed to FreeObject.
    if (object) {
        W_.Editing().ForgetObject(*object);
        W_.Clipboard().ForgetObject(*object);
        TLiftMainEvents& events = W_.Events();
        events.CallQueue.Remove(object.get());
        events.AutoThresholdQueue.Remove(object.get());
        // The indicator follows what is left in the call queue: if this object was the only call,
        // the count drops to 0 and the indicator goes off.
        events.CallIndicatorActive = events.CallQueue.Count() > 0;
    }
    // Freeing comes last, after the editing, the clipboard and both queues have let go of the
    // object.
    W_.FreeObject(object);
}
