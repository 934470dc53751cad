#include "remote/sms/sms_main_window.h"

#include "core/files/serial_log.h"

void SmsMainWindowStandIn::ReportOnce() {
    // Reported_ is set even when there is no log, so a later call writes nothing.
    if (!Reported_.exchange(true) && SerialLog)
        SerialLog->Write("SMS: команды главному окну: not available");
}

std::optional<int> SmsMainWindowStandIn::FaultyLiftTotal() {
    ReportOnce();
    return std::nullopt;
}

bool SmsMainWindowStandIn::StopLift(const std::shared_ptr<TGraphPoint>&, StopDone) {
    ReportOnce();
    return false;
}
