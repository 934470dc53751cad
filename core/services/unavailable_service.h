#pragma once
// Stand-ins for services that are not wired: each says so once in the general log.

#include <string_view>

// Writes "<service>: not available" to the general log the first time it is called for that service.
void ReportServiceUnavailable(std::string_view service);
