// The ping thread's walk over PointList: network equipment by ICMP echo, access blocks by their status
// poll, the link histories and the messages to the owner windows; starting and stopping the one thread.
#include "devices/ping/ping_thread.h"

#include "core/files/serial_log.h"
#include "core/ini/fast_ini_file.h"
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "platform/clock.h"

#include <algorithm>
#include <mutex>

namespace {

// Guards PingThreadInstance, so that start, stop and the existence check see one instance.
std::mutex PingThreadLock; // PingThreadInstance
std::unique_ptr<TPingThread> PingThreadInstance;

// Start condition: a valid, switched-on record of a network kind.
bool IsSwitchedOnNetworkDevice(const TGraphPoint& point) {
    return IsValidPoint(&point) && IsNetworkKind(point.Type) &&
           !(point.Attrib.load() & AttribBit::SwitchedOff);
}

} // namespace

TPingThread::TPingThread(bool createSuspended, PingThreadSettings settings)
    : TThread(createSuspended), Settings(std::move(settings)) {
    Threads.SetPingThread(this);
    // The registration above happens before the thread can run.
    StartUnlessSuspended();
}

TPingThread::~TPingThread() {
    // The thread is stopped before it unregisters, so Threads never points at a running thread
    // that is being destroyed.
    StopThread();
    Threads.SetPingThread(nullptr);
}

void TPingThread::Execute() {
    // Whoever asked for a pause before the loop keeps it: the first thing the loop does is serve it.
    Pause_.EnterLoop();
    // The echo is created on the thread itself; the MakePing hook replaces the system echo when it
    // is set.
    Ping = Settings.MakePing ? Settings.MakePing() : std::make_unique<TPing>();
    while (!Terminated()) {
        // The pass's start time, from which WaitForNextPass counts OprosPeriod.
        const std::uint32_t startTick = GetTickCount();
        if (!ServicePause() || !Pass() || !WaitForNextPass(startTick))
            break;
    }
    // The record reference is dropped, so the ending thread holds no record.
    Forget();
    Ping.reset();
    Pause_.LeaveLoop();
}

bool TPingThread::Pass() {
    // Count is read again at every step, so records added or removed during a pass are seen.
    for (Index = 0; Index < PointList.Count(); ++Index) {
        // Each record costs at least StepSleep: 100 records take at least 1 s per pass.
        if (SleepOrTerminated(StepSleep) || !ServicePause())
            return false;
        Step();
        // No record is held between steps, and therefore none while a pause is being served.
        Forget();
    }
    return true;
}

bool TPingThread::ServicePause() {
    Pause_.Serve([this] { return Terminated(); }, [this](auto step) { SleepOrTerminated(step); });
    return !Terminated();
}

bool TPingThread::WaitForNextPass(std::uint32_t startTick) {
    // At least one sleep, so that an empty list does not spin.
    do {
        if (SleepOrTerminated(StepSleep) || !ServicePause())
            return false;
    } while (TicksSince(startTick) < static_cast<std::uint32_t>(std::max(0, OprosPeriod.load())));
    return true;
}

void TPingThread::Step() {
    // The shared pointer keeps the record alive while the step works on it, even if it leaves the
    // list.
    Point = PointList.At(Index);
    if (!IsValidPoint(Point)) {
        Point.reset();
        return;
    }
    PointId = Point->Id;
    const std::uint8_t kind = Point->Type;
    // Only kinds handled here go on; PointId is still set for the other kinds.
    if (kind != KindNetworkDevice && kind != KindAccessBlock)
        return;
    Name = Point->GetName();
    if (kind == KindAccessBlock)
        StepAccessBlock();
    else
        StepNetworkDevice();
}

