#pragma once
// Services the control programs call before they exist: one line in the general log per service.
#include <string_view>

// Writes "<service>: недоступно" to the general log the first time it is called for that service.
void ReportNotAvailable(std::string_view service);
