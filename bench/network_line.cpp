// Requests per second of one line: a status request ('X') to one lift block through each kind of
// transport, against the device simulator. The pseudo-terminal line is the figure to set the others beside.
#include "core/record/graph_point.h"
#include "devices/lines/cmvm_line_transport.h"
#include "devices/lines/remote_com.h"
#include "devices/lines/serial_line_transport.h"
#include "devices/lines/zul73gw_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator.h"
#include "tests/support/device_simulator_net.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Port numbers for the lines; Open is passed the number less one.
constexpr int PtyCom = 21;
constexpr int HeadCom = 22;

void AddLift(SimLineController& c) {
    c.Device(0, 17).Commands[1] = {0x12, 0x34};
}

// Requests to address 17 until the benchmark stops; a failure ends it with an error.
void RunRequests(benchmark::State& state, LIFTBLOCK& block) {
    // Address and command match what AddLift sets up in the simulator.
    block.Address = 17;
    block.RequestCommand = 1;
    for (auto _ : state) {
        // On the first failed exchange the block's error text is recorded and the loop ends.
        if (!block.Exchange()) {
            state.SkipWithError(block.ErrorText().c_str());
            break;
        }
        benchmark::DoNotOptimize(block.AnswerLow);
    }
    // kIsRate divides the iteration count by the elapsed time, which gives requests per second.
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SerialPty(benchmark::State& state) {
    DeviceSimulator sim;
    sim.Change(AddLift);
    // Maps port 21 to the slave side of the simulator's pseudo-terminal.
    SetSerialDevicePath(PtyCom, sim.SlavePath());
    LIFTBLOCK block;
    block.Init(0, std::make_unique<SerialLineTransport>(), false);
    if (!block.Open(PtyCom - 1) || !block.SelectRay(0)) {
        state.SkipWithError("pseudo-terminal line did not open");
        return;
    }
    RunRequests(state, block);
}

void Converter(benchmark::State& state) {
    NetDeviceSimulator sim(NetSimOptions{SimLink::Converter});
    sim.Change(AddLift);
    LIFTBLOCK block;
    // The converter line is reached over UDP on localhost, at the port the simulator opened.
    block.Init(1, "127.0.0.1", sim.UdpPort(), false);
    if (!block.Open(0) || !block.SelectRay(0)) {
        state.SkipWithError("converter line did not open");
        return;
    }
    RunRequests(state, block);
}

void Gateway(benchmark::State& state) {
    NetDeviceSimulator sim(NetSimOptions{SimLink::Gateway});
    sim.Change(AddLift);
    LIFTBLOCK block;
    block.Init(2, "127.0.0.1", sim.UdpPort(), false);
    // Unlike the pseudo-terminal and converter lines, the gateway line is opened without a
    // SelectRay call.
    if (!block.Open(0)) {
        state.SkipWithError("gateway line did not open");
        return;
    }
    RunRequests(state, block);
}

void LineHead(benchmark::State& state) {
    NetDeviceSimulator sim(NetSimOptions{SimLink::Head});
    sim.Change(AddLift);
    // The line head is reached through the simulator's serial path, so it is initialised with an
    // empty host and port 0.
    SetSerialDevicePath(HeadCom, sim.SlavePath());
    LIFTBLOCK block;
    block.Init(3, "", 0, false);
    if (!block.Open(HeadCom - 1)) {
        state.SkipWithError("line head did not open");
        return;
    }
    RunRequests(state, block);
}

} // namespace

// Real time is used because a request mostly waits on I/O, which processor time would not count.
BENCHMARK(SerialPty)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Converter)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Gateway)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LineHead)->UseRealTime()->Unit(benchmark::kMicrosecond);
