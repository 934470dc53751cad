/*
 * Turns one object's state change into journal records, alarm intervals pushed to the database
 * queue, announcements, SMS notices, calls, screen-saver wakes and video. Value-logged kinds are
 * journalled first. Then TakeChanges swaps NewState into HandledState once and yields the changed
 * bits, HandleLink consumes the link bit, and the lift or other-kind handlers take the rest.
 * Record_ is shared by all steps and refilled from the object between stages.
 */
#include "mainwindow/state/object_state_handler.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "journal/database/db_alarms.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "mainwindow/state/daytime.h"
#include "remote/sms/sms_notices.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

// HandledState takes byte 0, byte 1 and bits 0-6 of byte 2 from NewState; the rest stays.
constexpr std::uint32_t CopiedBits = 0x007FFFFF;
// Call bits that, once set in HandledState, stay set there and are not reported again by
// TakeChanges while they remain set.
constexpr std::uint32_t LatchedCalls = StateBit::CarCall | StateBit::MachineRoomCall;
// Changes that never make an event.
constexpr std::uint32_t IgnoredChanges =
    StateBit::DoorOpen | StateBit::AutoMachineRoomCall | StateBit::FirstStatusTaken | StateBit::Passenger;

// Journal value of a smoke sensor event: 6 when tripped, 262 when back to normal.
constexpr int SmokeValue = 6;
// Added to a journal value to mark a return to normal: security loop 3 journals 3 when tripped and
// 259 when restored.
constexpr std::int32_t BackToNormal = 256;

} // namespace

ObjectStateRegisters ObjectStateRegisters::Program() {
    return {MainJournal, ::TemperatureJournal, LiftAlarmList, SecurityAlarmList, AlarmDbQueue};
}

ObjectStateHandler::ObjectStateHandler(IObjectStateHost& host, EventAnnouncer& announcer,
                                       ObjectStateRegisters registers)
    : Host_(host), Announcer_(announcer), Registers_(registers) {}

// Writes whatever Record_ holds at that moment, so callers set Value and text first.
void ObjectStateHandler::Journal(const std::shared_ptr<TGraphPoint>& object, int kind, bool wanted) {
    if (wanted)
        Registers_.Journal.Add(Record_, kind, object);
}

// Value-logged kinds return before the state comparison, temperature logging runs on every call,
// and only what TakeChanges reports reaches the link and kind handlers.
void ObjectStateHandler::HandleObjectStateChange(const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object))
        return;
    TGraphPoint& p = *object;
    Record_.InitFromPoint(object);
    if (!HandleUnlatchedKinds(object))
        return;
    if (p.Type == KindTemperatureSensor)
        LogTemperature(object);
    if (p.Type == KindProgramPicture) {
        p.NewState.fetch_and(~StateBit::PictureChanged);
        return;
    }
    // Controller recordings run for lift blocks with a nonzero LiftAnswerHistory that are not
    // input-table objects, independent of the state comparison.
    if (p.Type == KindLiftBlock && p.LiftAnswerHistory != 0 && !(p.Attrib & AttribBit::InputTable))
        RecordLiftController(object);

    std::uint32_t handled = 0;
    std::uint32_t changed = TakeChanges(p, handled);
    if (changed == 0)
        return;
    changed = HandleLink(object, changed, handled);
    // LocalTalk only redraws a lift block and is never journalled; the handler stops when it was
    // the only change.
    if (changed & StateBit::LocalTalk) {
        changed &= ~StateBit::LocalTalk;
        if (p.Type == KindLiftBlock)
            Host_.DrawObject(p);
        if (changed == 0)
            return;
    }

    // Refilled because HandleLink may have left its Value in Record_.
    Record_.InitFromPoint(object);
    if (p.Type == KindLiftBlock)
        HandleLiftBlock(object, changed, handled);
    else
        HandleOtherKinds(object, changed, handled);
}

