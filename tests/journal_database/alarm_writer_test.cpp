// The alarm writer against the test server: alarms and names reach the tables through the stored
// functions, values travel intact, refused calls are dropped and logged, and stopping never hangs.
#include "core/ini/fast_ini_file.h"
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "tests/journal_database/alarm_db_fixture.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Builds one queued alarm record. End 0 means the alarm has not ended yet, and the text defaults
// to "Авария". The first test's expected rows show the lift class stored as 8 and the security
// class as 1.
ALARM_SAVE Alarm(const std::string& name, std::int32_t value, TDateTime start, TDateTime end = 0,
                 const std::string& text = "Авария", std::uint8_t cls = AlarmClassLift) {
    ALARM_SAVE record;
    record.Name = name;
    record.Class = cls;
    record.Value = value;
    record.Start = start;
    record.End = end;
    record.Text = text;
    return record;
}

// A fixed start lets dates in the rows and in the logged statements be compared as text. TDateTime
// counts days, so Start + 1.0 / 24 is one hour later (15:03:05) and Start + 1.0 / 1440 one minute
// later (14:04:05).
const TDateTime Start = EncodeDateTime(2020, 3, 3, 14, 3, 5);

// Overlapping hits are counted too, since each search starts one character past the last hit:
// Count("aaa", "aa") is 2.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Lists every stored alarm with its name from the names table, in the order of insertion by id. A
// missing end time shows as "<null>", so an open alarm can be told apart from one with an empty
// text.
const char* const AlarmRows =
    "select n.name, a.class, a.value, to_char(a.start_time, 'YYYY-MM-DD HH24:MI:SS'), "
    "coalesce(to_char(a.end_time, 'YYYY-MM-DD HH24:MI:SS'), '<null>'), a.text "
    "from alarms a join names n on n.id = a.name_id order by a.id";

} // namespace

TEST_F(AlarmDbTest, OpenedAndEndedAlarmsReachTheTables) {
    OPEN_SCRATCH_DATABASE(db, true);
    DBALARMS queue;
    auto writer = MakeWriter(queue, db.Settings, true);
    queue.PushRecord(Alarm("Лифт 1", 5, Start));
    queue.PushRecord(Alarm("Лифт 2", -3, Start + 1.0 / 24, 0, "Нет связи", AlarmClassSecurity));
    // Repeats the first alarm's name, value and start, now with an end time and empty text. The
    // expected rows show it closes that alarm's row rather than adding a third one.
    queue.PushRecord(Alarm("Лифт 1", 5, Start, Start + 1.0 / 1440, ""));
    writer->Start();
    // The ending record counts in AlarmsSent as well, so the wait is for 3 although only two rows
    // result.
    ASSERT_TRUE(WaitUntil([&] { return writer->AlarmsSent == 3; }));
    EXPECT_EQ(queue.Count(), 0u);

    const auto rows = Query(db.Connection(), AlarmRows);
    const std::vector<std::vector<std::string>> expected = {
        {"Лифт 1", "8", "5", "2020-03-03 14:03:05", "2020-03-03 14:04:05", ""},
        {"Лифт 2", "1", "-3", "2020-03-03 15:03:05", "<null>", "Нет связи"},
    };
    EXPECT_EQ(rows, expected);
    const std::string log = LogText();
    // The stored function add_alarm is called with literal values, with null as the end of an
    // alarm that has not ended.
    EXPECT_NE(
        log.find("Добавление: select * from add_alarm('Лифт 1',8,5,'2020-03-03 14:03:05',null,'Авария');"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("'2020-03-03 14:03:05','2020-03-03 14:04:05','');"), std::string::npos) << log;
    // All three records went over a single connection.
    EXPECT_EQ(writer->Connections, 1u);
}

// Quotes, semicolons, a line break and a would-be statement arrive as they were; the log shows the
// apostrophes doubled.
TEST_F(AlarmDbTest, NamesAndTextsWithQuotesAndSemicolonsArriveIntact) {
    OPEN_SCRATCH_DATABASE(db, true);
    DBALARMS queue;
    auto writer = MakeWriter(queue, db.Settings, true);
    // The name and text hold apostrophes, double quotes, semicolons, a line break, a comment
    // marker, "$1" and a backslash, which would change a statement built without quoting.
    const std::string name = "Лифт 'Б'; drop table alarms; --";
    const std::string text = "Ошибка \"двери\"');\nselect 1; $1 \\";
    // A name sent on its own, before any alarm; it gets the first id in names.
    writer->AddName("Дом 'на' углу;");
    queue.PushRecord(Alarm(name, 7, Start, 0, text));
    writer->Start();
    ASSERT_TRUE(WaitUntil([&] { return writer->AlarmsSent == 1; }));

    const auto rows =
        Query(db.Connection(), "select n.name, a.text from alarms a join names n on n.id = a.name_id");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], name);
    EXPECT_EQ(rows[0][1], text);
    const auto names = Query(db.Connection(), "select name from names order by id");
    // Two names: the one added directly and the alarm's.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0][0], "Дом 'на' углу;");
    // In the logged call every apostrophe is doubled, as SqlQuote does.
    EXPECT_NE(LogText().find("add_name('Дом ''на'' углу;');"), std::string::npos) << LogText();
}

