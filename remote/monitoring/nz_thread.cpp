/*
 * Runs the link loop. While not registered each pass tries Register; once registered it queues
 * pending resends, sends the output buffer, reads input and checks the keep-alive, and disconnects
 * on a lost send or input. Other threads hand in channel states through SendChannelState, which
 * keeps each in LogList_ and queues it in Output_ while a client id is set. ClientId_ is the
 * shared sign of registration: Disconnect sets it to -1 and clears the output and the resend
 * range. A statistics snapshot is posted to the main window every StatPeriod.
 */
#include "remote/monitoring/nz_thread.h"

#include "remote/monitoring/norvek_log.h"
#include "remote/monitoring/nz_link_errors.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

TNZThread::TNZThread(bool createSuspended, bool requestTree, NZSETUP& setup,
                     std::shared_ptr<NzMainWindow> mainWindow, std::shared_ptr<SystemClock> clock)
    : TThread(createSuspended), Setup_(setup),
      Main_(mainWindow ? std::move(mainWindow) : std::make_shared<NzMainWindowStandIn>()),
      Clock_(clock ? std::move(clock) : std::make_shared<HostSystemClock>()), RequestTree_(requestTree),
      LastStatistics_(GetTickCount()) {
    StartUnlessSuspended();
}

TNZThread::~TNZThread() {
    StopThread();
}

// Negative settings count as 0; 60 with the default 1000 gives 60,000 ms.
std::uint64_t TNZThread::Seconds(std::int32_t seconds) const {
    return static_cast<std::uint64_t>(std::max(seconds, 0)) * MillisecondsPerSecond.load();
}

std::uint32_t TNZThread::TimeOut() const {
    return static_cast<std::uint32_t>(std::max(Setup_.TimeOut.load(), 0));
}

void TNZThread::Execute() {
    WriteNorvekLog("INFO\tNorvek thread started\tReqConfig=%s", RequestTree_ ? "Yes" : "No");
    while (!Terminated()) {
        ++Passes_;
        if (!Registered()) {
            Register();
        } else {
            // Resends are queued before the send, so replayed states leave in the same pass.
            FeedResend();
            if (!SendOutput()) {
                Disconnect();
                // continue skips StatTick and the sleep; the next pass finds ClientId_ at -1 and
                // tries Register.
                continue;
            }
            ProcessInput();
            if (LinkLost_ || !KeepAlive()) {
                Disconnect();
                continue;
            }
        }
        StatTick();
        SleepOrTerminated(std::chrono::milliseconds(1));
    }
    Disconnect();
    // Close runs even when not registered, the case Disconnect skips.
    Client_.Close();
    WriteNorvekLog("INFO\tNorvek thread stoped\t");
}

bool TNZThread::SendOutput() {
    const int n = Output_.Count();
    if (n <= 0)
        return true;
    // Peek copies without removing, so whatever is not sent stays queued.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    if (!Output_.Peek(bytes.data(), n))
        return true;
    LastSendError_ = 0;
    if (Client_.Send(bytes.data(), n)) {
        Output_.Remove(n);
        return true;
    }
    // What went out is gone from the output; the rest follows from the first unsent byte.
    if (Client_.LastCount > 0) {
        Output_.Remove(Client_.LastCount);
        ++PartialSends_;
    }
    LastSendError_ = Client_.SocketError;
    // Only errors IsLinkLostError counts as lost end the link; others leave the bytes queued for
    // the next pass.
    return !IsLinkLostError(LastSendError_);
}

bool TNZThread::SendDirect(std::string_view bytes) {
    const std::uint32_t start = GetTickCount();
    while (!bytes.empty()) {
        // A partial send moves past the bytes taken; a would-block error waits up to 10 ms for the
        // socket to be writable, and any other error fails at once. TimeOut counts from the start
        // of the whole call.
        if (Client_.Send(bytes.data(), static_cast<int>(bytes.size())))
            return true;
        if (Client_.LastCount > 0)
            bytes.remove_prefix(static_cast<std::size_t>(Client_.LastCount));
        else if (Client_.SocketError != EAGAIN && Client_.SocketError != EWOULDBLOCK)
            return false;
        if (Terminated() || TicksSince(start) >= TimeOut())
            return false;
        Client_.Select(false, true, false, 10);
    }
    return true;
}