// Switches and analog parameters are journalled from their current values rather than from state
// bits, so the handler ends for them; only other kinds return true.
bool ObjectStateHandler::HandleUnlatchedKinds(const std::shared_ptr<TGraphPoint>& object) {
    TGraphPoint& p = *object;
    TKindArea& k = p.KindArea;
    if (p.Type == KindControlledSwitch) {
        const std::uint8_t state = k.State;
        Record_.SetText(state ? p.GetTextAlarm() : p.GetTextNorma());
        Record_.Value = state;
        Journal(object, JK_TUMBLER);
        return false;
    }
    if (p.Type != KindAnalogParameter)
        return true;
    // A switched-off parameter, or LogAParam off, ends the handler without a record.
    if ((p.Attrib & AttribBit::SwitchedOff) || !LogAParam)
        return false;
    // LoggedValue and Change hold float bits here: with logged 20.0 and change 0.5, a reading of
    // 20.4 is skipped and 20.6 is journalled and becomes the logged value.
    if (k.RawIsFloat) {
        const float value = k.RawFloat;
        const float logged = std::bit_cast<float>(k.LoggedValue.load());
        if (std::fabs(value - logged) >= std::bit_cast<float>(k.Change.load())) {
            Record_.Value = std::bit_cast<std::int32_t>(value);
            Journal(object, JK_PARAMETER);
            k.LoggedValue = std::bit_cast<std::uint32_t>(value);
        }
        return false;
    }
    // Read as signed 32-bit and widened, so the difference of two extreme readings cannot
    // overflow; a change of 0 turns integer logging off.
    const std::int64_t change = static_cast<std::int32_t>(k.Change.load());
    if (change == 0)
        return false;
    const std::int32_t raw = k.RawInt;
    const std::int64_t logged = static_cast<std::int32_t>(k.LoggedValue.load());
    if (std::llabs(raw - logged) >= change) {
        const float factor = k.K;
        // Journalled as raw divided by K, e.g. raw 250 with K 10 gives 25.0, and K 0 gives 0;
        // LoggedValue keeps the raw reading.
        const float value = factor == 0.0f ? 0.0f : static_cast<float>(raw) / factor;
        Record_.Value = std::bit_cast<std::int32_t>(value);
        Journal(object, JK_PARAMETER);
        k.LoggedValue = static_cast<std::uint32_t>(raw);
    }
    return false;
}

// Uses its own record, leaving Record_ alone; skipped while logging is off, when the reading
// equals the last logged one or is -56 or below, or while the startup mute counter runs.
void ObjectStateHandler::LogTemperature(const std::shared_ptr<TGraphPoint>& object) {
    TGraphPoint& p = *object;
    const std::int32_t t = p.Temperature;
    if (!TemperatureLog || t == p.KindArea.LoggedTemperature || t <= -56 || StartupMuteCounter.load() != 0)
        return;
    JOURNALREC record;
    record.InitFromPoint(object);
    record.Value = t;
    record.SubKind = p.KindArea.TempNum;
    Registers_.TemperatureJournal.AddTemperature(record);
    // Updated only when a record is written, so a muted reading is logged later if it still
    // differs.
    p.KindArea.LoggedTemperature = t;
}

std::uint32_t ObjectStateHandler::TakeChanges(TGraphPoint& p, std::uint32_t& handled) {
    // One reading of NewState gives both the changes and the copy; a change the poll makes later waits for
    // the next message. HandledState is swapped whole so that a bit cleared meanwhile stays cleared.
    const std::uint32_t now = p.NewState.load();
    std::uint32_t before = p.HandledState.load();
    std::uint32_t after = 0;
    do {
        // Copied bits come from NewState and the rest stay; latched calls are ORed back, so a set
        // call bit survives NewState dropping it.
        after = (now & CopiedBits) | (before & ~CopiedBits) | (before & LatchedCalls);
    } while (!p.HandledState.compare_exchange_weak(before, after));
    handled = after;

    // Compares the replaced HandledState with NewState; a flip of only DoorOpen or Passenger gives
    // 0.
    std::uint32_t changed = (before ^ now) & ~IgnoredChanges;
    if (!LogLiftMove)
        changed &= ~StateBit::Moving;
    changed &= ~(before & LatchedCalls);
    return changed;
}

