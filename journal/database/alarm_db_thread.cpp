/*
 * Runs the alarm database writer and the calls that start and stop the program's one writer.
 * Execute connects and sends the queued lift names. It then wakes every IdleSteps × IdleStep to
 * send the queue's alarm copies oldest first, and a lost link sends it back to connecting. An
 * entry leaves the queue or the name set only after the server has answered it, so nothing is lost
 * across reconnects. State_ and the counters are atomics that other threads read while the writer
 * runs.
 */
#include "journal/database/alarm_db_thread.h"

#include "core/files/serial_log.h"
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "journal/alarms.h"
#include "journal/database/db_settings.h"

// The queue is defined before the writer so that, at program end, the writer goes first.
DBALARMS AlarmDbQueue;
std::unique_ptr<AlarmsDataBaseThread> AlarmDbThread;

namespace {

void Log(const std::string& text) {
    if (SerialLog)
        SerialLog->Write(text);
}

// These statements pass every value as a parameter; the quoted literal text built beside them only
// goes to the logs.
const char* const AddNameSql = "select * from add_name($1::text)";
const char* const AddAlarmSql = "select * from add_alarm($1::text, $2::integer, $3::integer, $4::timestamp, "
                                "$5::timestamp, $6::text)";

} // namespace

// Any other state, such as the -1 of AlarmDbThreadState without a writer, gives an empty text.
const char* DbStateText(std::int32_t state) {
    switch (state) {
    case DbStateConnecting:
        return "Не удаётся подключиться к БД...";
    case DbStateConnected:
        return "Успешно подключён к БД...";
    case DbStateSending:
        return "Успешно подключён к БД...Посылка данных...";
    default:
        return "";
    }
}

AlarmsDataBaseThread::AlarmsDataBaseThread(DBALARMS& queue, const DBSETTINGS& settings, bool log)
    : TThread(true), Queue_(queue), Module_(settings), Log_(log) {
    // Lets the connection's socket waits end as soon as Terminate is called, so a stop never waits
    // out a connect or command timeout.
    Module_.Database1.StopRequested = [this] { return Terminated(); };
}

AlarmsDataBaseThread::~AlarmsDataBaseThread() {
    StopThread();
}

void AlarmsDataBaseThread::AddName(const std::string& name) {
    Names_.insert(name);
}

bool AlarmsDataBaseThread::Connect() {
    for (;;) {
        if (Terminated())
            return false;
        if (DbOpen(Module_, DbOwnerLogOnly)) {
            ++Connections;
            return true;
        }
        if (SleepOrTerminated(RetryPause))
            return false;
    }
}

// A refusal counts as done, so one entry the server rejects cannot hold up the queue for ever;
// only a lost link makes the caller reconnect and retry.
AlarmsDataBaseThread::SendResult AlarmsDataBaseThread::Send(const std::string& sql,
                                                            const std::vector<TPgParam>& params,
                                                            const std::string& errorText,
                                                            const std::string& logStatement) {
    switch (DbExecSql(Module_, sql, params, errorText, DbOwnerLogOnly, logStatement)) {
    case TPgExecResult::Ok:
    case TPgExecResult::Rejected: // the server has seen it: it would refuse it again
        return SendResult::Done;
    case TPgExecResult::Stopped:
        return SendResult::Stopped;
    case TPgExecResult::Lost:
        break;
    }
    return SendResult::Lost;
}

bool AlarmsDataBaseThread::SendNames() {
    while (!Names_.empty()) {
        // Copied, because the name is erased only after it is sent; on a lost link it stays and is
        // sent again after reconnecting.
        const std::string name = *Names_.begin();
        if (!name.empty()) {
            State_ = DbStateSending;
            const std::string statement = "select * from add_name('" + SqlQuote(name) + "');";
            if (Log_)
                Log("Добавление имени: " + statement);
            const SendResult sent = Send(AddNameSql, {name}, "Ошибка добавления названия в БД", statement);
            if (sent != SendResult::Done)
                return false;
            ++NamesSent;
        }
        Names_.erase(Names_.begin());
    }
    return true;
}

bool AlarmsDataBaseThread::SendAlarms() {
    ALARM_SAVE record;
    std::uint64_t number = 0;
    // Front and RemoveFront by number rather than Pop: the entry stays queued while it is sent,
    // and if the pushing side dropped it for room meanwhile, the newer front is not removed in its
    // place.
    while (!Terminated() && Queue_.Front(record, number)) {
        if (record.Name.empty()) {
            Queue_.RemoveFront(number);
            continue;
        }
        State_ = DbStateSending;
        const std::string start = SqlDateTimeParam(record.Start);
        // An alarm still open, with an End of zero, is sent as SQL null.
        const TPgParam end = record.End != 0 ? TPgParam(SqlDateTimeParam(record.End)) : std::nullopt;
        const std::string statement = "select * from add_alarm('" + SqlQuote(record.Name) + "'," +
                                      IntToAnsiString(record.Class) + "," + IntToAnsiString(record.Value) +
                                      ",'" + start + "'," + (end ? "'" + *end + "'" : std::string("null")) +
                                      ",'" + SqlQuote(record.Text) + "');";
        if (Log_)
            Log("Добавление: " + statement);
        const SendResult sent = Send(AddAlarmSql,
                                     {record.Name, IntToAnsiString(record.Class),
                                      IntToAnsiString(record.Value), start, end, record.Text},
                                     "Ошибка добавления в БД", statement);
        if (sent != SendResult::Done)
            return false;
        Queue_.RemoveFront(number);
        ++AlarmsSent;
    }
    return true;
}

void AlarmsDataBaseThread::Execute() {
    while (!Terminated()) {
        State_ = DbStateConnecting;
        if (!Connect())
            break;
        State_ = DbStateConnected;
        // A failed name send goes back to Connect, and the names still in the set are retried
        // there before any alarm.
        if (!SendNames())
            continue;
        for (;;) {
            State_ = DbStateConnected;
            // With the defaults this is ten sleeps of 1 ms between looks at the queue, each step
            // checking for a stop.
            for (int step = 0; step < IdleSteps; ++step)
                if (SleepOrTerminated(IdleStep))
                    break;
            if (Terminated() || !SendAlarms())
                break;
        }
    }
    DbClose(Module_, DbOwnerLogOnly);
}

void StartAlarmsDbThread(bool sendOld) {
    StopAlarmsDbThread();
    auto writer = std::make_unique<AlarmsDataBaseThread>(AlarmDbQueue, DbSettings, DatabaseLogEnabled());
    if (sendOld) {
        for (ALARMS* list : {&LiftAlarmList, &SecurityAlarmList})
            for (int i = 0; i < list->Count(); ++i)
                AlarmDbQueue.Push(list->Get(i));
        // Names are added before Start because the thread reads Names_ without a lock.
        for (const auto& point : PointList.Snapshot())
            if (point && point->IsType(KindLiftBlock))
                writer->AddName(point->GetName());
    }
    writer->Start();
    AlarmDbThread = std::move(writer);
    Log("Запуск потока работы с БД: " + DbSettings.Host + ":" + std::to_string(DbSettings.Port));
}

void StopAlarmsDbThread() {
    if (!AlarmDbThread)
        return;
    const DBSETTINGS& settings = AlarmDbThread->Settings();
    Log("Завершение потока работы с БД: " + settings.Host + ":" + std::to_string(settings.Port));
    AlarmDbThread->Terminate();
    AlarmDbThread->WaitFor();
    AlarmDbThread.reset();
}

std::int32_t AlarmDbThreadState() {
    return AlarmDbThread ? AlarmDbThread->State() : -1;
}
