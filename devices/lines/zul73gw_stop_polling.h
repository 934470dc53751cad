#pragma once
// Set while the polling threads are being stopped: every polling loop and a pending gateway exchange
// leave at their next check. Cleared when the threads are built again.
#include <atomic>
#include <cstdint>

extern std::atomic<std::uint8_t> StopPolling;
