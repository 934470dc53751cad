#include "mainwindow/answer/main_answer_host.h"

#include "core/services/unavailable_service.h"
#include "devices/polling/talk_state.h"
#include "journal/journal.h"
#include "journal/point_access.h"
#include "mainwindow/lift_main_events.h"

bool ITalkWindows::OpenAnswerWindow(const std::shared_ptr<TGraphPoint>&, int, TVolumeField*, TVolumeField*,
                                    const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("Answer window");
    // Returning false keeps AnswerCall from marking an answer window as open.
    return false;
}

void ITalkWindows::StartTalk(const std::shared_ptr<TGraphPoint>&, int, TVolumeField*, TVolumeField*,
                             const std::shared_ptr<TGraphPoint>&) {
    ReportServiceUnavailable("Network talk");
}

std::optional<int> ITalkWindows::ChooseLiftPanel(const TGraphPoint&, const std::string&, const std::string&) {
    ReportServiceUnavailable("Choice of talk panel");
    // An empty result reads as a cancelled choice, so AnswerLiftBlock answers nothing.
    return std::nullopt;
}

JOURNAL& TMainAnswerHost::Journal() {
    return MainJournal;
}

ObjectQueue& TMainAnswerHost::CallQueue() {
    return Events_.CallQueue;
}

void TMainAnswerHost::SetCallCount(std::size_t count) {
    // Only whether calls are waiting is kept; the count itself is dropped.
    Events_.CallIndicatorActive = count > 0;
}

void TMainAnswerHost::StopAnnouncements() {
    Events_.AnnouncementQueue().Clear();
}

bool TMainAnswerHost::AnswerWindowOpen() {
    // The global qualifier calls the free function rather than recursing into this member of the
    // same name.
    return ::AnswerWindowOpen();
}

std::shared_ptr<TGraphPoint> TMainAnswerHost::FindLiftByName(const std::string& name) {
    return ::FindLiftByName(name);
}
