/*
 * Logs each service name once: a mutex-guarded set remembers names already reported, and the log
 * write happens after the lock is released.
 */
#include "core/services/unavailable_service.h"

#include "core/files/serial_log.h"

#include <mutex>
#include <set>
#include <string>

void ReportServiceUnavailable(std::string_view service) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard guard(lock);
        if (!reported.emplace(service).second)
            return;
    }
    if (SerialLog)
        SerialLog->Write(std::string(service) + ": not available");
}
