/*
 * Gives every IMainWindowActions operation a default body. Each reports the operation's name
 * through ReportServiceUnavailable and does nothing else, so a window that overrides only some
 * operations still builds and runs. Queries return a neutral value: 0, false, none or an empty
 * string. TMainMessages reads these values to decide whether to do follow-up work.
 */
#include "mainwindow/messages/main_window_actions.h"

#include "core/services/unavailable_service.h"

// HandleMainCommand calls this with Yellow, Green, DarkGreen or Red.
void IMainWindowActions::DrawChannelLamp(int, std::uint32_t) {
    ReportServiceUnavailable("DrawChannelLamp");
}

// Panel 2 receives the texts of the status rotation.
void IMainWindowActions::SetStatusPanel(int, const std::string&) {
    ReportServiceUnavailable("SetStatusPanel");
}

// For MC_STATUS_TEXT, TMainMessages passes StatusSeconds, which is 5, as seconds.
void IMainWindowActions::ShowStatusMessage(const std::string&, int) {
    ReportServiceUnavailable("ShowStatusMessage");
}

int IMainWindowActions::ChannelCount() {
    ReportServiceUnavailable("ChannelCount");
    return 0;
}

std::optional<ChannelFigures> IMainWindowActions::Channel(int) {
    ReportServiceUnavailable("Channel");
    return std::nullopt;
}

// Dispatch calls this only for an object that ObjectOfStateMessage resolved to non-null.
void IMainWindowActions::HandleObjectState(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("HandleObjectState");
}

void IMainWindowActions::LiftBreakMessage(int, int) {
    ReportServiceUnavailable("LiftBreakMessage");
}

void IMainWindowActions::ExecuteClientCommand(std::uint32_t) {
    ReportServiceUnavailable("ExecuteClientCommand");
}

void IMainWindowActions::ExecuteOperatorCommand(int) {
    ReportServiceUnavailable("ExecuteOperatorCommand");
}

// Returning false makes MC_SYSTEM_CHECK go on to RunSystemCheck, whose default also reports the
// service as unavailable.
bool IMainWindowActions::SystemCheckOpen() {
    ReportServiceUnavailable("SystemCheckOpen");
    return false;
}

void IMainWindowActions::RunSystemCheck() {
    ReportServiceUnavailable("RunSystemCheck");
}

void IMainWindowActions::RunAutoTest() {
    ReportServiceUnavailable("RunAutoTest");
}

void IMainWindowActions::SwitchLighting(bool) {
    ReportServiceUnavailable("SwitchLighting");
}

// Receives only the low 16 bits of the command argument.
void IMainWindowActions::KeyPress(int) {
    ReportServiceUnavailable("KeyPress");
}

void IMainWindowActions::AnnounceTestFault() {
    ReportServiceUnavailable("AnnounceTestFault");
}

// False counts as a failed stop, so MC_MOTOR_OVERHEAT goes on to ShowWarning with the object's
// name.
bool IMainWindowActions::StopLift(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("StopLift");
    return false;
}

void IMainWindowActions::ShowWarning(const std::string&, const std::string&) {
    ReportServiceUnavailable("ShowWarning");
}

void IMainWindowActions::ShowTemperatureGraph(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("ShowTemperatureGraph");
}

void IMainWindowActions::SaveDebugRecording(const std::shared_ptr<TGraphPoint>&, DebugRecordingMode) {
    ReportServiceUnavailable("SaveDebugRecording");
}

// Reached only for an object that ObjectOfParam resolved to non-null.
void IMainWindowActions::TalkWithObject(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("TalkWithObject");
}

void IMainWindowActions::RunNotificationRound() {
    ReportServiceUnavailable("RunNotificationRound");
}

void IMainWindowActions::DeleteOldAudioRecords() {
    ReportServiceUnavailable("DeleteOldAudioRecords");
}

// The MC_DELETE_OBJECT case in TMainMessages ignores this result.
bool IMainWindowActions::DeleteObject(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("DeleteObject");
    return false;
}