// Line and network devices journal the link here, Value 0 on loss and 1 on return; smoke sensors
// keep the bit for HandleSmokeSensor; other kinds drop it.
std::uint32_t ObjectStateHandler::HandleLink(const std::shared_ptr<TGraphPoint>& object,
                                             std::uint32_t changed, std::uint32_t handled) {
    if (!(changed & StateBit::NoAnswer))
        return changed;
    TGraphPoint& p = *object;
    if (p.IsLineDevice() || p.IsNetworkDevice()) {
        if (handled & StateBit::NoAnswer) {
            Record_.Value = 0;
            Host_.WakeFromScreenSaver(WakeClass::LinkLost);
            Journal(object, JK_NO_ANSWER, LogNoAnswer);
            if (SoundNoAnswer)
                Announcer_.AnnounceEvent(p, AnnounceCode::NoAnswer);
            // A lift block that lost its link is queued for the automatic threshold scan.
            if (p.Type == KindLiftBlock)
                Host_.QueueAutoThreshold(object);
        } else {
            Record_.Value = 1;
            Journal(object, JK_NO_ANSWER, LogNoAnswer);
        }
        return changed & ~StateBit::NoAnswer;
    }
    return p.Type == KindSmokeSensor ? changed : changed & ~StateBit::NoAnswer;
}

void ObjectStateHandler::QueueCall(const std::shared_ptr<TGraphPoint>& object, int journalKind,
                                   int announceCode) {
    Host_.AddToCallQueue(object);
    Journal(object, journalKind, LogCall);
    if (SoundCall)
        Announcer_.AnnounceEvent(*object, announceCode);
}

// Dispatches by type; temperature events fire only when the bit changed and is now set, so
// clearing makes no record.
void ObjectStateHandler::HandleOtherKinds(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                                          std::uint32_t handled) {
    TGraphPoint& p = *object;
    TKindArea& k = p.KindArea;
    switch (p.Type) {
    case KindTemperatureSensor:
        Record_.Value = p.Temperature;
        if ((changed & StateBit::AboveThreshold) && (handled & StateBit::AboveThreshold)) {
            Journal(object, JK_TEMP_THRESHOLD, LogTemp);
            if (SoundTemp)
                Announcer_.AnnounceEvent(p, AnnounceCode::TemperatureThreshold);
        }
        if ((changed & StateBit::TemperatureJump) && (handled & StateBit::TemperatureJump)) {
            Host_.WakeFromScreenSaver(WakeClass::TemperatureJump);
            Journal(object, JK_TEMP_GRADIENT, LogTemp);
            if (SoundTemp)
                Announcer_.AnnounceEvent(p, AnnounceCode::TemperatureJump);
        }
        break;
    case KindSecurityLoop:
        if (changed & StateBit::Tripped)
            HandleSecurityLoop(object, handled);
        break;
    case KindChannelSwitch:
        if (changed & (StateBit::LightOn | StateBit::Starter))
            Record_.SetLocation("Канал " + std::to_string(k.UprNum + 1));
        HandleLighting(object, changed);
        break;
    case KindLightingControl:
        HandleLighting(object, changed);
        break;
    case KindVoiceBlock:
        if (changed & StateBit::CarCall) {
            const std::uint8_t podval = k.Podval;
            // Podval 0 journals an electrical-room call, any other value a basement call; the
            // journal kind doubles as announce code except for podval 2.
            const int journalKind = podval == 0 ? JK_CALL_ELECTRICAL_ROOM : JK_CALL_BASEMENT;
            QueueCall(object, journalKind, podval == 2 ? AnnounceCode::OtherCall : journalKind);
        }
        break;
    case KindIndicator: {
        const std::uint8_t on = k.InputState;
        Record_.SetText(on ? p.GetTextAlarm() : p.GetTextNorma());
        // Packs the input state above the parameter number: on with ParNum 5 gives 261.
        Record_.Value = on * 256 + k.ParNum;
        Journal(object, JK_INDICATOR);
        if (on && (p.Attrib & AttribBit::AlarmParameter))
            Announcer_.AnnounceEvent(p, AnnounceCode::Indicator);
        break;
    }
    case KindManualCallPoint:
        HandleCallPoint(object, changed);
        break;
    case KindSmokeSensor:
        HandleSmokeSensor(object, changed, handled);
        break;
    case KindEmergencyBlock:
        if (changed & StateBit::CarCall)
            QueueCall(object, JK_CALL, AnnounceCode::OtherCall);
        break;
    default:
        break;
    }
}