bool TNZThread::KeepAlive() {
    if (!Registered())
        return false;
    const std::uint64_t interval = Seconds(Setup_.TestConnect.load());
    // No keep-alive while input came within the interval; after one is sent, the next needs
    // another full interval.
    if (TicksSince(LastInput_) <= interval)
        return true;
    if (KeepAliveSinceInput_ && TicksSince(LastKeepAlive_) <= interval)
        return true;
    // Queued behind whole records, so it never lands inside a record half sent.
    const std::string keepAlive = SKeepAlive{}.ToBytes();
    Output_.Add(keepAlive.data(), static_cast<int>(keepAlive.size()));
    KeepAliveSinceInput_ = true;
    LastKeepAlive_ = GetTickCount();
    ++KeepAlives_;
    const bool alive = SendOutput();
    // Would-block errors are not logged, since the keep-alive stays queued.
    if (LastSendError_ != 0 && LastSendError_ != EAGAIN && LastSendError_ != EWOULDBLOCK)
        WriteNorvekLog("ERROR\ttcp.Write(&sr, sizeof(sr))\tERR=%ld", static_cast<long>(LastSendError_));
    return alive;
}

void TNZThread::Disconnect() {
    if (!Registered())
        return;
    Client_.Close();
    ClientId_ = -1;
    Output_.Clear();
    // Dropping the resend range keeps a later registration from going on with this one's replay.
    ResendNext_ = ResendEnd_ = 0;
    WriteNorvekLog("INFO\tDisconnect from Norvek server\t");
}

void TNZThread::StatTick() {
    // Raises the shared setting itself, so the settings dialog sees the 30.
    if (Setup_.StatPeriod.load() < 30)
        Setup_.StatPeriod = 30;
    // StatPeriod 300 with 1000 ms per second waits 300,000 ms.
    if (TicksSince(LastStatistics_) < Seconds(Setup_.StatPeriod.load()))
        return;
    Main_->PostCommand(0, MC_STATISTICS_SNAPSHOT);
    ++StatisticsRequests_;
    LastStatistics_ = GetTickCount();
}

void TNZThread::FeedResend() {
    SChannelState record;
    // Queues only whole records: each needs SChannelState::Size, 41 bytes, of room.
    while (ResendNext_ < ResendEnd_ && Output_.Room() >= static_cast<int>(SChannelState::Size)) {
        if (!LogList_.At(ResendNext_, record)) {
            ResendNext_ = ResendEnd_;
            return;
        }
        // The latest state of that variable, stamped with this registration's id.
        record.ClientId = ClientId_.load();
        const std::string bytes = record.ToBytes();
        // ResendNext_ stays put, so the next pass retries the same record.
        if (!Output_.Add(bytes.data(), static_cast<int>(bytes.size())))
            return;
        ++ResendNext_;
    }
}

bool TNZThread::SendChannelState(SChannelState record) {
    // Kept with the id of the moment, -1 when not registered, so states are kept even while no
    // link is open.
    record.ClientId = ClientId_.load();
    LogList_.Put(record);
    // The id is read again, and the queued copy is stamped with that second reading; a negative id
    // keeps the record without queuing it.
    const std::int32_t id = ClientId_.load();
    if (id < 0)
        return false;
    record.ClientId = id;
    const std::string bytes = record.ToBytes();
    return Output_.Add(bytes.data(), static_cast<int>(bytes.size()));
}

bool TNZThread::SendReport(const NorvekReport& report) {
    SChannelState record;
    record.SetTime(report.Time);
    record.A1 = report.A1;
    record.A2 = report.A2;
    record.A3 = report.A3;
    record.A4 = report.A4;
    record.DType = report.DataType;
    record.State = report.Quality;
    record.Value = report.Value;
    return SendChannelState(record);
}

bool TNZThread::PopControlCommand(SControlCommand& command) {
    return ControlQueue_.Pop(command);
}
