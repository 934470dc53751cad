// Loading and saving a map page of 10,000 device objects; peak memory of the process as a counter.
#include "core/map/map_page.h"
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "platform/program_path.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int ObjectCount = 10000;
// The same owner handle is given to every object FillMap creates and to every LoadMap call.
constexpr HWND Owner = 1;

// A program folder of its own, removed at exit.
class BenchFolder {
public:
    // mkdtemp fills in the XXXXXX in place; the folder becomes the program folder for the map
    // code.
    BenchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kavlo-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        Path = tmpl + "/";
        SetProgramFolder(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// Made on first use and removed at program exit.
BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

// One page, a few graphs and texts, no plug-ins.
class BenchHost : public TMapPageHost {
public:
    void SelectObjectImages(TGraphPoint&) override {}
    // Graphs and texts that the loader creates are collected here, and GraphList and MapTextList
    // hand them back when a map is saved.
    void CreateGraph(const TGraphFields& graph) override { Graphs.push_back(graph); }
    void CreateMapText(const TTextFields& text) override { Texts.push_back(text); }
    std::int32_t MapPageCount() const override { return 1; }
    // Every page reports the same background picture name.
    std::string PagePicture(std::int32_t) const override { return "Фон.bmp"; }
    void SetPagePicture(std::int32_t, std::string_view) override {}
    void SetPageFileName(std::int32_t, std::string_view) override {}
    std::string ProgramFileName() const override { return "Prog\\main.bas"; }
    void SetProgramFileName(std::string_view) override {}
    void LoadControlProgram() override {}
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override { return {}; }
    std::vector<TGraphFields> GraphList() const override { return Graphs; }
    std::vector<TTextFields> MapTextList() const override { return Texts; }
    void ForEachPluginObject(const std::function<void(TPluginObject&)>&) override {}
    // Calls the record's own UpdateHint with an empty argument.
    void UpdateHint(TGraphPoint& record) override { record.UpdateHint({}); }

    std::vector<TGraphFields> Graphs;
    std::vector<TTextFields> Texts;
};

// Lift blocks with their derived objects, and devices of the other line kinds, on page 0.
void FillMap(BenchHost& host) {
    PointList.Clear();
    // The ten kinds are cycled by i % 10, so each kind gets 1000 of the 10,000 objects.
    static constexpr std::uint8_t kinds[] = {0, 3, 1, 2, 6, 7, 8, 9, 10, 12};
    for (int i = 0; i < ObjectCount; ++i) {
        const std::uint8_t kind = kinds[i % std::size(kinds)];
        // The two spread values come from (i × 37) % 1900 and (i × 11) % 1000; for i = 100 they
        // are 1800 and 100. Ten consecutive objects share a name, e.g. i = 0..9 all get "Лифт 0".
        auto record = std::make_shared<TGraphPoint>(Owner, (i * 37) % 1900, 0,
                                                    "Лифт " + std::to_string(i / 10), (i * 11) % 1000);
        record->SetType(kind);
        record->Luch = static_cast<std::uint8_t>(i % 8);
        // Luch cycles over 0..7 and Adr over 0..249.
        record->Adr = static_cast<std::uint8_t>(i % 250);
        PointList.Add(record);
    }
    // Twenty graphs and twenty texts go into the host's lists, so they are saved alongside the
    // objects.
    for (int i = 0; i < 20; ++i) {
        TGraphFields graph;
        graph.Name = "Дуплекс " + std::to_string(i);
        host.Graphs.push_back(graph);
        TTextFields text;
        text.Text = "Подъезд " + std::to_string(i);
        host.Texts.push_back(text);
    }
}

void PeakMemory(benchmark::State& state) {
    // ru_maxrss is the peak resident size of the whole process, in kilobytes on Linux, so it
    // includes the memory of earlier benchmarks.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

// "Big.lmp": the page saved once.
const std::string& BigMap() {
    // The map is built once, with a host of its own; PointList is emptied after the save so the
    // first load starts from an empty list.
    static const std::string path = [] {
        BenchHost host;
        FillMap(host);
        const std::string file = Folder().Path + "Big.lmp";
        // Without the file no load can be measured, so the run aborts.
        if (!SaveMap(host, file, 0))
            std::abort();
        PointList.Clear();
        return file;
    }();
    return path;
}

void BM_LoadMap(benchmark::State& state) {
    const std::string& file = BigMap();
    for (auto _ : state) {
        // Clearing the list and building a fresh host happen untimed, so only LoadMap is measured
        // and graphs and texts do not pile up across iterations.
        state.PauseTiming();
        PointList.Clear();
        BenchHost host;
        state.ResumeTiming();
        if (!LoadMap(host, file, 0, Owner))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(PointList.Count());
    }
    // This is the count after the last load, which may include objects the loader derives.
    state.counters["objects"] = static_cast<double>(PointList.Count());
    PeakMemory(state);
    // Emptied so that later benchmarks start with no objects.
    PointList.Clear();
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

void BM_SaveMap(benchmark::State& state) {
    BenchHost host;
    FillMap(host);
    // Every iteration overwrites the same file; its size is read after the last save, and
    // std::filesystem::file_size throws if the file does not exist.
    const std::string file = Folder().Path + "Saved.lmp";
    for (auto _ : state)
        if (!SaveMap(host, file, 0))
            state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    PeakMemory(state);
    PointList.Clear();
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond);

} // namespace
