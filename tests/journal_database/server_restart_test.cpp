// The writer across a server restart: a server of the test's own is stopped while alarms stream in and
// started again; every alarm arrives once, in order, and the state says "connecting" while it is down.
#include "platform/process.h"
#include "tests/journal_database/alarm_db_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A PostgreSQL server started through scripts/test_database.sh, stopped and started again on its port.
class PrivateServer {
public:
    // Runs the script's start function, which prints the server directory and then the connection
    // string. Ok needs the script to succeed and both lines to be non-empty; the port is kept for
    // restarts.
    PrivateServer() {
        std::string output;
        Ok =
            Shell("start_test_database >/dev/null && echo \"$KAVLO_PG_DIR\" && echo \"$KAVLO_TEST_DATABASE\"",
                  output);
        std::istringstream lines(output);
        std::getline(lines, Dir);
        std::getline(lines, ConnInfo);
        Ok = Ok && !Dir.empty() && !ConnInfo.empty();
        Port = std::to_string(SettingsOfConnInfo(ConnInfo).Port);
    }
    // Removes the server only if a directory was read.
    ~PrivateServer() {
        if (!Dir.empty()) {
            std::string output;
            Shell("KAVLO_PG_DIR='" + Dir + "' stop_test_database", output);
        }
    }
    bool Stop() {
        std::string output;
        // A fast shutdown that waits until the server is down.
        return Shell("as_pg_user \"$(pg_bin)/pg_ctl\" -D '" + Dir + "/data' -m fast -w stop >/dev/null",
                     output);
    }
    bool Start() {
        std::string output;
        // Starts again on the same loopback port and socket directory, waiting up to 60 s, with
        // fsync off.
        return Shell("as_pg_user \"$(pg_bin)/pg_ctl\" -D '" + Dir + "/data' -l '" + Dir +
                         "/server.log' -w -t 60 -o \"-h 127.0.0.1 -p " + Port + " -k " + Dir +
                         " -F -c fsync=off\" start >/dev/null",
                     output);
    }

    bool Ok = false;
    std::string Dir, ConnInfo, Port;

private:
    static bool Shell(const std::string& command, std::string& output) {
        std::int32_t code = -1;
        // Each command runs in a fresh bash that first sources the script where
        // start_test_database and the helpers are defined. Success also needs exit code 0.
        const std::string script = "source '" + SourcePath("scripts/test_database.sh") + "' && " + command;
        return ReadProgramOutput("bash", {"-c", script}, output, 120000, &code) && code == 0;
    }
};

// Value n, a name cycling over seven lifts, a start n seconds into a fixed day and the text
// "Авария n".
ALARM_SAVE Numbered(int n) {
    ALARM_SAVE record;
    record.Name = "Лифт " + std::to_string(n % 7);
    record.Class = AlarmClassLift;
    record.Value = n;
    record.Start = EncodeDateTime(2024, 1, 1) + n / 86400.0;
    record.Text = "Авария " + std::to_string(n);
    return record;
}

} // namespace

TEST_F(AlarmDbTest, ServerStoppedMidStreamAndRestartedGetsEveryAlarmOnceInOrder) {
    // Skipped only when no test database is set up and none is required.
    if (TestDatabaseConnInfo().empty() && !TestDatabaseRequired())
        GTEST_SKIP() << "no test database (run scripts/test)";
    PrivateServer server;
    ASSERT_TRUE(server.Ok) << "private server";
    ScratchDatabase db(server.ConnInfo, true);
    ASSERT_TRUE(db.Ok);

    DBALARMS queue;
    auto writer = MakeWriter(queue, db.Settings);
    writer->Start();
    // 300 alarms in thirds: before the stop, while it happens, and after it.
    constexpr int Total = 300;
    int pushed = 0;
    for (; pushed < Total / 3; ++pushed)
        queue.PushRecord(Numbered(pushed));
    // At least 20 are sent before the stop, so the outage falls in the middle of the stream.
    ASSERT_TRUE(WaitUntil([&] { return writer->AlarmsSent >= 20; }));

    // More alarms stream in while the server goes down.
    std::thread pusher([&] {
        for (int n = Total / 3; n < 2 * Total / 3; ++n) {
            queue.PushRecord(Numbered(n));
            // 200 µs between pushes spreads the second third across the stop.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ASSERT_TRUE(server.Stop());
    pusher.join();
    pushed = 2 * Total / 3;
    for (; pushed < Total; ++pushed)
        queue.PushRecord(Numbered(pushed));
    ASSERT_TRUE(WaitUntil([&] { return writer->State() == DbStateConnecting; }));
    // Some alarms must still be waiting while the server is down.
    EXPECT_GT(queue.Count(), 0u);

    ASSERT_TRUE(server.Start());
    // AlarmsSent equal to Total together with the row count below shows each alarm was stored
    // once.
    ASSERT_TRUE(WaitUntil([&] { return queue.Count() == 0 && writer->AlarmsSent == Total; }));
    // At least one reconnection after the restart.
    EXPECT_GE(writer->Connections, 2u);
    writer.reset();

    // The checking connection was cut by the restart, so it is opened again before querying.
    db.Reconnect();
    const auto rows = Query(db.Connection(), "select value from alarms order by id");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Total));
    // Value n in row n shows the order was kept.
    for (int n = 0; n < Total; ++n)
        EXPECT_EQ(rows[n][0], std::to_string(n)) << "row " << n;
    EXPECT_NE(LogText().find("DATABASE ERROR"), std::string::npos);
}
