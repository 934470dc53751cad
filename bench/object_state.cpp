// 1,000 lift blocks changing state at once: each reports a fault and a car call, and the state handler
// journals both, opens the alarm, queues its database copy and the announcement.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "journal/alarms.h"
#include "journal/database/db_alarms.h"
#include "journal/journal.h"
#include "mainwindow/state/object_state_handler.h"
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class BenchFolder {
public:
    // Each run gets a fresh program folder with Wave/LiftBreak0.wav and Wave/Call0.wav, each
    // holding the four bytes RIFF; the destructor removes it all at the end of the benchmark
    // function.
    BenchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kavlo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        Path = tmpl + "/";
        SetProgramFolder(Path);
        std::filesystem::create_directory(Path + "Wave");
        for (const char* name : {"Wave/LiftBreak0.wav", "Wave/Call0.wav"})
            std::ofstream(Path + name) << "RIFF";
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// Every hook does nothing; PostMainCommand reports true and each other bool hook reports false.
class NullHost : public IObjectStateHost, public IAnnouncementHost {
public:
    void AddToCallQueue(const std::shared_ptr<TGraphPoint>&) override {}
    void ResetCallReminder() override {}
    void QueueAutoThreshold(const std::shared_ptr<TGraphPoint>&) override {}
    void UpdateTriggeredLoopCounter() override {}
    void WakeFromScreenSaver(int) override {}
    bool StartObjectVideo(const TGraphPoint&) override { return false; }
    void DrawObject(TGraphPoint&) override {}
    bool MeasureUbCheckOnce(const TGraphPoint&) override { return false; }
    bool PostMainCommand(WPARAM, LPARAM) override { return true; }
    bool AnswerWindowOpen() override { return false; }
    bool VoiceWindowVisible() override { return false; }
    void WebClientsPlayCallSound() override {}
};

void BM_ThousandLiftBlocksChangeState(benchmark::State& state) {
    BenchFolder folder;
    StartupMuteCounter = 0;
    // Only the lift journal is opened; the temperatures journal is passed to the handler unopened.
    JOURNAL journal, temperatures;
    journal.Open("Lift.jur");
    ALARMS lifts, security;
    DBALARMS database;
    RecordingAnnouncementQueue queue;
    NullHost host;
    // The same NullHost serves as the announcement host here and as the state host below.
    EventAnnouncer announcer(queue, host);
    ObjectStateHandler handler(host, announcer, {journal, temperatures, lifts, security, database});

    std::vector<std::shared_ptr<TGraphPoint>> blocks;
    for (int i = 0; i < 1000; ++i) {
        auto block = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт " + std::to_string(i), 0);
        block->SetType(KindLiftBlock);
        // Each block is shown and polled, has sound set to 1 and a fault-bits value of 4.
        block->Attrib = AttribBit::Shown | AttribBit::LiftControllerPolled;
        block->Sound = 1;
        block->KindArea.FaultBits = 4;
        blocks.push_back(std::move(block));
    }
    for (auto _ : state) {
        // Untimed reset: HandledState 0 and NewState Fault | CarCall give the handler the same
        // change in every iteration, and clearing the database copy and the queue keeps them from
        // growing across iterations.
        state.PauseTiming();
        for (const auto& block : blocks) {
            block->HandledState = 0;
            block->NewState = StateBit::Fault | StateBit::CarCall;
        }
        database.Clear();
        queue.Clear();
        state.ResumeTiming();
        for (const auto& block : blocks)
            handler.HandleObjectStateChange(block);
    }
    // 1000 blocks per iteration divided by the elapsed time.
    state.counters["blocks/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
    std::filesystem::remove(folder.Path + "Lift.jur");
}
// A fixed 20 iterations, that is 20,000 state changes in one run.
BENCHMARK(BM_ThousandLiftBlocksChangeState)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
