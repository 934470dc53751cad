/*
 * Defines the shared stop flag that the header declares; it starts at zero.
 */
#include "devices/lines/zul73gw_stop_polling.h"

std::atomic<std::uint8_t> StopPolling{0};
