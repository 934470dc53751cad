// Alarms written per second by the database writer into the test server (KAVLO_TEST_DATABASE),
// through the stored function, one call per alarm.
#include "journal/database/alarm_db_thread.h"
#include "tests/journal_database/alarm_db_fixture.h"
#include "tests/support/test_database.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration queues a batch of alarms and waits until the writer reports all of them sent, so
// the timing covers the database writes and not just the queueing.
void AlarmsWritten(benchmark::State& state) {
    if (TestDatabaseConnInfo().empty()) {
        state.SkipWithError(
            "KAVLO_TEST_DATABASE is not set (source scripts/test_database.sh; start_test_database)");
        return;
    }
    // Without a configured server or scratch database, the benchmark is skipped rather than
    // failed.
    ScratchDatabase db(TestDatabaseConnInfo(), true);
    if (!db.Ok) {
        state.SkipWithError("no scratch database");
        return;
    }
    DBALARMS queue;
    AlarmsDataBaseThread writer(queue, db.Settings, false);
    writer.Start();
    const int batch = static_cast<int>(state.range(0));
    // A running total, because AlarmsSent counts every alarm since the writer started.
    std::uint64_t target = 0;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i, ++n) {
            ALARM_SAVE record;
            // Names cycle through 50 lifts.
            record.Name = "Лифт " + std::to_string(n % 50);
            record.Class = AlarmClassLift;
            record.Value = n;
            // Starts are one second apart (1/86400 of a day). Odd n get an end a minute later,
            // while even n keep End 0.
            record.Start = EncodeDateTime(2024, 1, 1) + n / 86400.0;
            record.End = (n % 2) ? record.Start + 1.0 / 1440 : 0;
            record.Text = "Авария";
            queue.PushRecord(record);
        }
        target += static_cast<std::uint64_t>(batch);
        // A writer that falls five minutes behind ends the run instead of hanging it.
        if (!WaitUntil([&] { return writer.AlarmsSent >= target; }, std::chrono::minutes(5))) {
            state.SkipWithError("writer stalled");
            break;
        }
    }
    // Items are the alarms actually sent, not the ones queued.
    state.SetItemsProcessed(static_cast<std::int64_t>(writer.AlarmsSent.load()));
}

} // namespace

// Batches of 1000, timed in real time because the work happens on the writer thread.
BENCHMARK(AlarmsWritten)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
