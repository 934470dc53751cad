// The lift block's part of the object state handler.
#include "core/record/graph_point.h"
#include "core/services/main_window_messages.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "journal/database/db_alarms.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "mainwindow/state/daytime.h"
#include "mainwindow/state/lift_fault_value.h"
#include "mainwindow/state/object_state_handler.h"
#include "remote/sms/sms_notices.h"

namespace {

// The mode journalled for a stop: mode 6 reads as 7 while the motor-overheat stop is on. The record's mode
// itself belongs to the poll and is left alone.
std::uint8_t ShownStopMode(std::uint8_t mode, std::uint32_t attrib) {
    // Either attribute bit counts: mode 6 with OverheatStop set journals 7, while mode 5 stays 5.
    const bool overheat = (attrib & (AttribBit::OverheatStop | AttribBit::StopRequested)) != 0;
    return overheat && mode == 6 ? 7 : mode;
}

} // namespace

// NoMovement and Fault are handled first and end the method when nothing else changed; the
// remaining bits are handled independently, calls before the others.
void ObjectStateHandler::HandleLiftBlock(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                                         std::uint32_t handled) {
    TGraphPoint& p = *object;
    auto isSet = [&](std::uint32_t bit) { return (handled & bit) != 0; };

    if (changed & StateBit::NoMovement) {
        // No movement is only announced, in the daytime and when the bit is set; it is never
        // journalled.
        if (isSet(StateBit::NoMovement) && SoundNoLiftMove && IsDaytime())
            Announcer_.AnnounceEvent(p, AnnounceCode::NoMovement);
        changed &= ~StateBit::NoMovement;
        if (changed == 0)
            return;
    }
    if (changed & StateBit::Fault) {
        HandleLiftFault(object, isSet(StateBit::Fault));
        changed &= ~StateBit::Fault;
        if (changed == 0)
            return;
    }
    if (changed & StateBit::CarCall)
        HandleLiftCall(object, false);
    if (changed & StateBit::MachineRoomCall)
        HandleLiftCall(object, true);
    // Journalled only when set and LogReset is on, Value 0 when bit 0x04 of StatusBits2 is set,
    // else 1.
    if ((changed & StateBit::LiftControllerTrouble) && isSet(StateBit::LiftControllerTrouble) && LogReset) {
        Record_.Value = (p.KindArea.StatusBits2 & 0x04) ? 0 : 1;
        Journal(object, JK_LINK_RESTART);
    }
    if ((changed & StateBit::StopButton) && isSet(StateBit::StopButton)) {
        Journal(object, JK_STOP_BUTTON, LogStopPress);
        if (SoundStopPress)
            Announcer_.AnnounceEvent(p, AnnounceCode::StopButton);
    }
    if ((changed & StateBit::Moving) && LogLiftMove) {
        Record_.Value = isSet(StateBit::Moving) ? 1 : 0;
        Journal(object, JK_LIFT_MOVE);
    }
    if (changed & StateBit::Stopped)
        HandleLiftStopped(object);
    // Mains changes are skipped while NoAnswer is set; Value 0 means lost, 1 restored.
    if ((changed & StateBit::MainsLost) && !isSet(StateBit::NoAnswer)) {
        const bool lost = isSet(StateBit::MainsLost);
        if (lost && SoundBzlErr)
            Announcer_.AnnounceEvent(p, AnnounceCode::PowerLost);
        Record_.Value = lost ? 0 : 1;
        Journal(object, JK_NO_POWER, LogBzlErr);
    }
    if ((changed & StateBit::ExtendedStatus) && isSet(StateBit::ExtendedStatus) && LogReset) {
        Record_.Value = p.KindArea.ExtStatus;
        Journal(object, JK_LIFT_RESET);
    }
}

// A cleared fault closes the lift alarm interval with Now() and journals 0; a set fault journals
// the fault value and location, opens an interval with end 0 and sends an SMS.
void ObjectStateHandler::HandleLiftFault(const std::shared_ptr<TGraphPoint>& object, bool faulty) {
    TGraphPoint& p = *object;
    if (!faulty) {
        Registers_.DatabaseQueue.Push(Registers_.LiftAlarms.Update(object, Now(), 0, ""));
        Record_.Value = 0;
        Journal(object, JK_LIFT_FAULT, LogLiftBreak);
        return;
    }
    const LiftFaultValue fault = LiftFaultValueOf(p);
    Record_.Value = fault.Value;
    if (fault.Location)
        Record_.SetLocation(*fault.Location);
    Journal(object, JK_LIFT_FAULT, LogLiftBreak);
    // With NightMode on, a fault is announced only in the daytime.
    if (SoundLiftBreak && (!NightMode || IsDaytime()))
        Announcer_.AnnounceEvent(p, AnnounceCode::LiftFault);
    Registers_.DatabaseQueue.Push(Registers_.LiftAlarms.Update(object, 0, fault.Value, p.LiftFaultText()));
    Host_.WakeFromScreenSaver(WakeClass::LiftFault);
    // Reset so a later record in the same call, such as the stop button one, does not carry the
    // fault value.
    Record_.Value = 0;
    SmsNotifyLiftFault(p);
}

void ObjectStateHandler::HandleLiftCall(const std::shared_ptr<TGraphPoint>& object, bool machineRoom) {
    TGraphPoint& p = *object;
    // While the safety-device check window measures this object, a car call is taken as one
    // measurement and is not queued.
    if (!machineRoom && Host_.MeasureUbCheckOnce(p))
        return;
    // Objects with a lift state announce a call or machine-room call; others announce OtherCall.
    const bool realLift = p.HasLiftState();
    const int journalKind = machineRoom ? JK_CALL_MACHINE_ROOM : JK_CALL;
    const int code = realLift ? (machineRoom ? AnnounceCode::MachineRoomCall : AnnounceCode::Call)
                              : AnnounceCode::OtherCall;
    QueueCall(object, journalKind, code);
    // The call reminder restarts only when calls are sounded.
    if (SoundCall)
        Host_.ResetCallReminder();
}

void ObjectStateHandler::HandleLiftStopped(const std::shared_ptr<TGraphPoint>& object) {
    TGraphPoint& p = *object;
    const std::uint8_t mode = p.KindArea.LiftMode;
    // Mode 0 is journalled with Value 0 and nothing else.
    if (mode == 0) {
        Record_.Value = 0;
        Journal(object, JK_SAFETY_TRIP, LogBzl);
        return;
    }
    const std::uint32_t attrib = p.Attrib;
    Host_.WakeFromScreenSaver(WakeClass::LiftFault);
    Record_.Value = ShownStopMode(mode, attrib);
    Journal(object, JK_SAFETY_TRIP, LogBzl);
    if (SoundBzl)
        Announcer_.AnnounceEvent(p, AnnounceCode::LiftStopped);
    Record_.Value = 0;
    // AutoOnBZL posts a system check command for every nonzero stop mode.
    if (AutoOnBZL)
        Host_.PostMainCommand(0, MC_SYSTEM_CHECK);
    // Input-table objects post no recording command; mode 3 saves a safety-device recording, modes
    // 1 and 2 a УКСЛ recording, each only with its logging attribute set.
    if (!(attrib & AttribBit::InputTable)) {
        if (mode == 3 && (attrib & AttribBit::UbLogging))
            Host_.PostMainCommand(ObjectParam(p), MC_SAVE_UB_RECORD);
        else if ((mode == 1 || mode == 2) && (attrib & AttribBit::UkslLogging))
            Host_.PostMainCommand(ObjectParam(p), MC_SAVE_UKSL_RECORD);
    }
    SmsNotifyLiftStopped(p);
}
