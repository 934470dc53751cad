// devsim: a line controller with lift blocks behind it on a pseudo-terminal, set up from a scenario file.
// Prints the pseudo-terminal's path and, when the scenario names a link, points that link at it so that a
// port setting can name a path that stays the same between runs. Runs until interrupted.
//
//   devsim scenario.ini
#include "tests/support/device_simulator.h"
#include "tests/support/device_simulator_scenario.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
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
        DeviceSimulator simulator(scenario.Controller);
        std::printf("devsim: line controller on %s with %zu devices\n", simulator.SlavePath().c_str(),
                    scenario.Controller.Devices.size());
        if (!scenario.Link.empty()) {
            if (!MakeLink(scenario.Link, simulator.SlavePath(), error)) {
                std::fprintf(stderr, "devsim: %s\n", error.c_str());
                return 1;
            }
            std::printf("devsim: link %s\n", scenario.Link.c_str());
        }
        std::fflush(stdout);
        int signal = 0;
        sigwait(&signals, &signal);
        simulator.Stop();
        if (!scenario.Link.empty()) {
            std::error_code ec;
            std::filesystem::remove(scenario.Link, ec);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
