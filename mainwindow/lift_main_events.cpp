/*
 * Fills in what the object state handler and the event announcer ask of the main window, mostly by
 * forwarding to TLiftMain, its run-time timers or global functions. It also keeps the call queue,
 * the call indicator and the triggered-loop count in step.
 */
#include "mainwindow/lift_main_events.h"

#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "devices/polling/talk_state.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"

// Queue_, Announcer_ and Handler_ are built in that declared order, each handed the one before it.
TLiftMainEvents::TLiftMainEvents(TLiftMain& main)
    : Main_(main), Announcer_(Queue_, *this), Handler_(*this, Announcer_) {}

void TLiftMainEvents::AddToCallQueue(const std::shared_ptr<TGraphPoint>& object) {
    WakeFromScreenSaver(WakeClass::Call);
    // The screen is woken and the indicator set before the object joins the call queue.
    CallIndicatorActive = true;
    CallQueue.Add(object);
}

void TLiftMainEvents::ResetCallReminder() {
    // The schedules' reminder waits its full time again after a call's first announcement.
    Main_.RunTime().Timers.CallAnnounced();
}

void TLiftMainEvents::QueueAutoThreshold(const std::shared_ptr<TGraphPoint>& object) {
    AutoThresholdQueue.Add(object);
}

void TLiftMainEvents::UpdateTriggeredLoopCounter() {
    int count = 0;
    for (const auto& p : PointList.Snapshot()) {
        // Smoke sensors count only when ValOhranaUseSmoke is set. For example, two tripped loops,
        // one of them switched off, give a count of 1.
        const bool counted = p->Type == KindSecurityLoop || (ValOhranaUseSmoke && p->Type == KindSmokeSensor);
        if (counted && !(p->Attrib & AttribBit::SwitchedOff) && (p->HandledState & StateBit::Tripped))
            ++count;
    }
    TriggeredLoopCount = count;
}

void TLiftMainEvents::WakeFromScreenSaver(int eventClass) {
    ::WakeFromScreenSaver(eventClass);
}

bool TLiftMainEvents::StartObjectVideo(const TGraphPoint& object) {
    return Main_.StartObjectVideo(object);
}

void TLiftMainEvents::DrawObject(TGraphPoint& object) {
    // Without a canvas nothing is redrawn.
    if (TMapCanvas* canvas = Main_.Canvas())
        canvas->Painter().Invalidate(*canvas, object);
}

bool TLiftMainEvents::MeasureUbCheckOnce(const TGraphPoint&) {
    return false; // the safety-device check window is not built yet
}

bool TLiftMainEvents::PostMainCommand(WPARAM argument, LPARAM code) {
    return Main_.PostCommand(argument, code);
}

bool TLiftMainEvents::AnswerWindowOpen() {
    return ::AnswerWindowOpen();
}

void TLiftMainEvents::WebClientsPlayCallSound() {
    ReportServiceUnavailable("Web clients");
}
