#pragma once
// The polling thread of one line. It owns the line's LIFTBLOCK, walks PointList over and over, polls every
// device whose source block is on its line, paces each cycle to the polling period, reports to the main
// window by posted messages, and lends its line on request (RequestPause / ReleasePause).
//
// Lending the line: a borrower takes the pause request atomically, so two borrowers never share a line;
// the thread acknowledges it before the next device (or within 4 ms of its pacing wait) and then touches
// neither the line nor Block until the request is withdrawn. The thread that took the request gives it
// back (it may take it again meanwhile, nested, each take matched by one release), or another thread for
// the same device; a borrowing thread that ends gives back what it still holds.
//
// The thread opens its line itself when it starts, after the threads of an earlier build that it replaces
// have been freed; whoever builds, stops or rebuilds the threads never waits for a line.
#include "core/record/graph_point.h"
#include "devices/polling/device_poll_waits.h"
#include "devices/polling/line_config.h"
#include "devices/polling/pause_handshake.h"
#include "devices/protocol/lift_block.h"
#include "platform/clock.h"
#include "platform/thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ComThread : public TThread {
    // Declared before every other member, so freed after all of them: after the line is closed.
    std::shared_ptr<const int> LineHeld_ = std::make_shared<const int>(0);
    // Declared next: the pause members below refer to it.
    PauseHandshake Pause_;

public:
    static constexpr std::size_t HostSize = 32; // 31 characters kept
    static constexpr auto PacingStep = std::chrono::milliseconds(4);
    static constexpr int DefaultReopenWaitMs = 1000;   // a closed line is tried again about once a second
    static constexpr int DefaultPanelSettleMs = 800;   // panel level: wait after the switch command
    static constexpr int DefaultPanelRetryPauseMs = 5; // panel level: pause between unanswered reads

    // The line's LIFTBLOCK is set up for the line kind, host and network port; the registry opens the line.
    ComThread(bool createSuspended, bool debug, int netPort, const std::string& host, int lineKind);
    ~ComThread() override;

    // The thread's index in the registry: the wParam of its messages and its trace stream.
    void SetChannelIndex(int index);

    // Pause handshake. True once the line is the caller's: at once when the thread is not in its loop
    // (it then waits for the line before it polls), else when it acknowledged. Waits up to
    // OlderRequestWaitMs (2 s) for another borrower to give the line back and up to AcknowledgeWaitMs (5 s)
    // for the acknowledgement; false (nothing held) otherwise. Called on the polling thread itself (its
    // control program) it answers true at once. borrower: the device the line is taken for (0 = none).
    bool RequestPause(std::uint64_t borrower = 0) { return Pause_.Request(borrower); }
    // Gives the line back: the thread that took it (a nested take needs its own release), or another
    // thread naming the same device. A borrowing thread that ends gives back what it still holds.
    void ReleasePause(std::uint64_t borrower = 0) { Pause_.Release(borrower); }
    // No pause request stands.
    bool NotPaused() const { return Pause_.NotPaused(); }
    std::atomic<int>& OlderRequestWaitMs = Pause_.OlderRequestWaitMs;
    std::atomic<int>& AcknowledgeWaitMs = Pause_.AcknowledgeWaitMs;

    // The port the thread opens its line on (the serial port, or the gateway's serial line); -1 = the
    // port the line was opened on. Set by the registry before the thread runs: the thread opens its line
    // itself, once the threads it replaces have ended.
    std::atomic<std::int32_t> LinePort{-1};
    // Threads of an earlier build that may still use the same lines: this thread opens its line only once
    // they are all freed, their lines closed. Set by the registry before the thread runs.
    std::vector<std::weak_ptr<const int>> Predecessors;
    // Expires once the thread and its line are freed.
    std::weak_ptr<const int> LineHeld() const { return LineHeld_; }

    // Waits of the line: before a closed line is opened again, and of the panel level read.
    std::atomic<int> ReopenWaitMs{DefaultReopenWaitMs};
    std::atomic<int> PanelSettleMs{DefaultPanelSettleMs};
    std::atomic<int> PanelRetryPauseMs{DefaultPanelRetryPauseMs};
    // Waits of the device polls on this line.
    DevicePollWaits PollWaits;

    // The line's description for line lists.
    std::string DescribeLine() const;

    // The record being polled was terminated, removed, replaced at its position or invalidated: whoever
    // writes device state checks this after every exchange and gives the record up.
    bool DeviceGone() const;
    // Sleeps unless the thread is asked to end; true when it is.
    bool Sleep(int ms) { return ms > 0 ? SleepOrTerminated(std::chrono::milliseconds(ms)) : Terminated(); }
    // Terminated, or the registry stops all polling.
    bool Stopping() const;

    // Faulty-lift events of the current walk; the polling thread only.
    std::int32_t LiftBreakCount = 0;
    std::atomic<bool>& InLoop = Pause_.InLoop;
    LIFTBLOCK Block;
    std::atomic<std::int32_t> ChannelIndex{0};
    // Polls started and answered since the thread was made; the main window may set them to 0.
    std::atomic<std::int32_t> PollCount{0};
    std::atomic<std::int32_t> AnswerCount{0};
    std::atomic<std::uint32_t> CycleTime{0}; // ms of the last whole cycle, pacing wait included
    std::atomic<std::int32_t> LastLiftBreakCount{0};
    std::atomic<bool> BlinkPhase{false};
    const std::string Host; // host of a network line; empty for a serial line
    const std::int32_t NetPort;
    SDPPARAMS Sdp; // gateway lines: set by the registry before the thread runs
    const bool Debug;
    std::atomic<std::uint8_t> NetPauseSeconds{0}; // set by the control program; network lines only

    // The walk: the polling thread only.
    std::shared_ptr<TGraphPoint> Current; // the record being polled
    TPointId CurrentId = 0;
    std::shared_ptr<TGraphPoint> Source; // the block through which Current is polled
    std::string SourceName;
    std::int32_t WalkIndex = 0;
    bool DuplexTxToggle = false;
    bool DuplexRxToggle = false;
    // The field that the next step of a pipelined service read fills (one per line).
    SharedValue<std::uint8_t>* ServiceReadDestination = nullptr;

    // The pause request: the standing request's number (0 = none) and the number the thread acknowledged.
    std::atomic<std::uint32_t>& PausePending = Pause_.Pending;
    std::atomic<std::uint32_t>& PauseAck = Pause_.Ack;
    std::atomic<std::int32_t> VoiceCommand{0}; // queued by the voice window for a voice hold; low byte sent
    std::atomic<bool> FirstCycleDone{false};

protected:
    void Execute() override;

private:
    // Serves a standing pause request; false when the thread was terminated.
    bool ServicePause();
    void NetworkPause();
    // One walk over PointList; false when the thread must stop.
    bool Walk();
    bool PaceCycle(std::uint32_t startTick);
    void EndCycle(std::uint32_t startTick);
    // Waits until the threads this one replaces are freed; false when the thread must stop.
    bool WaitForPredecessors();
    // Opens the line on LinePort; raises RTS when it opened.
    bool OpenLine();
    // The line is not open: waits ReopenWaitMs and opens it again.
    void ReopenLine();
    // The line could not be opened: every device of the line counts one unanswered poll.
    void MarkDevicesOfLineDown();
    bool SelectNextDevice();
    std::shared_ptr<TGraphPoint> ResolveSource(std::uint8_t kind);
    // Polls the chosen record, or clears the histories of a switched-off one; then the monitoring report.
    void StepChosenDevice();
    void PostCycleLamp();
    void ForgetCurrent();
};