TEST_F(AlarmDbTest, EmptyNameRecordsSendNothing) {
    OPEN_SCRATCH_DATABASE(db, true);
    DBALARMS queue;
    auto writer = MakeWriter(queue, db.Settings, true);
    // A record with an empty name leaves the queue without a statement: only the second record is
    // counted, logged and stored.
    queue.PushRecord(Alarm("", 1, Start));
    queue.PushRecord(Alarm("Лифт", 2, Start));
    writer->Start();
    ASSERT_TRUE(WaitUntil([&] { return writer->AlarmsSent == 1 && queue.Count() == 0; }));
    EXPECT_EQ(Query(db.Connection(), "select count(*) from alarms")[0][0], "1");
    EXPECT_EQ(Count(LogText(), "Добавление: "), 1u);
}

// Without the stored functions every call is refused: the record is logged with its statement and
// dropped, and the writer goes on with the next one.
TEST_F(AlarmDbTest, RefusedCallsAreLoggedAndDropped) {
    // false: the scratch database has no stored functions, so each add_alarm call is refused.
    OPEN_SCRATCH_DATABASE(db, false);
    DBALARMS queue;
    auto writer = MakeWriter(queue, db.Settings);
    queue.PushRecord(Alarm("Лифт 1", 1, Start));
    queue.PushRecord(Alarm("Лифт 2", 2, Start));
    writer->Start();
    ASSERT_TRUE(WaitUntil([&] { return queue.Count() == 0; }));
    // Waits for both error lines as well, not only for the queue to empty.
    ASSERT_TRUE(WaitUntil([&] { return Count(LogText(), "SQL:") == 2; })) << LogText();
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "DATABASE ERROR: Ошибка добавления в БД "), 2u) << log;
    EXPECT_NE(log.find("SQL:select * from add_alarm('Лифт 2',8,2,"), std::string::npos) << log;
    // Refused records still count in AlarmsSent. A refusal does not reconnect: Connections stays 1
    // and the state does not return to connecting.
    EXPECT_EQ(writer->AlarmsSent, 2u);
    EXPECT_EQ(writer->Connections, 1u);
    EXPECT_NE(writer->State(), DbStateConnecting);
}

// Fixture for the global writer started by StartAlarmsDbThread. Tests fill the global point list
// and both alarm registers; TearDown empties them and restores the global DbSettings.
class AlarmDbStartTest : public AlarmDbTest {
protected:
    void TearDown() override {
        AlarmDbTest::TearDown();
        LiftAlarmList.Clear();
        SecurityAlarmList.Clear();
        PointList.Clear();
        DbSettings = SavedSettings;
    }
    // Only the name and the kind passed to SetType matter to these tests; the point goes into the
    // global PointList.
    std::shared_ptr<TGraphPoint> AddPoint(const std::string& name, std::uint8_t kind) {
        auto point = std::make_shared<TGraphPoint>(0, 10, 0, name, 20);
        point->SetType(kind);
        PointList.Add(point);
        return point;
    }
    // Copied when the fixture is built, before a test points DbSettings at its scratch database.
    DBSETTINGS SavedSettings = DbSettings;
};

