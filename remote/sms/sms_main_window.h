#pragma once
// What the SMS code asks of the main window: the faulty-lifts total it shows and the stop of a lift.
// Start-up passes the main window's implementation to the SMS thread; without one the stand-in answers.
#include "core/record/graph_point.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class SmsMainWindow {
public:
    virtual ~SmsMainWindow() = default;

    // The total the faulty-lifts counter shows; empty when it is not known.
    virtual std::optional<int> FaultyLiftTotal() = 0;

    // Called once with the outcome of a stop, on any thread.
    using StopDone = std::function<void(bool stopped)>;
    // Hands the stop of the lift of an active lift block to the main window (WM_MAIN_COMMAND with
    // MC_MOTOR_OVERHEAT to the block's owner window) and returns at once; done follows when the stop was
    // carried out or failed. False when the request was not handed over: done is then never called.
    virtual bool StopLift(const std::shared_ptr<TGraphPoint>& block, StopDone done) = 0;
};

// Until the main window is wired: knows nothing and does nothing; writes "not available" to the general log
// once.
class SmsMainWindowStandIn : public SmsMainWindow {
public:
    std::optional<int> FaultyLiftTotal() override;
    bool StopLift(const std::shared_ptr<TGraphPoint>& block, StopDone done) override;

private:
    void ReportOnce();
    std::atomic<bool> Reported_{false};
};