void IMainWindowActions::CheckUB() {
    ReportServiceUnavailable("CheckUB");
}

void IMainWindowActions::CheckUBToggles() {
    ReportServiceUnavailable("CheckUBToggles");
}

void IMainWindowActions::TakeStatisticsSnapshot() {
    ReportServiceUnavailable("TakeStatisticsSnapshot");
}

void IMainWindowActions::ShowUserFoto(const std::string&) {
    ReportServiceUnavailable("ShowUserFoto");
}

void IMainWindowActions::MakeDailyFaultReport() {
    ReportServiceUnavailable("MakeDailyFaultReport");
}

// MC_LAST_ALARMS calls this even when the argument resolves to no object, so an override may
// receive a null pointer.
void IMainWindowActions::ShowLastAlarms(const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("ShowLastAlarms");
}

void IMainWindowActions::StartVideoForObjects() {
    ReportServiceUnavailable("StartVideoForObjects");
}

void IMainWindowActions::ShowSecurityJournal() {
    ReportServiceUnavailable("ShowSecurityJournal");
}

void IMainWindowActions::ShowSecurityAlarms() {
    ReportServiceUnavailable("ShowSecurityAlarms");
}

// Returning none makes HandleIpTelEvent return before parsing, so ApplyIpTelEvent is not reached.
std::optional<std::string> IMainWindowActions::PopIpTelLine() {
    ReportServiceUnavailable("PopIpTelLine");
    return std::nullopt;
}

void IMainWindowActions::ApplyIpTelEvent(int, const std::string&, const std::string&, bool,
                                         const std::string&) {
    ReportServiceUnavailable("ApplyIpTelEvent");
}

void IMainWindowActions::CloseProgramMessages() {
    ReportServiceUnavailable("CloseProgramMessages");
}

void IMainWindowActions::AddProgramMessage(const std::string&) {
    ReportServiceUnavailable("AddProgramMessage");
}

// Receives 0xC2B6FC when the program message's argument is 0.
void IMainWindowActions::SetProgramListColor(std::uint32_t) {
    ReportServiceUnavailable("SetProgramListColor");
}

void IMainWindowActions::SetProgramButtonCount(int) {
    ReportServiceUnavailable("SetProgramButtonCount");
}

// The empty text holds no comma, so program message code 4 sets an empty caption list.
std::string IMainWindowActions::ProgramCaptionText() {
    ReportServiceUnavailable("ProgramCaptionText");
    return {};
}

void IMainWindowActions::SetProgramButtonCaptions(const std::vector<std::string>&) {
    ReportServiceUnavailable("SetProgramButtonCaptions");
}

// False from any map-text setter means the id named no text, and Dispatch then skips
// SetMapModified for that message.
bool IMainWindowActions::SetMapTextCaption(std::uint32_t, const std::string&) {
    ReportServiceUnavailable("SetMapTextCaption");
    return false;
}

bool IMainWindowActions::SetMapTextColor(std::uint32_t, std::uint32_t) {
    ReportServiceUnavailable("SetMapTextColor");
    return false;
}

bool IMainWindowActions::SetMapTextTransparent(std::uint32_t, bool) {
    ReportServiceUnavailable("SetMapTextTransparent");
    return false;
}

bool IMainWindowActions::SetMapTextFontColor(std::uint32_t, std::uint32_t) {
    ReportServiceUnavailable("SetMapTextFontColor");
    return false;
}

bool IMainWindowActions::SetMapTextVisible(std::uint32_t, bool) {
    ReportServiceUnavailable("SetMapTextVisible");
    return false;
}

void IMainWindowActions::RepaintPluginObject(std::uint32_t) {
    ReportServiceUnavailable("RepaintPluginObject");
}

// Dispatch calls this only after a map-text setter returned true, which these defaults never do.
void IMainWindowActions::SetMapModified() {
    ReportServiceUnavailable("SetMapModified");
}
