/*
 * Logs "<service>: недоступно" to the serial log at most once for each service name, from any
 * thread.
 */
#include "script/not_available.h"

#include "core/serial_log.h"

#include <mutex>
#include <set>
#include <string>

void ReportNotAvailable(std::string_view service) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard guard(lock);
        if (!reported.emplace(service).second)
            return;
    }
    if (SerialLog)
        SerialLog->Write(std::string(service) + ": недоступно");
}
