#pragma once
// The end asked for by the system or the session (SIGTERM, SIGINT, SIGHUP): the handler only wakes the GUI
// thread, which then runs the given action (ending the message loop, so that the normal shut-down stops
// the polling threads and saves the journals and alarm lists). One object per program.
#include <QObject>

#include <functional>

class QSocketNotifier;

class TTerminationSignals : public QObject {
public:
    explicit TTerminationSignals(std::function<void()> onSignal);
    ~TTerminationSignals() override;
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    // False when the signals could not be taken over (they then end the program as before).
    bool Installed() const { return Notifier_ != nullptr; }

private:
    void Wake();

    std::function<void()> OnSignal_;
    int Fds_[2] = {-1, -1};
    QSocketNotifier* Notifier_ = nullptr;
};
