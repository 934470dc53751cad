#pragma once
// The alarm database writer: a thread that connects, sends the queued lift names and then every
// queued alarm copy as one call of a stored function, in order, and connects again when the link
// is lost. Started and stopped by the GUI thread.
#include "journal/database/db_alarms.h"
#include "journal/database/db_routines.h"
#include "platform/thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

// Writer states.
inline constexpr std::int32_t DbStateConnecting = 0;
inline constexpr std::int32_t DbStateConnected = 1;
inline constexpr std::int32_t DbStateSending = 2;

// The settings dialog's text of a writer state.
const char* DbStateText(std::int32_t state);

class AlarmsDataBaseThread : public TThread {
public:
    // Made suspended; settings are copied. log: every statement goes to the general log.
    AlarmsDataBaseThread(DBALARMS& queue, const DBSETTINGS& settings, bool log);
    ~AlarmsDataBaseThread() override;

    // Queues a lift name for add_name; a name already queued is not added again. Before Resume only.
    void AddName(const std::string& name);

    std::int32_t State() const { return State_.load(); }
    // The connection settings it was made with.
    const DBSETTINGS& Settings() const { return Module_.Settings; }

    // Pause between connection attempts.
    std::chrono::milliseconds RetryPause{5000};
    // Idle wait between looks at the queue: IdleSteps sleeps of IdleStep.
    std::chrono::milliseconds IdleStep{1};
    int IdleSteps = 10;

    // Counters for tests and benchmarks.
    std::atomic<std::uint64_t> AlarmsSent{0};
    std::atomic<std::uint64_t> NamesSent{0};
    std::atomic<std::uint64_t> Connections{0};

protected:
    void Execute() override;

private:
    // Connects, retrying after RetryPause; false when told to stop first.
    bool Connect();
    // Sends every queued name, then every queued alarm; false when the connection was lost or a stop
    // came mid-statement.
    bool SendNames();
    bool SendAlarms();
    // Runs one call; true when the entry is done with (written, or refused by the server).
    enum class SendResult { Done, Lost, Stopped };
    SendResult Send(const std::string& sql, const std::vector<TPgParam>& params, const std::string& errorText,
                    const std::string& logStatement);

    DBALARMS& Queue_;
    TDataModule1 Module_;
    const bool Log_;
    std::set<std::string> Names_;
    std::atomic<std::int32_t> State_{DbStateConnecting};
};

// The running writer of the program, null while none runs.
extern std::unique_ptr<AlarmsDataBaseThread> AlarmDbThread;

// Stops a running writer, makes a new one on AlarmDbQueue with DbSettings and [Database] DbLog; with
// sendOld queues every entry of LiftAlarmList, then of SecurityAlarmList, and the name of every lift
// block of PointList; starts it and says so in the general log. GUI thread only.
void StartAlarmsDbThread(bool sendOld);
// Stops and frees the running writer; nothing without one. Returns within a second whatever the server
// does. GUI thread only.
void StopAlarmsDbThread();
// The running writer's state, or -1 without one.
std::int32_t AlarmDbThreadState();
