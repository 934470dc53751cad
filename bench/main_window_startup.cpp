// Start-up of the main window to a shown, painted window with a map of 10,000 objects, and its shut-down.
#include "core/record/point_list.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Objects = 10000;

// A program folder holding "Lift.ini" and a one-page map of lift blocks in a grid.
std::string MakeProgramFolder() {
    // A fixed folder name; it is not removed, so later runs rewrite the same files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kavlo_bench_startup";
    std::filesystem::create_directories(folder);
    std::string map = "[Setup]\r\n\r\n";
    // The objects form a grid of 100 columns by 100 rows, 40 units apart; for n = 250, Left = 10 +
    // 50 × 40 = 2010 and Top = 10 + 2 × 40 = 90, and Adr cycles over 1..250.
    for (int n = 0; n < Objects; ++n)
        map += "[OBJECT" + std::to_string(n) + "]\r\nName=Лифт " + std::to_string(n) +
               "\r\nType=0\r\nLeft=" + std::to_string(10 + (n % 100) * 40) +
               "\r\nTop=" + std::to_string(10 + (n / 100) * 40) +
               "\r\nLuch=0\r\nAdr=" + std::to_string(n % 250 + 1) + "\r\nCaptionShown=1\r\n\r\n";
    // The map text is built in UTF-8 and converted to CP1251 before it is written.
    std::ofstream(folder / "map.lmp", std::ios::binary) << Utf8ToCp1251(map);
    std::ofstream(folder / "Lift.ini", std::ios::binary)
        << "[Map]\r\nFileName=map.lmp\r\n[Setup]\r\nLogInOut=0\r\n";
    return folder.string() + "/";
}

void StartupToShownWindow(benchmark::State& state) {
    SetProgramFolder(MakeProgramFolder());
    for (auto _ : state) {
        auto window = std::make_unique<TLiftMain>();
        // A no-op message handler, so that no dialog can block an iteration.
        window->ShowMessage = [](const QString&, const QString&) {};
        window->FormCreate();
        window->resize(1280, 1024);
        window->show();
        // repaint paints at once rather than scheduling a paint, so the painting falls inside the
        // timed region.
        window->Canvas()->repaint();
        benchmark::DoNotOptimize(window->Canvas()->PaintedObjects());
        // The object check and the window's destruction run with timing paused, so only start-up
        // to the painted window is measured.
        state.PauseTiming();
        if (PointList.Count() != Objects)
            state.SkipWithError("map not loaded");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartupToShownWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Resets the numeric locale to "C" after QApplication is built, so decimal points are read and
    // written as '.'.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
