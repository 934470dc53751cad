#pragma once
// What the monitoring link needs of the main window: posting it a command (the statistics snapshot) and
// carrying out a control command of the monitoring system on an object. Start-up wires the main window
// in; until then the stand-in answers.
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "platform/window_messages.h"

#include <atomic>
#include <cstdint>
#include <memory>

class NzMainWindow {
public:
    virtual ~NzMainWindow() = default;
    // Posts WM_MAIN_COMMAND with the argument and code; false when it did not reach the main window.
    virtual bool PostCommand(WPARAM argument, LPARAM code) = 0;
    // Carries out one accepted control command (the command code of the monitoring system) on the object;
    // false when nothing was done.
    virtual bool ExecuteControlCommand(const std::shared_ptr<TGraphPoint>& object, std::uint8_t code) = 0;
};

// Until the main window is wired in: does nothing, says "not available" once in the general log and
// reports every request as not done.
class NzMainWindowStandIn : public NzMainWindow {
public:
    bool PostCommand(WPARAM argument, LPARAM code) override;
    bool ExecuteControlCommand(const std::shared_ptr<TGraphPoint>& object, std::uint8_t code) override;

private:
    void SayNotAvailable();
    std::atomic<bool> Said_{false};
};
