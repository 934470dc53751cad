// Rebuilding the security trips from a large main journal, as the trips window does: a map of a few thousand
// objects and a journal of tens to hundreds of thousands of records.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "journal/journal_record.h"
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int Loops = 1500;       // security loops, eight to a panel name
constexpr int SmokeSensors = 300; // smoke sensors, four to a name
constexpr int Lifts = 2000;       // lift blocks ahead of them in the list
constexpr double Second = 1.0 / 86400;

// A program folder of its own and the map, made once and removed at exit.
class BenchMap {
public:
    BenchMap() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kavlo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        Path = tmpl + "/";
        SetProgramFolder(Path);
        FileName = "default.lmp";
        auto add = [](const std::string& name, std::uint8_t kind, std::uint8_t number) {
            auto point = std::make_shared<TGraphPoint>(0, 10, 0, name, 20);
            point->SetType(kind);
            point->SetKindAreaByte(0, number);
            PointList.Add(point);
        };
        for (int i = 0; i < Lifts; ++i)
            add("Лифт " + std::to_string(i), KindLiftBlock, 0);
        for (int i = 0; i < Loops; ++i)
            add("Пульт " + std::to_string(i / 8), KindSecurityLoop, static_cast<std::uint8_t>(i % 8));
        for (int i = 0; i < SmokeSensors; ++i)
            add("Дом " + std::to_string(i / 4), KindSmokeSensor, static_cast<std::uint8_t>(i % 4));
    }
    // The journal stays open: its file locks are made after this map and are gone by now.
    ~BenchMap() {
        PointList.Clear();
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

BenchMap& Map() {
    static BenchMap map;
    return map;
}

// Half the records are trips and their ends, of loops, smoke sensors and names not on the map, each object
// tripping again only after its end; the rest are lift events.
std::string MakeJournal(int records) {
    const std::string name = "Lift" + std::to_string(records) + ".jur";
    std::ofstream out(Map().Path + name, std::ios::binary);
    std::map<int, bool> tripped;
    TDateTime date = EncodeDateTime(2024, 1, 1);
    for (int i = 0; i < records; ++i) {
        date += 7 * Second;
        JOURNALREC rec;
        rec.Init();
        rec.Date = date;
        const int pick = (i * 7919) % 4000;
        if (i % 2) {
            rec.SetName("Лифт " + std::to_string(pick % Lifts));
            rec.Kind = 2;
            rec.Value = i % 8;
        } else if (pick < Loops) {
            const bool end = tripped[pick];
            tripped[pick] = !end;
            rec.SetName("Пульт " + std::to_string(pick / 8));
            rec.Kind = JK_SECURITY;
            rec.Value = pick % 8 | (end ? 0x100 : 0);
            rec.SetLocation("Подвал");
        } else if (pick < Loops + SmokeSensors) {
            const int sensor = pick - Loops;
            const bool end = tripped[pick];
            tripped[pick] = !end;
            rec.SetName("Дом " + std::to_string(sensor / 4));
            rec.Kind = JK_SECURITY;
            rec.Value = 6 | (end ? 0x100 : 0);
            rec.SubKind = static_cast<std::uint8_t>(0x80 | sensor % 4);
        } else {
            rec.SetName("Снят " + std::to_string(pick));
            rec.Kind = JK_SECURITY;
            rec.Value = pick % 8;
        }
        out << rec.ToBytes();
    }
    return name;
}

void BM_RebuildFromJournal(benchmark::State& state) {
    Map();
    const int records = static_cast<int>(state.range(0));
    MainJournal.Open(MakeJournal(records));
    ALARMS trips;
    int served = 0;
    trips.ServeMessages = [&served] { ++served; };
    for (auto _ : state) {
        trips.RebuildFromJournal();
        benchmark::DoNotOptimize(trips.Count());
    }
    state.counters["trips"] = trips.Count();
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_RebuildFromJournal)->Arg(10000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_RebuildForPoint(benchmark::State& state) {
    Map();
    const int records = static_cast<int>(state.range(0));
    MainJournal.Open(MakeJournal(records));
    const auto loop = PointList.FindFirst([](const TGraphPoint& p) { return p.Type == KindSecurityLoop; });
    ALARMS trips;
    for (auto _ : state) {
        trips.RebuildForPoint(loop);
        benchmark::DoNotOptimize(trips.Count());
    }
    state.counters["trips"] = trips.Count();
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_RebuildForPoint)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