// Sending what was gathered: the lift names first, each once, then the alarms of both registers in order.
TEST_F(AlarmDbStartTest, SendOldQueuesRegistersAndLiftNamesFirst) {
    OPEN_SCRATCH_DATABASE(db, true);
    // StartAlarmsDbThread takes no settings, so the global ones are pointed at the scratch
    // database first.
    DbSettings = db.Settings;
    // DbLog=1 turns on the database log. MainSettingsFile points at this file only while the
    // thread starts, and is reset to null right after because ini lives in this scope.
    Dir.Write("Lift.ini", "[Database]\r\nDbLog=1\r\n");
    TFastIniFile ini(Dir.File("Lift.ini"));
    MainSettingsFile = &ini;
    auto lift1 = AddPoint("Лифт 1", KindLiftBlock);
    auto lift2 = AddPoint("Лифт 2", KindLiftBlock);
    AddPoint("Лифт 3", KindLiftBlock);
    AddPoint("Лифт 3", KindLiftBlock); // the same name: one add_name
    AddPoint("Лифт 4", KindLiftBlock);
    // A point of a kind other than KindLiftBlock: its name is not among the four lift names sent
    // first.
    auto loop = AddPoint("Шлейф", 2);
    LiftAlarmList.Add(lift1, Start, 0, 1, "Авария 1");
    LiftAlarmList.Add(lift2, Start + 0.1, 0, 2, "Авария 2");
    LiftAlarmList.Add(lift1, Start + 0.2, Start + 0.3, 3, "Авария 3");
    SecurityAlarmList.Add(loop, Start + 0.4, 0, 0, "Шлейф 1");
    SecurityAlarmList.Add(loop, Start + 0.5, 0, 1, "Шлейф 2");

    // true: what the registers already hold is sent.
    StartAlarmsDbThread(true);
    MainSettingsFile = nullptr;
    ASSERT_TRUE(AlarmDbThread);
    // Five alarms: three from the lift register and two from the security register.
    ASSERT_TRUE(WaitUntil([&] { return AlarmDbThread->AlarmsSent == 5; }));
    EXPECT_EQ(AlarmDbThread->NamesSent, 4u);
    StopAlarmsDbThread();

    const std::string log = LogText();
    EXPECT_EQ(Count(log, "Добавление имени: "), 4u) << log;
    // The last name line comes before the first alarm line, so all names go out ahead of the
    // alarms.
    EXPECT_LT(log.rfind("Добавление имени: "), log.find("Добавление: ")) << log;
    EXPECT_NE(log.find("Запуск потока работы с БД: 127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("Завершение потока работы с БД: 127.0.0.1:"), std::string::npos) << log;
    const auto rows = Query(db.Connection(), "select a.value, a.text from alarms a order by a.id");
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Авария 1"}, {"2", "Авария 2"}, {"3", "Авария 3"}, {"0", "Шлейф 1"}, {"1", "Шлейф 2"}};
    EXPECT_EQ(rows, expected);
    // Five names: the four lift names sent first, and "Шлейф", which reaches names with its alarm.
    EXPECT_EQ(Query(db.Connection(), "select count(*) from names")[0][0], "5");
}

TEST_F(AlarmDbStartTest, StartWithoutSendOldSendsNoNames) {
    OPEN_SCRATCH_DATABASE(db, true);
    DbSettings = db.Settings;
    AddPoint("Лифт 1", KindLiftBlock);
    // false: neither the registers nor the lift names are sent. The only name stored comes with
    // the alarm pushed onto the global queue.
    StartAlarmsDbThread(false);
    // Waits until connecting is over before pushing.
    ASSERT_TRUE(WaitUntil([&] { return AlarmDbThread->State() != DbStateConnecting; }));
    AlarmDbQueue.PushRecord(Alarm("Лифт 9", 1, Start));
    ASSERT_TRUE(WaitUntil([&] { return AlarmDbThread->AlarmsSent == 1; }));
    EXPECT_EQ(AlarmDbThread->NamesSent, 0u);
    EXPECT_EQ(Query(db.Connection(), "select name from names")[0][0], "Лифт 9");
}

// A wrong database: one log line per attempt with name, host and port and the server's reason; the
// password never appears; the state stays "connecting" and the alarms stay queued.
TEST_F(AlarmDbTest, FailedConnectionsAreLoggedWithoutThePasswordAndKeepTheQueue) {
    OPEN_SCRATCH_DATABASE(db, true);
    DBSETTINGS settings = db.Settings;
    // An unknown database and a recognisable password, so the log can be checked for the password.
    settings.DatabaseName = "нет_такой";
    settings.UserPassword = "Пароль-7f3a";
    DBALARMS queue;
    auto writer = MakeWriter(queue, settings);
    queue.PushRecord(Alarm("Лифт", 1, Start));
    writer->Start();
    // Two error lines mean at least two attempts: the writer keeps retrying while the alarm stays
    // queued.
    ASSERT_TRUE(WaitUntil([&] { return Count(LogText(), "DATABASE ERROR") >= 2; }));
    EXPECT_EQ(writer->State(), DbStateConnecting);
    writer.reset();
    const std::string log = LogText();
    EXPECT_NE(log.find("Ошибка открытия базы данных нет_такой (" + settings.Host + ":" +
                       std::to_string(settings.Port) + ")"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Пароль-7f3a"), std::string::npos) << log;
    EXPECT_EQ(queue.Count(), 1u);
}

// A server that takes the connection and never answers: stopping still returns at once.
TEST_F(AlarmDbTest, StopWhileTheServerNeverAnswers) {
    // A plain listening socket on loopback with port 0, so the kernel picks a free port.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    DBSETTINGS settings;
    settings.Host = "127.0.0.1";
    // The port the kernel bound, read back by getsockname.
    settings.Port = ntohs(address.sin_port);
    // An hour-long connection timeout, so only the stop request can end the attempt quickly.
    settings.ConnectionTimeout = 3600;
    settings.SslMode = "disable";
    DBALARMS queue;
    queue.PushRecord(Alarm("Лифт", 1, Start));
    auto writer = MakeWriter(queue, settings);
    writer->Start();
    // The connection is accepted by the kernel and then left unanswered.
    ASSERT_TRUE(WaitUntil([&] {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        // Gives true once the writer's connection has been accepted; until then WaitUntil calls it
        // again.
        const int accepted = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK);
        if (accepted < 0)
            return false;
        ::close(accepted);
        return true;
    }));
    EXPECT_EQ(writer->State(), DbStateConnecting);
    // Terminate and WaitFor must return although the connection attempt still has an hour left;
    // the alarm stays queued.
    writer->Terminate();
    writer->WaitFor();
    EXPECT_TRUE(writer->Finished());
    EXPECT_EQ(queue.Count(), 1u);
    ::close(listener);
}

// A statement that does not answer in time ends as a lost connection; a stop ends it at once; the
// connection opens again afterwards.
TEST_F(AlarmDbTest, SlowStatementsTimeOutOrStop) {
    OPEN_SCRATCH_DATABASE(db, true);
    TPSQLDatabase database;
    ASSERT_TRUE(database.Open(db.Settings, db.Name)) << database.Error();
    // A 50 ms command timeout against a 30 s sleep: the statement is cut off, reported as Lost and
    // the connection closed.
    database.CommandTimeout = std::chrono::milliseconds(50);
    EXPECT_EQ(database.Exec("select pg_sleep(30)"), TPgExecResult::Lost);
    EXPECT_EQ(database.Error(), "timeout expired");
    EXPECT_FALSE(database.Connected());

    ASSERT_TRUE(database.Open(db.Settings, db.Name)) << database.Error();
    database.CommandTimeout = std::chrono::minutes(5);
    std::atomic<bool> stop{false};
    // StopRequested is checked while a statement runs; the other thread sets the flag.
    database.StopRequested = [&] { return stop.load(); };
    // The stopper waits until the server lists the 31 s sleep as active, so the stop lands in the
    // middle of the statement.
    std::thread stopper([&] {
        WaitUntil([&] {
            return !Query(db.Connection(), "select 1 from pg_stat_activity where query like "
                                           "'select pg_sleep(31)%' and state = 'active'")
                        .empty();
        });
        stop = true;
    });
    // A stop ends the statement as Stopped and also closes the connection.
    EXPECT_EQ(database.Exec("select pg_sleep(31)"), TPgExecResult::Stopped);
    stopper.join();
    EXPECT_FALSE(database.Connected());

    stop = false;
    ASSERT_TRUE(database.Open(db.Settings, db.Name));
    std::vector<TPgRow> rows;
    // Parameters are passed apart from the statement: the apostrophe comes back undoubled, and
    // std::nullopt arrives as SQL null, so the null test reads back "t".
    EXPECT_EQ(database.Exec("select $1::text, $2::integer is null", {"a'b", std::nullopt}, &rows),
              TPgExecResult::Ok);
    EXPECT_EQ(rows, (std::vector<TPgRow>{{"a'b", "t"}}));
    // A statement the server refuses gives Rejected and keeps the connection, unlike Lost and
    // Stopped.
    EXPECT_EQ(database.Exec("select * from no_such_table"), TPgExecResult::Rejected);
    EXPECT_TRUE(database.Connected());
}
