#include "remote/monitoring/nz_main_window.h"

#include "core/files/serial_log.h"

void NzMainWindowStandIn::SayNotAvailable() {
    // exchange sets the flag and returns its old value, so only the first caller, on any thread,
    // goes on to log.
    if (Said_.exchange(true))
        return;
    if (SerialLog)
        SerialLog->Write("Monitoring link: main window not available");
}

bool NzMainWindowStandIn::PostCommand(WPARAM, LPARAM) {
    SayNotAvailable();
    return false;
}

bool NzMainWindowStandIn::ExecuteControlCommand(const std::shared_ptr<TGraphPoint>&, std::uint8_t) {
    SayNotAvailable();
    return false;
}
