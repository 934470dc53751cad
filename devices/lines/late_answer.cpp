/*
 * Drains the port until no input has come for the quiet time. Each sleep is cut to the quiet time
 * still left, and each arrival purges the port again and restarts the count. A negative quietMs
 * counts as 0, so only the first purge runs.
 */
#include "devices/lines/late_answer.h"

#include "devices/lines/zul73gw_stop_polling.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

constexpr std::uint32_t PollStepMs = 5;

} // namespace

void DiscardLateAnswer(COM& port, int quietMs) {
    if (!port.IsOpen())
        return;
    const auto quiet = static_cast<std::uint32_t>(std::max(0, quietMs));
    const std::uint32_t start = GetTickCount();
    std::uint32_t lastInput = start;
    port.ClearBuffers();
    while (StopPolling.load() == 0) {
        const std::uint32_t quietSoFar = TicksSince(lastInput);
        if (quietSoFar >= quiet || TicksSince(start) >= quiet * LateAnswerQuietTurns)
            return;
        // Ends close to the quiet mark: with quiet 100 and 98 ms quiet so far, it sleeps 2 ms, not
        // PollStepMs.
        SleepMilliseconds(std::min(PollStepMs, quiet - quietSoFar));
        if (port.InQueue() > 0) {
            port.ClearBuffers();
            lastInput = GetTickCount();
        }
    }
}
