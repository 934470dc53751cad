#pragma once
// The ping thread: one background thread for the devices that are not on a line but on the network. It
// walks PointList over and over; network equipment (kind 17) is watched by ICMP echo, Ethernet access
// blocks (kind 18) are polled by UDP status packets, take their key events into the event journal and
// get their outputs switched. Every result goes into the record's link history and to its owner window.
//
// The thread pauses with the polling threads (THREADS::PauseAll): it acknowledges a pause request
// between two devices and then touches no record until the request is withdrawn.
#include "core/record/graph_point.h"
#include "devices/ping/ping.h"
#include "devices/polling/pause_handshake.h"
#include "devices/polling/threads_registry.h"
#include "platform/thread.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class TUDP;

struct PingThreadSettings {
    static constexpr std::uint16_t DefaultAccessBlockPort = 1030;

    // [Setup] LocalNetInterface: local address of the access blocks' sockets; empty = any interface.
    std::string LocalNetInterface;
    // UDP port of the access blocks.
    std::uint16_t AccessBlockPort = DefaultAccessBlockPort;
    // Makes the thread's ICMP echo; empty = the system's.
    std::function<std::unique_ptr<TPing>()> MakePing;
};

class TPingThread : public TThread, public PausableWorker {
public:
    static constexpr std::chrono::milliseconds StepSleep{10};
    static constexpr int DefaultPingTimeOut = 2000;

    // Registers with Threads as its ping thread at once, so that a pause never misses it.
    TPingThread(bool createSuspended, PingThreadSettings settings);
    ~TPingThread() override;

    // Pause handshake, as the polling threads: true once the thread stays off PointList for the caller
    // (at once when it is not in its loop); waits up to 2 s for an older request and 5 s for the
    // acknowledgement. The caller gives it back by ReleasePause; the same caller may nest.
    bool RequestPause() override { return Pause_.Request(); }
    void ReleasePause() override { Pause_.Release(); }
    bool NotPaused() const override { return Pause_.NotPaused(); }

    const PingThreadSettings Settings;

protected:
    void Execute() override;

private:
    // One walk over PointList; false when the thread must stop.
    bool Pass();
    // Waits until OprosPeriod has passed since the pass began; false when the thread must stop.
    bool WaitForNextPass(std::uint32_t startTick);
    bool ServicePause();
    void Step();
    void StepNetworkDevice();
    void StepAccessBlock();
    bool Due() const;
    void ClearHistory();
    // The record was removed or replaced at its position, or the thread is ending.
    bool PointGone() const;
    void Report(bool answered);
    void ReportPingUnavailable();
    void Forget();

    // Access block (ping_thread_block.cpp): -1 no poll made, 0 no answer, 1 answered.
    int PollAccessBlock();
    std::shared_ptr<TUDP> BlockSocket();
    int Tries() const;
    bool SendOrder(TUDP& socket, std::uint8_t code, std::initializer_list<std::uint8_t> data);
    bool AskStatus(TUDP& socket, TKindArea::StatusRecordBytes& record);
    // False when the door had to be opened and the block did not acknowledge.
    bool TakeKeyEvent(TUDP& socket, const TKindArea::StatusRecordBytes& record);
    void SwitchOutputs(TUDP& socket, TKindArea::StatusRecordBytes& record);

    // The walk: the thread only.
    std::size_t Index = 0;
    std::shared_ptr<TGraphPoint> Point;
    TPointId PointId = 0;
    std::string Name; // for diagnosis
    std::unique_ptr<TPing> Ping;
    bool PingUnavailableLogged = false;

    PauseHandshake Pause_;
};

// Starts the ping thread unless there is one; only when PointList holds a switched-on device of kind 17
// or 18. The settings come from "Lift.ini" ([Setup] LocalNetInterface) when it is open.
void StartPingThread();
void StartPingThread(const PingThreadSettings& settings);
// Stops the ping thread, waits for it and frees it; nothing when there is none.
void StopPingThread();
// A ping thread exists.
bool PingThreadExists();
