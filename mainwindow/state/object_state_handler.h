#pragma once
// The object state handler: turns a device's state change into journal records, alarm intervals with
// their database copies, SMS notices, announcements, calls, video and redraws. GUI thread only; the
// polling threads keep writing the record meanwhile.
#include "journal/journal_record.h"
#include "mainwindow/state/event_announcer.h"
#include "mainwindow/state/object_state_host.h"

#include <cstdint>
#include <memory>

class ALARMS;
class DBALARMS;
class JOURNAL;
class TGraphPoint;

// The registers the handler writes; by default the program's own.
struct ObjectStateRegisters {
    JOURNAL& Journal;
    JOURNAL& TemperatureJournal;
    ALARMS& LiftAlarms;
    ALARMS& SecurityAlarms;
    DBALARMS& DatabaseQueue;

    static ObjectStateRegisters Program();
};

// Screen-saver event classes.
namespace WakeClass {
inline constexpr int Call = 0x01;
inline constexpr int LiftFault = 0x02;
inline constexpr int LoopTrip = 0x04;
inline constexpr int SmokeTrip = 0x08;
inline constexpr int LinkLost = 0x20;
inline constexpr int TemperatureJump = 0x40;
} // namespace WakeClass

class ObjectStateHandler {
public:
    ObjectStateHandler(IObjectStateHost& host, EventAnnouncer& announcer,
                       ObjectStateRegisters registers = ObjectStateRegisters::Program());

    // TLiftMain::HandleObjectStateChange for a valid record.
    void HandleObjectStateChange(const std::shared_ptr<TGraphPoint>& object);

private:
    // Steps before the state comparison; false ends the handler.
    bool HandleUnlatchedKinds(const std::shared_ptr<TGraphPoint>& object);
    void LogTemperature(const std::shared_ptr<TGraphPoint>& object);
    // Safety-device, УКСЛ and signal recordings of a lift controller.
    void RecordLiftController(const std::shared_ptr<TGraphPoint>& object);
    void NotifyUbView(const TGraphPoint& object, std::uint32_t value);
    // Copies NewState into HandledState once; the bits to handle, 0 when none.
    std::uint32_t TakeChanges(TGraphPoint& object, std::uint32_t& handled);
    // The link bit; answers the changes left.
    std::uint32_t HandleLink(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                             std::uint32_t handled);

    void HandleLiftBlock(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                         std::uint32_t handled);
    void HandleLiftFault(const std::shared_ptr<TGraphPoint>& object, bool faulty);
    void HandleLiftCall(const std::shared_ptr<TGraphPoint>& object, bool machineRoom);
    void HandleLiftStopped(const std::shared_ptr<TGraphPoint>& object);
    void HandleSecurityLoop(const std::shared_ptr<TGraphPoint>& object, std::uint32_t handled);
    void HandleLighting(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed);
    void HandleCallPoint(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed);
    void HandleSmokeSensor(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                           std::uint32_t handled);
    void HandleOtherKinds(const std::shared_ptr<TGraphPoint>& object, std::uint32_t changed,
                          std::uint32_t handled);

    // Appends the current record with the kind; nothing when the switch is off.
    void Journal(const std::shared_ptr<TGraphPoint>& object, int kind, bool wanted = true);
    // Queues the call: call queue, record and the announcement of the code.
    void QueueCall(const std::shared_ptr<TGraphPoint>& object, int journalKind, int announceCode);

    IObjectStateHost& Host_;
    EventAnnouncer& Announcer_;
    ObjectStateRegisters Registers_;
    JOURNALREC Record_; // the record being built
};
