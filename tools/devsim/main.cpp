// devsim: a line controller with lift blocks behind it, set up from a scenario file, reached as the
// scenario's Transport says: on a pseudo-terminal (pty), behind a serial-to-UDP converter (udp), through
// the gateway (gateway: one UDP port per line and its text commands over TCP), or as the network line head
// on a pseudo-terminal (head). Prints where it listens; for a pseudo-terminal, when the scenario names a
// link, points that link at it so that a port setting can name a path that stays the same between runs.
// Runs until interrupted.
//
//   devsim scenario.ini
#include "tests/support/device_simulator.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/device_simulator_scenario.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Replaces an old link of that name; never a file that is not a link.
bool MakeLink(const std::string& link, const std::string& target, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(link, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_symlink(status)) {
            error = link + " exists and is not a link";
            return false;
        }
        std::filesystem::remove(link, ec);
    }
    std::filesystem::create_symlink(target, link, ec);
    if (ec) {
        error = link + ": " + ec.message();
        return false;
    }
    return true;
}

// The gateway serves lines 0 .. the highest line of the devices; the line head the line of the first device.
NetSimOptions NetOptions(const SimScenario& scenario) {
    NetSimOptions options;
    options.Link = scenario.Transport;
    options.Port = static_cast<std::uint16_t>(scenario.Port);
    options.TextPort = static_cast<std::uint16_t>(scenario.TextPort);
    int lines = 1;
    for (const auto& [where, device] : scenario.Controller.Devices)
        lines = std::max(lines, where.first + 1);
    options.GatewayLines = lines;
    if (!scenario.Controller.Devices.empty())
        options.HeadLine = scenario.Controller.Devices.begin()->first.first;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s scenario.ini\n", argv[0]);
        return 2;
    }
    SimScenario scenario;
    std::string error;
    if (!LoadSimScenario(argv[1], scenario, error)) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Blocked before the simulator's thread starts, so only sigwait below takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        std::unique_ptr<DeviceSimulator> serial;
        std::unique_ptr<NetDeviceSimulator> network;
        std::string slavePath;
        const std::size_t devices = scenario.Controller.Devices.size();
        if (scenario.Transport == SimLink::Pty) {
            serial = std::make_unique<DeviceSimulator>(scenario.Controller);
            slavePath = serial->SlavePath();
            std::printf("devsim: line controller on %s with %zu devices\n", slavePath.c_str(), devices);
        } else {
            network = std::make_unique<NetDeviceSimulator>(NetOptions(scenario), scenario.Controller);
            slavePath = network->SlavePath();
            switch (scenario.Transport) {
            case SimLink::Converter:
                std::printf(
                    "devsim: line controller behind a converter on 127.0.0.1 UDP port %u with %zu devices\n",
                    network->UdpPort(), devices);
                break;
            case SimLink::Gateway:
                std::printf("devsim: gateway text commands on 127.0.0.1 TCP port %u, %zu devices\n",
                            network->TextPort(), devices);
                for (int line = 0; network->UdpPort(line) != 0; ++line)
                    std::printf("devsim: gateway line %d on UDP port %u\n", line, network->UdpPort(line));
                break;
            default:
                std::printf("devsim: network line head on %s with %zu devices\n", slavePath.c_str(), devices);
                break;
            }
        }
        if (!scenario.Link.empty() && !slavePath.empty()) {
            if (!MakeLink(scenario.Link, slavePath, error)) {
                std::fprintf(stderr, "devsim: %s\n", error.c_str());
                return 1;
            }
            std::printf("devsim: link %s\n", scenario.Link.c_str());
        }
        std::fflush(stdout);
        int signal = 0;
        sigwait(&signals, &signal);
        if (serial)
            serial->Stop();
        if (network)
            network->Stop();
        if (!scenario.Link.empty() && !slavePath.empty()) {
            std::error_code ec;
            std::filesystem::remove(scenario.Link, ec);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
