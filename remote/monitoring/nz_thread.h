#pragma once
// The thread of the link to the outside monitoring system: connects and registers with its server,
// optionally fetches the server's tree of items, sends what other threads queue (channel states, item
// creation and deletion), reads what the server sends (items, control commands, time, acknowledges), keeps
// the link alive and asks the main window for a statistics snapshot at a fixed period.
#include "core/services/main_window_services.h"
#include "devices/transport/sockets_tcp_client.h"
#include "platform/thread.h"
#include "remote/monitoring/circle_buffer.h"
#include "remote/monitoring/nz_control_queue.h"
#include "remote/monitoring/nz_input.h"
#include "remote/monitoring/nz_log_list.h"
#include "remote/monitoring/nz_main_window.h"
#include "remote/monitoring/nz_setup.h"
#include "remote/monitoring/system_clock.h"
#include "remote/monitoring/tag_tree_lists.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class TNZThread : public TThread, public NorvekReportSink {
public:
    // mainWindow and clock null: a stand-in main window and the computer's clock.
    TNZThread(bool createSuspended, bool requestTree, NZSETUP& setup = NzSetup,
              std::shared_ptr<NzMainWindow> mainWindow = nullptr,
              std::shared_ptr<SystemClock> clock = nullptr);
    ~TNZThread() override;

    // From any thread: stamps the record with the current client id and keeps it for the resend after the
    // next registration; while registered also queues it. False when not registered or not queued.
    bool SendChannelState(SChannelState record);
    // The report of an object's sender as a channel state.
    bool SendReport(const NorvekReport& report) override;
    // The oldest control command received; false when none waits.
    bool PopControlCommand(SControlCommand& command);

    // From the window thread: create or rename an item on the server and wait up to TimeOut for its
    // acknowledge. A last address part of 0 takes the part the server assigned. False when not registered
    // or not acknowledged.
    bool AddA1Item(SConfigA1& record);
    bool AddA2Item(SConfigA2& record);
    bool AddA3Item(SConfigA3& record);
    bool AddA4Item(SConfigA4& record);
    // Deletes an item (with its branch) on the server and, once acknowledged, from the local lists.
    bool DeleteItem(const SDeleteItem& record);

    std::int32_t ClientId() const { return ClientId_.load(); }
    bool Registered() const { return ClientId_.load() >= 0; }
    bool TreeReceived() const { return TreeReceived_.load(); }
    NzTagTree& TagTree() { return TagTree_; }

    // Length of one second of TestConnect and StatPeriod, in milliseconds (tests shorten it).
    std::atomic<std::uint32_t> MillisecondsPerSecond{1000};
    // Socket send buffer of the connection in bytes, 0 for the system's own (tests make it small to see
    // sends taken in part).
    std::atomic<int> SendBufferBytes{0};
    // The server's time sets the clock only when it differs from ours by at most this much.
    std::atomic<std::int64_t> MaxClockStep{24LL * 3600 * 1000};

    // Progress counters for tests.
    std::uint64_t Passes() const { return Passes_.load(); }
    std::uint64_t Registrations() const { return Registrations_.load(); }
    std::uint64_t KeepAlivesSent() const { return KeepAlives_.load(); }
    std::uint64_t PartialSends() const { return PartialSends_.load(); }
    std::uint64_t StatisticsRequests() const { return StatisticsRequests_.load(); }
    std::uint64_t RecordsReceived() const { return RecordsReceived_.load(); }

protected:
    void Execute() override;

private:
    // One registration attempt when none is open and TestConnect has passed since the last one.
    void Register();
    // 0 registered; -1 failed with its own log line or stopped; 1 to 5 failed at that step.
    int RunRegistration();
    // Runs the input until an acknowledge arrives; false after TimeOut without input, or on a lost link.
    bool WaitForAcknowledge(bool restartOnInput);
    // Reads what arrived and handles every whole record; true when at least one was handled.
    bool ProcessInput();
    void Handle(const NzServerRecord& record);
    void HandleServerTime(const SServerTime& record);
    // Sends the output, going on from the first unsent byte; false when the link is lost.
    bool SendOutput();
    // Sends bytes on the socket before the link is registered; false when not all went within TimeOut.
    bool SendDirect(std::string_view bytes);
    // A keep-alive after TestConnect without input from the server, once per TestConnect; false when the
    // link is lost.
    bool KeepAlive();
    void Disconnect();
    void StatTick();
    // Queues kept channel states of the last registration as room allows.
    void FeedResend();
    template <class Record> bool AddItem(Record& record, std::uint16_t& lastPart, TagTreeList<Record>& list);
    // Spins until done() holds or TimeOut passed; false on time-out or a lost registration.
    bool WaitUntil(const std::function<bool()>& done) const;
    std::uint64_t Seconds(std::int32_t seconds) const;
    std::uint32_t TimeOut() const;

    NZSETUP& Setup_;
    std::shared_ptr<NzMainWindow> Main_;
    std::shared_ptr<SystemClock> Clock_;
    const bool RequestTree_;

    TTCPClient Client_{false};
    TCircleBuffer Input_{10000, 10000, 200000};
    TCircleBuffer Output_{20500, 20500, 205000};
    NzTagTree TagTree_;
    TLogList LogList_;
    TControlQueue ControlQueue_;

    std::atomic<std::int32_t> ClientId_{-1};
    std::atomic<bool> TreeReceived_{false};
    std::atomic<bool> Acknowledged_{false};
    std::atomic<std::uint16_t> AssignedPart_{0};
    std::atomic<bool> Deleted_{false};

    // Link thread only.
    bool HaveAttempt_ = false;
    std::uint32_t LastAttempt_ = 0;
    std::uint32_t LastInput_ = 0;
    std::uint32_t LastStatistics_ = 0;
    bool KeepAliveSinceInput_ = false;
    std::uint32_t LastKeepAlive_ = 0;
    bool LinkLost_ = false;
    int LastSendError_ = 0;
    std::size_t ResendNext_ = 0;
    std::size_t ResendEnd_ = 0;

    std::atomic<std::uint64_t> Passes_{0};
    std::atomic<std::uint64_t> Registrations_{0};
    std::atomic<std::uint64_t> KeepAlives_{0};
    std::atomic<std::uint64_t> PartialSends_{0};
    std::atomic<std::uint64_t> StatisticsRequests_{0};
    std::atomic<std::uint64_t> RecordsReceived_{0};
};