// A trip opens a security alarm interval with end 0 and the alarm text, and a restore closes it
// with Now(); the triggered-loop counter is refreshed either way.
void ObjectStateHandler::HandleSecurityLoop(const std::shared_ptr<TGraphPoint>& object,
                                            std::uint32_t handled) {
    TGraphPoint& p = *object;
    TKindArea& k = p.KindArea;
    const bool tripped = (handled & StateBit::Tripped) != 0;
    const std::uint8_t loop = k.OhranaNum;
    Record_.Value = tripped ? loop : loop + BackToNormal;
    Record_.SetText(tripped ? p.GetTextAlarm() : p.GetTextNorma());
    if (tripped)
        k.TripCount.fetch_add(1);
    Journal(object, JK_SECURITY, LogOhrana);
    if (tripped) {
        Registers_.DatabaseQueue.Push(Registers_.SecurityAlarms.Update(object, 0, loop, Record_.Text));
        if (k.UnblockCount == 0 && SoundOhrana)
            Announcer_.AnnounceEvent(p, AnnounceCode::Security);
        Host_.WakeFromScreenSaver(WakeClass::LoopTrip);
        SmsNotifyIntrusion(p);
    } else {
        Registers_.DatabaseQueue.Push(Registers_.SecurityAlarms.Update(object, Now(), loop, ""));
    }
    Host_.UpdateTriggeredLoopCounter();
    if (tripped)
        Host_.StartObjectVideo(p);
}

void ObjectStateHandler::HandleLighting(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed) {
    TKindArea& k = object->KindArea;
    if (changed & StateBit::LightOn) {
        Record_.Value = k.LightState ? 1 : 0;
        Journal(object, JK_LIGHT);
    }
    if (changed & StateBit::Starter) {
        Record_.Value = k.MP ? 1 : 0;
        Journal(object, JK_STARTER);
    }
}

// DerivedInput nonzero means the lever is pulled and journals Value 0; otherwise the record
// carries 256.
void ObjectStateHandler::HandleCallPoint(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed) {
    TGraphPoint& p = *object;
    if (changed & StateBit::CarCall)
        QueueCall(object, JK_CALL, AnnounceCode::OtherCall);
    if (changed & StateBit::Tripped) {
        const bool pulled = p.DerivedInput != 0;
        Record_.Value = pulled ? 0 : BackToNormal;
        Record_.SetText(pulled ? "Сдернут рычаг" : "Рычаг в норме");
        Journal(object, JK_SECURITY, LogOhrana);
        if (pulled && SoundOhrana)
            Announcer_.AnnounceEvent(p, AnnounceCode::Security);
        SmsNotifyIntrusion(p);
    }
}

void ObjectStateHandler::HandleSmokeSensor(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                                           std::uint32_t handled) {
    TGraphPoint& p = *object;
    TKindArea& k = p.KindArea;
    // A lost link journals the not-found text and stops; a returned link falls through and
    // journals the current trip state.
    if ((changed & StateBit::NoAnswer) && (handled & StateBit::NoAnswer)) {
        Host_.WakeFromScreenSaver(WakeClass::LinkLost);
        Record_.Value = SmokeValue;
        Record_.SetText("Датчик не найден");
        Journal(object, JK_SECURITY, LogOhrana);
        return;
    }
    const bool tripped = p.DerivedInput != 0;
    Record_.Value = tripped ? SmokeValue : SmokeValue + BackToNormal;
    // The loop number with the high bit set: OhranaNum 2 gives 0x82.
    Record_.SubKind = static_cast<std::uint8_t>(k.OhranaNum | 0x80);
    Record_.SetText(tripped ? p.GetTextAlarm() : p.GetTextNorma());
    if (tripped) {
        if (SoundSmoke)
            Announcer_.AnnounceEvent(p, AnnounceCode::Smoke);
        SmsNotifyIntrusion(p);
        Host_.WakeFromScreenSaver(WakeClass::SmokeTrip);
        k.TripCount.fetch_add(1);
        Host_.StartObjectVideo(p);
    }
    Journal(object, JK_SECURITY, LogOhrana);
}