void TPingThread::StepNetworkDevice() {
    // A switched-off device keeps no history, so it starts fresh when it is switched on again.
    if (Point->Attrib.load() & AttribBit::SwitchedOff) {
        ClearHistory();
        return;
    }
    const std::string ip = Point->KindArea.GetIP();
    if (ip.empty() || !Due())
        return;
    if (Ping && Ping->Ready) {
        const int timeOut = Point->KindArea.TimeOut.load();
        // A time-out of 0 in the record means the default of 2000 ms.
        Report(Ping->Ping(ip, timeOut == 0 ? DefaultPingTimeOut : timeOut));
    } else {
        // Without ICMP echo nothing can be known of the device: it counts as silent.
        ReportPingUnavailable();
        Report(false);
    }
    // The period runs from the end of the poll, so a slow ping does not make the device due again
    // at once.
    if (!PointGone())
        Point->KindArea.LastPollTick = GetTickCount();
}

void TPingThread::StepAccessBlock() {
    if ((Point->Attrib.load() & AttribBit::SwitchedOff) || Point->KindArea.GetIP().empty()) {
        ClearHistory();
        return;
    }
    if (!Due())
        return;
    // -1 means no poll was made: neither the counter nor the history changes.
    const int result = PollAccessBlock();
    if (result >= 0) {
        if (!PointGone())
            ++Point->KindArea.StatusCount;
        Report(result == 1);
    }
    if (!PointGone())
        Point->KindArea.LastPollTick = GetTickCount();
}

bool TPingThread::Due() const {
    // With Period 3000 the device is polled again only after more than 3000 ms since its last
    // poll.
    const std::int64_t since = TicksSince(Point->KindArea.LastPollTick.load());
    return since > Point->KindArea.Period.load();
}

void TPingThread::ClearHistory() {
    Point->PollHistory = 0;
    Point->AnswerHistory = 0;
}

bool TPingThread::PointGone() const {
    // True when the slot at Index now holds a different record id or none.
    return Terminated() || !Point || !PointList.IsValid(Index, PointId);
}

void TPingThread::Report(bool answered) {
    if (PointGone())
        return;
    if (answered)
        Point->NewState.fetch_and(~StateBit::NoAnswer);
    else
        Point->NewState.fetch_or(StateBit::NoAnswer);
    // Bit 0 is the newest poll. Answer history 0b101 followed by a failed poll becomes 0b1010,
    // while the poll history gets a 1.
    Point->PollHistory = (Point->PollHistory.load() << 1) | 1u;
    Point->AnswerHistory = (Point->AnswerHistory.load() << 1) | (answered ? 1u : 0u);
    // Checked again so that no message is posted for a record that left the list during the
    // update.
    if (PointGone())
        return;
    PostObjectState(*Point, Index);
}

void TPingThread::ReportPingUnavailable() {
    // Logged once for the life of the thread, not at every device.
    if (PingUnavailableLogged)
        return;
    PingUnavailableLogged = true;
    if (SerialLog)
        SerialLog->Write("Опрос сетевого оборудования: ICMP-эхо недоступно (нет прав на сокет ICMP), "
                         "устройства показываются без связи");
}

void TPingThread::Forget() {
    Point.reset();
    PointId = 0;
}

// The one thread

void StartPingThread() {
    PingThreadSettings settings;
    if (MainSettingsFile)
        settings.LocalNetInterface = MainSettingsFile->ReadString("Setup", "LocalNetInterface", "");
    StartPingThread(settings);
}

void StartPingThread(const PingThreadSettings& settings) {
    std::lock_guard lock(PingThreadLock);
    // Nothing to watch means no thread; a later call can start one.
    if (PingThreadInstance || !PointList.FindFirst(IsSwitchedOnNetworkDevice))
        return;
    PingThreadInstance = std::make_unique<TPingThread>(false, settings);
}

void StopPingThread() {
    std::unique_ptr<TPingThread> thread;
    {
        std::lock_guard lock(PingThreadLock);
        // The instance is taken out under the lock but joined outside it, so PingThreadExists and
        // StartPingThread do not block while the thread ends.
        thread.swap(PingThreadInstance);
    }
    if (!thread)
        return;
    thread->Terminate();
    // The thread is destroyed when thread leaves scope, after it has finished.
    thread->WaitFor();
}

bool PingThreadExists() {
    std::lock_guard lock(PingThreadLock);
    return PingThreadInstance != nullptr;
}
