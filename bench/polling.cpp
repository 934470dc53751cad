// Polling a lift block against the device simulator on a pseudo-terminal: polls per second and processor
// time per poll, beside the limit that the wire time of a real serial line sets (19200 baud, ten bits a
// byte). Each iteration is one poll of the block as the polling cycle makes it.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/transport/serial_port_path.h"
#include "platform/program_path.h"
#include "tests/support/device_simulator_polling.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

constexpr int ComNumber = 20;
constexpr std::uint8_t Address = 0x11;
constexpr double BaudRate = 19200.0;
constexpr double BitsPerByte = 10.0;
// Bytes on the wire per poll, both directions: the fast read is 'F' and the address out, 'F' and seven
// bytes back; the slow read is three 'X' requests of four bytes, each answered with four.
constexpr int FastPollBytes = 2 + 8;
constexpr int SlowPollBytes = 3 * (4 + 4);

double WireLimitPollsPerSecond(int bytes) {
    return BaudRate / (bytes * BitsPerByte);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PollOneBlock(benchmark::State& state, bool fast, int wireBytes) {
    const bool savedFast = Fast;
    const std::int32_t savedPause = OprosPause;
    Fast = fast;
    OprosPause = 0;
    SimulatedLinePort port;
    port.Sim.Change([](SimLineController& c) {
        SimDevice& d = c.Device(0, Address);
        d.Commands[255] = {0x21, 0};
        d.Commands[1] = {0x82, 0};
        d.Block = {0x82, 0, 20, 0, 0, 0, 0xE0};
    });
    SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
    ComThread thread(true, false, 0, "", 0);
    if (!port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs)) {
        state.SkipWithError("the simulator's port did not open");
        return;
    }
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    point->Type = 0;
    point->Adr = Address;
    point->Attem = 1;
    point->Attrib = AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib;
    const std::size_t index = *PointList.Add(point);
    thread.Current = point;
    thread.CurrentId = point->Id;
    thread.Source = point;
    thread.WalkIndex = static_cast<std::int32_t>(index);
    PollDevice(thread); // selects the line and identifies the block

    const std::int32_t answeredBefore = thread.AnswerCount;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state)
        PollDevice(thread);
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const auto polls = static_cast<double>(state.iterations());

    state.counters["polls_per_s"] = benchmark::Counter(polls, benchmark::Counter::kIsRate);
    state.counters["process_cpu_us_per_poll"] = cpu * 1e6 / polls;
    state.counters["wire_limit_polls_per_s"] = WireLimitPollsPerSecond(wireBytes);
    state.counters["wire_ms_per_poll"] = 1000.0 / WireLimitPollsPerSecond(wireBytes);
    state.counters["answered"] = static_cast<double>(thread.AnswerCount - answeredBefore) / polls;
    state.SetLabel(std::to_string(wireBytes) + " bytes a poll at 19200 baud");

    thread.Current.reset();
    thread.Source.reset();
    PointList.Clear();
    ClearSerialDevicePaths();
    Fast = savedFast;
    OprosPause = savedPause;
}

void BM_PollLiftBlockFastRead(benchmark::State& state) {
    PollOneBlock(state, true, FastPollBytes);
}
BENCHMARK(BM_PollLiftBlockFastRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PollLiftBlockSlowRead(benchmark::State& state) {
    PollOneBlock(state, false, SlowPollBytes);
}
BENCHMARK(BM_PollLiftBlockSlowRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
