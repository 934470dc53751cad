/*
 * Opens the alarm windows through the global QPointer of each form, which turns null once its
 * window is destroyed. ShowLastAlarms, ShowSecurityJournal and ShowSecurityAlarms reuse an open
 * instance. ShowObjectAlarms and ShowTrippedLoops replace it with a new one. LoadGridColumns runs
 * only for a newly made window, after it is shown.
 */
#include "journal/windows/alarm_window_openers.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "journal/point_access.h"
#include "journal/windows/form_alarm_journal.h"
#include "journal/windows/form_log_ohr_alarms.h"
#include "journal/windows/form_ohr_alarm.h"

namespace {

void BringToFront(QWidget* form) {
    form->show();
    form->raise();
    form->activateWindow();
}

// A window asked for anew: the open one closes (saving what it keeps) and is freed with its next turn.
template <class Form> void CloseOld(QPointer<Form>& current) {
    // The pointer is cleared before close, so it never names the closing window while the new one
    // is being made.
    if (Form* old = current.data()) {
        current = nullptr;
        old->close();
    }
}

} // namespace

TFormLAlarms* ShowLastAlarms(QWidget* owner, const std::shared_ptr<TGraphPoint>& lift) {
    // Null both when no window was made and when the last one has been destroyed.
    const bool open = !FormLAlarms.isNull();
    if (!open)
        FormLAlarms = new TFormLAlarms(owner);
    TFormLAlarms* form = FormLAlarms;
    // A missing or invalid lift keeps the window's current filter.
    if (lift && PointIsValid(lift.get()))
        form->PointFilter = lift->Id;
    if (open) {
        // An open window is refilled at once, while a new one fills in its first showEvent.
        form->Fill();
        BringToFront(form);
    } else {
        BringToFront(form); // the first showing fills
        form->LoadGridColumns();
    }
    return form;
}

TFormLogOhrAlarms* ShowSecurityJournal(QWidget* owner) {
    const bool open = !FormLogOhrAlarms.isNull();
    if (!open)
        FormLogOhrAlarms = new TFormLogOhrAlarms(owner);
    TFormLogOhrAlarms* form = FormLogOhrAlarms;
    // Runs for a new window and an open one alike, before showing.
    form->ShowAllAlarms();
    BringToFront(form);
    if (!open)
        form->LoadGridColumns();
    return form;
}

TFormOhranaAlarms* ShowSecurityAlarms(QWidget* owner) {
    const bool open = !FormOhranaAlarms.isNull();
    if (!open)
        FormOhranaAlarms = new TFormOhranaAlarms(owner);
    TFormOhranaAlarms* form = FormOhranaAlarms;
    BringToFront(form);
    if (!open)
        form->LoadGridColumns();
    return form;
}

QWidget* ShowObjectAlarms(QWidget* owner, const std::shared_ptr<TGraphPoint>& object) {
    if (!object || !PointIsValid(object.get()))
        return nullptr;
    // Only security loops and smoke sensors have an alarm window here; other kinds return null.
    switch (PointDeviceKind(*object)) {
    case KindSecurityLoop: {
        CloseOld(FormOhranaAlarms);
        auto* form = new TFormOhranaAlarms(owner);
        FormOhranaAlarms = form;
        form->PointFilter = object->Id;
        BringToFront(form);
        form->LoadGridColumns();
        return form;
    }
    case KindSmokeSensor: {
        CloseOld(FormLogOhrAlarms);
        auto* form = new TFormLogOhrAlarms(owner);
        FormLogOhrAlarms = form;
        form->ShowPointAlarms(object);
        BringToFront(form);
        form->LoadGridColumns();
        return form;
    }
    default:
        return nullptr;
    }
}

TFOhrAlarm* ShowTrippedLoops(QWidget* owner, TDateTime programStartTime) {
    if (TFOhrAlarm* old = FOhrAlarm.data()) {
        old->close(); // saves its placement
        // Deleted at once, before the new window takes its place in FOhrAlarm.
        delete old;
    }
    auto* form = new TFOhrAlarm(owner, programStartTime);
    FOhrAlarm = form;
    BringToFront(form);
    return form;
}
