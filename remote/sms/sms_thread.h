#pragma once
// The SMS thread: owns the GSM modem, sends the queued messages one by one in order and, when the queue is
// empty and SmsZapros is on, answers the messages stored in the modem.
#include "platform/thread.h"
#include "remote/sms/sms_com.h"
#include "remote/sms/sms_main_window.h"
#include "remote/sms/sms_queue.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class SmsThread : public TThread {
public:
    // mainWindow: what queries ask of the main window (null: the stand-in); device: the modem port's driver
    // (null: a serial port).
    explicit SmsThread(bool createSuspended, SmsMainWindow* mainWindow = nullptr,
                       std::unique_ptr<SerialDevice> device = nullptr);
    ~SmsThread() override;

    // Any thread: queues number + ":" + text. An empty number with a text of milliseconds is a pause.
    void AddSms(std::string_view number, std::string_view text);
    std::size_t QueueCount() const;
    // Any thread: the thread empties the queue on its next cycle.
    void RequestClear();
    void ClearQueue();

    // Set once the modem answered "OK" to the first "at" after the port opened; never cleared.
    std::atomic<bool> SmsModemReady{false};

    // Times of the thread; tests set them short before the thread starts.
    std::chrono::milliseconds CyclePause{100};
    std::chrono::milliseconds ModemStartPause{3000}; // after DTR is raised
    int ModemAnswerWaitMs = 5000;                    // "OK" to the first "at"
    // The modem port; tests set its waits before the thread starts.
    SMSCOM& Modem() { return Modem_; }

    // Counts for tests: finished cycles, messages accepted and refused by the modem, polls of the modem.
    std::atomic<int> Cycles{0};
    std::atomic<int> SentCount{0};
    std::atomic<int> FailedCount{0};
    std::atomic<int> PollCount{0};

protected:
    void Execute() override;
    void SendEntry(const std::string& entry);

private:
    void OpenModem();
    void Pause(const std::string& entry);

    SMSCOM Modem_;
    std::shared_ptr<SmsQueue> Queue_ = std::make_shared<SmsQueue>();
    std::atomic<bool> ClearRequest_{false};
    SmsMainWindowStandIn StandIn_;
    SmsMainWindow* MainWindow_;
    bool PortReported_ = false;     // a port number outside 0..3 was logged
    bool OpenFailReported_ = false; // the port that does not open was logged
};

// The one SMS thread; null while SMS is disabled. GUI thread.
extern SmsThread* SmsSenderThread;

// Start-up: with SmsEnable on, makes the thread and starts it (nothing when it runs already).
void StartSmsThread(SmsMainWindow* mainWindow);
// Shut-down: stops the thread, waits for it and frees it. Messages still queued are dropped.
void StopSmsThread();
