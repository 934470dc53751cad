// The polling cycle of one line: the walk over PointList, the pacing to the polling period, the cycle's
// reports and the pause handshake.
#include "devices/polling/com_thread.h"

#include "core/program/map_file_program.h"
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread_program.h"
#include "devices/polling/device_poll.h"
#include "devices/polling/threads_registry.h"

#include <algorithm>
#include <span>

namespace {

// The waits of this file sleep in slices of these many milliseconds and check Stopping between
// slices, so a stop ends a wait within about one slice.
constexpr int ReopenSleepMs = 10;
constexpr int PredecessorSleepMs = 10;
constexpr int NetPauseSleepMs = 10;
// Sent with first argument 0 before a network pause and with 1 after it.
constexpr std::uint8_t LineOnOffCommand = 1;

// Cycles since the last voice notification; channel 0's thread only.
std::int32_t NotificationCounter = 0;

// Linear search of the kind list; an empty list gives false.
bool KindIn(std::uint8_t kind, std::span<const std::uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// Host is cut to HostSize - 1 = 31 characters. Block is initialised before StartUnlessSuspended,
// so a thread started here finds it set up.
ComThread::ComThread(bool createSuspended, bool debug, int netPort, const std::string& host, int lineKind)
    : TThread(createSuspended), Host(host.substr(0, HostSize - 1)), NetPort(netPort), Debug(debug) {
    Block.Init(lineKind, Host, NetPort, Debug);
    StartUnlessSuspended();
}

// The thread is stopped first; ProgramCallerThread is cleared only while it still points at this
// thread, so a value set by another thread is left alone.
ComThread::~ComThread() {
    StopThread();
    ComThread* self = this;
    ProgramCallerThread.compare_exchange_strong(self, nullptr);
}

void ComThread::SetChannelIndex(int index) {
    ChannelIndex = index;
    Block.SetChannelIndex(index);
}

bool ComThread::Stopping() const {
    return Terminated() || StopPolling.load();
}

// Pause handshake

bool ComThread::ServicePause() {
    // No standing request: nothing to acknowledge, and the result only reports termination.
    if (PausePending.load() == 0)
        return !Terminated();
    // The paused lamp is posted before Serve waits; Serve returns once the request is withdrawn or
    // the thread is terminated, sleeping in steps through SleepOrTerminated.
    PostMainCommand(static_cast<WPARAM>(ChannelIndex.load()), MC_LAMP_PAUSED);
    Pause_.Serve([this] { return Terminated(); }, [this](auto step) { SleepOrTerminated(step); });
    if (PausePending.load() != 0)
        PostCycleLamp(); // left by termination
    return !Terminated();
}

// BlinkPhase flips once per completed cycle in EndCycle, so the lamp alternates between the two
// cycle messages from one cycle to the next.
void ComThread::PostCycleLamp() {
    PostMainCommand(static_cast<WPARAM>(ChannelIndex.load()), BlinkPhase ? MC_LAMP_CYCLE_ALT : MC_LAMP_CYCLE);
}

// The cycle

void ComThread::Execute() {
    // Whether or not the loop ran, ForgetCurrent and LeaveLoop run on the way out, so no record
    // reference outlives the thread's loop.
    if (WaitForPredecessors()) {
        // Whoever took the line before the loop keeps it: the first thing the loop does is serve the
        // request; then the line is opened here, not on the thread that built it.
        Pause_.EnterLoop();
        // The line is opened only when it is not open already; the outcome goes to the registry's
        // log.
        if (ServicePause() && !Stopping() && !Block.IsOpen())
            Threads.LogLineOpen(*this, OpenLine());
        while (!Terminated()) {
            WalkIndex = 0;
            if (!ServicePause())
                break;
            // The network pause runs before startTick is taken, so its length is not counted in
            // CycleTime or in the pacing.
            NetworkPause();
            const std::uint32_t startTick = GetTickCount();
            // Any failed step ends the loop; EndCycle runs only after a complete walk and a
            // complete pacing wait.
            if (!Walk() || !PaceCycle(startTick) || Stopping())
                break;
            EndCycle(startTick);
        }
    }
    ForgetCurrent();
    Pause_.LeaveLoop();
}

// A live weak pointer means an older thread or its line still exists; every 10 ms the check is
// repeated until all have expired, then the list is dropped.
bool ComThread::WaitForPredecessors() {
    const auto alive = [this] {
        return std::any_of(Predecessors.begin(), Predecessors.end(),
                           [](const std::weak_ptr<const int>& p) { return !p.expired(); });
    };
    while (alive()) {
        if (Stopping() || SleepOrTerminated(std::chrono::milliseconds(PredecessorSleepMs)))
            return false;
    }
    Predecessors.clear();
    return !Stopping();
}

bool ComThread::OpenLine() {
    const std::int32_t linePort = LinePort.load();
    // A negative LinePort means the block's own port number is used.
    const int port = linePort >= 0 ? linePort : Block.GetPortNumber();
    // A gateway looks the UDP port of its serial line up here, on the line's own thread.
    if (!Block.FindPort(port))
        return false;
    if (!Block.Open(port))
        return false;
    // RTS is raised only after the line opened.
    Block.SetRts(true);
    return true;
}

void ComThread::NetworkPause() {
    const std::uint8_t seconds = NetPauseSeconds.load();
    if (seconds == 0)
        return;
    // Only line kinds 2 to 4 send the command pair around the wait; other kinds only drop the
    // request.
    if (Block.LineKind >= 2 && Block.LineKind <= 4) {
        Block.Address = 0;
        Block.SendCommand(0, LineOnOffCommand, 1);
        const std::uint32_t start = GetTickCount();
        // The wait lasts seconds * 1000 ms, at most 255000 ms. For 3 it runs about 300 slices of
        // 10 ms, ending early on a stop; the closing command is sent in either case.
        while (TicksSince(start) < seconds * 1000u) {
            if (Stopping() || SleepOrTerminated(std::chrono::milliseconds(NetPauseSleepMs)))
                break;
        }
        Block.SendCommand(1, LineOnOffCommand, 1);
    }
    // Cleared on every path, so a request is served once and not repeated on the next cycle.
    NetPauseSeconds = 0;
}

// Each step first serves a pause and checks stopping. A closed line is reopened and the same
// WalkIndex is tried again. Count is read at every step, so the walk follows records added or
// removed meanwhile.
bool ComThread::Walk() {
    for (;;) {
        if (Stopping() || !ServicePause())
            return false;
        if (!Block.IsOpen()) {
            ReopenLine();
            continue;
        }
        if (static_cast<std::size_t>(WalkIndex) >= PointList.Count())
            return true;
        if (SelectNextDevice()) {
            StepChosenDevice();
        } else if (ChannelIndex == 0 && Current && !Current->GetDataSource() &&
                   Current->Type == KindControlledSwitch) {
            StepChosenDevice();
        }
        // References are dropped after every step, so the walk keeps no removed record alive.
        ForgetCurrent();
        ++WalkIndex;
    }
}

void ComThread::StepChosenDevice() {
    // The record may have been removed or replaced between selection and this step.
    if (DeviceGone())
        return;
    // A switched-off record is not polled; zeroing its histories makes the eight-poll no-answer
    // rule start afresh once it is switched on.
    if (Current->Attrib.load() & AttribBit::SwitchedOff) {
        Current->PollHistory = 0;
        Current->AnswerHistory = 0;
    } else {
        PollDevice(*this);
    }
    // Reports go out only after the first complete cycle; DeviceGone is checked again because the
    // poll may have taken long.
    if (NorvekEnable && FirstCycleDone && !DeviceGone())
        ReportToMonitoring(*this);
}

void ComThread::ForgetCurrent() {
    Current.reset();
    Source.reset();
    CurrentId = 0;
}

bool ComThread::PaceCycle(std::uint32_t startTick) {
    // Waits until OprosPeriod ms have passed since startTick, in 4 ms steps, serving pause
    // requests; a negative period counts as 0. With a period of 500 and a walk of 120 ms it waits
    // about 380 ms; a walk longer than the period means no wait.
    while (TicksSince(startTick) < static_cast<std::uint32_t>(std::max(0, OprosPeriod.load()))) {
        if (SleepOrTerminated(PacingStep) || !ServicePause() || Stopping())
            return false;
    }
    return true;
}

void ComThread::EndCycle(std::uint32_t startTick) {
    const WPARAM channel = static_cast<WPARAM>(ChannelIndex.load());
    BlinkPhase = !BlinkPhase;
    // Walk plus pacing wait, taken after BlinkPhase flipped so the lamp below shows the new phase.
    CycleTime = TicksSince(startTick);
    if (Block.Error == LineError::GatewayFailed)
        PostMainCommand(channel, MC_LAMP_ERROR);
    else
        PostCycleLamp();
    // The cycle's faulty-lift count is kept for readers and posted as lParam, then reset for the
    // next walk.
    LastLiftBreakCount = LiftBreakCount;
    LiftBreakCount = 0;
    const HWND main = LiftMain.load();
    if (main != 0)
        PostMessage(main, WM_LIFT_BREAK, channel, LastLiftBreakCount.load());
    if (channel == 0 && VMEnable) {
        // NotificationCounter counts cycles of channel 0; with VMPause 5 every fifth cycle posts
        // MC_NOTIFICATION.
        if (++NotificationCounter >= VMPause) {
            NotificationCounter = 0;
            PostMainCommand(0, MC_NOTIFICATION);
        }
    }
    if (channel == 0 && ProgEnable) {
        // Set before the run, so the program's line requests from this thread go out directly.
        ProgramCallerThread = this;
        // 0 means the run ended with an error: the error lamp follows the cycle lamp posted above.
        if (RunControlProgram() == 0) {
            PostMainCommand(channel, MC_LAMP_ERROR);
        } else {
            const HWND program = ProgramWindow.load();
            if (program != 0)
                PostMessage(program, WM_PROGRAM_CONSOLE, 0, 2);
        }
    }
    // Set at the end of the first complete cycle; monitoring reports wait for it.
    FirstCycleDone = true;
}

void ComThread::ReopenLine() {
    // Rounds up to whole 10 ms slices: 1000 ms gives 100 sleeps, 15 ms gives 2, zero or negative
    // gives none, so the line is opened at once.
    const int sleeps = (std::max(0, ReopenWaitMs.load()) + ReopenSleepMs - 1) / ReopenSleepMs;
    for (int i = 0; i < sleeps; ++i) {
        if (Stopping() || SleepOrTerminated(std::chrono::milliseconds(ReopenSleepMs)))
            return;
    }
    if (Stopping())
        return;
    if (OpenLine())
        return;
    // The next Walk step waits ReopenWaitMs again and retries the open.
    PostMainCommand(static_cast<WPARAM>(ChannelIndex.load()), MC_LAMP_ERROR);
    MarkDevicesOfLineDown();
}

void ComThread::MarkDevicesOfLineDown() {
    // SelectNextDevice and DeviceGone read WalkIndex, so it is moved over the list here and
    // restored so the outer walk goes on where it was.
    const std::int32_t savedIndex = WalkIndex;
    const std::size_t count = PointList.Count();
    for (std::size_t i = 0; i < count && !Stopping(); ++i) {
        WalkIndex = static_cast<std::int32_t>(i);
        // Switched-off records are not counted as unanswered.
        if (SelectNextDevice() && !(Current->Attrib.load() & AttribBit::SwitchedOff))
            MarkLineDown(*this);
        ForgetCurrent();
    }
    WalkIndex = savedIndex;
}

// Choice of the next device

bool ComThread::SelectNextDevice() {
    ForgetCurrent();
    std::shared_ptr<TGraphPoint> point = PointList.At(static_cast<std::size_t>(WalkIndex));
    if (!IsValidPoint(point))
        return false;
    Current = std::move(point);
    CurrentId = Current->Id;
    // The name goes with every record: the key readers of a block are found by it.
    SourceName = Current->GetName();
    // A source already stored on the record is reused; otherwise it is looked up by name and
    // stored, so later cycles skip the search.
    Source = Current->GetDataSource();
    if (!Source) {
        // A switched-off record without a source is skipped unless NorvekEnable is set.
        if ((Current->Attrib.load() & AttribBit::SwitchedOff) && !NorvekEnable)
            return false;
        if (!SourceName.empty()) {
            Source = ResolveSource(Current->Type);
            Current->SetDataSource(Source);
        }
    }
    // True only when a source exists and the registry maps its Luch to this thread; records of
    // other lines are skipped.
    return Source && Threads.GetByRay(Source->Luch) == this;
}

std::shared_ptr<TGraphPoint> ComThread::ResolveSource(std::uint8_t kind) {
    static constexpr std::uint8_t OwnBlock[] = {
        KindLiftBlock,  KindAnalogBlock,     KindIndicationBlock,    KindConcentrator,   KindDuplexBlock,
        KindLevelMeter, KindManualCallPoint, KindSensorConcentrator, KindEmergencyBlock, KindControlPanel};
    static constexpr std::uint8_t ForTemperature[] = {
        KindLiftBlock,  KindIndicationBlock,    KindConcentrator, KindDuplexBlock,
        KindLevelMeter, KindSensorConcentrator, KindControlPanel};
    static constexpr std::uint8_t ForSecurityLoop[] = {KindLiftBlock, KindConcentrator, KindAccessBlock,
                                                       KindSensorConcentrator, KindEmergencyBlock};
    static constexpr std::uint8_t ForLiftBlock[] = {KindLiftBlock};
    static constexpr std::uint8_t ForIndicator[] = {KindLiftBlock,    KindIndicationBlock,
                                                    KindConcentrator, KindLevelMeter,
                                                    KindAccessBlock,  KindSensorConcentrator};
    static constexpr std::uint8_t ForAnalog[] = {KindAnalogBlock, KindDuplexBlock, KindSensorConcentrator};
    static constexpr std::uint8_t ForSmoke[] = {KindConcentrator, KindAccessBlock, KindSensorConcentrator};
    static constexpr std::uint8_t ForChannelSwitch[] = {KindIndicationBlock};
    static constexpr std::uint8_t ForKeyReader[] = {KindLiftBlock, KindSensorConcentrator,
                                                    KindEmergencyBlock};
    // Block kinds are their own source. Other listed kinds search for the first valid record of an
    // allowed block kind with the same name; unlisted kinds get none.
    if (KindIn(kind, OwnBlock))
        return Current;
    std::span<const std::uint8_t> kinds;
    switch (kind) {
    case KindTemperatureSensor:
        kinds = ForTemperature;
        break;
    case KindSecurityLoop:
        kinds = ForSecurityLoop;
        break;
    case KindLiftParameter:
    case KindLightingControl:
    case KindVoiceBlock:
        kinds = ForLiftBlock;
        break;
    case KindIndicator:
        kinds = ForIndicator;
        break;
    case KindAnalogParameter:
        kinds = ForAnalog;
        break;
    case KindControlledSwitch:
        // Controlled switches get a source only on channel 0.
        if (ChannelIndex != 0)
            return nullptr;
        kinds = ForLiftBlock;
        break;
    case KindSmokeSensor:
        kinds = ForSmoke;
        break;
    case KindChannelSwitch:
        kinds = ForChannelSwitch;
        break;
    case KindKeyReader:
        kinds = ForKeyReader;
        break;
    default:
        return nullptr;
    }
    std::shared_ptr<TGraphPoint> found = PointList.FindFirst([&](const TGraphPoint& p) {
        return IsValidPoint(&p) && KindIn(p.Type, kinds) && p.GetName() == SourceName;
    });
    // A failed search sleeps 1 ms, or until termination, and returns null; the search is repeated
    // on the next cycle.
    if (!found)
        SleepOrTerminated(std::chrono::milliseconds(1));
    return found;
}

bool ComThread::DeviceGone() const {
    // The list must still hold a record with CurrentId at WalkIndex, so a record replaced at that
    // position counts as gone.
    return Terminated() || !IsValidPoint(Current) ||
           !PointList.IsValid(static_cast<std::size_t>(WalkIndex), CurrentId);
}

std::string ComThread::DescribeLine() const {
    const std::int32_t linePort = LinePort.load();
    // The port is shown from 1: port 0 gives "COM1".
    const std::string port = std::to_string((linePort >= 0 ? linePort : Block.GetPortNumber()) + 1);
    const std::string netPort = std::to_string(NetPort);
    // Kinds 0 and 3 show the serial port, kinds 1, 2 and 4 the host and network port; any other
    // kind gets the unknown text.
    switch (Block.LineKind) {
    case 0:
        return "ЦМВ-Л-4 (COM" + port + ")";
    case 1:
        return "ЦМВ-Л-4 " + Host + " (Порт " + netPort + ")";
    case 2:
        return "ZUL73GW " + Host + " (Порт " + netPort + ")";
    case 3:
        return "ЦМВ-М (COM" + port + ")";
    case 4:
        return "ЦМВ-МE " + Host + " (Порт " + netPort + ")";
    default:
        return "Тип неизвестен...";
    }
}
