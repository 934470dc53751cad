#pragma once
// The registry of polling threads: one ComThread per configured line of "Cmv.ini", numbered by build
// order (the channel index), and the table that maps every line number 1..256 to the thread serving it.
// Its operations run on the GUI thread; polling threads and borrowers only read the line table.
#include "devices/lines/zul73gw_stop_polling.h" // StopPolling: set by StopAll, cleared by a build
#include "devices/polling/com_thread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A worker that walks PointList besides the polling threads (the ping thread) and therefore pauses with
// them whenever records are removed.
class PausableWorker {
public:
    virtual ~PausableWorker() = default;
    virtual bool RequestPause() = 0;
    virtual void ReleasePause() = 0;
    virtual bool NotPaused() const = 0;
};

class THREADS {
public:
    static constexpr int LineCount = 256;

    THREADS();
    ~THREADS();
    THREADS(const THREADS&) = delete;
    THREADS& operator=(const THREADS&) = delete;

    // Builds one suspended thread per usable line of "Cmv.ini" and writes "Cmv.log".
    void CreateChannels();
    void ResumeAll();
    // Stops every thread and waits for each; only then are the line table and the list cleared.
    void StopAll();
    // Pauses every polling thread in list order, then the ping thread; when one refuses, those paused are
    // released again and the answer is false.
    bool PauseAll();
    // Releases every thread (and the ping thread) whose pause request stands and is the caller's.
    void ReleaseAll();
    void SetGatewayTimeout(int ms);

    // The thread with that channel index; null outside the list.
    ComThread* GetByIndex(int index) const;
    // The thread serving the zero-based line (a device's Luch); null when none.
    ComThread* GetByRay(std::uint8_t ray) const { return Lines_[ray].load(); }
    // The same, held: the thread object stays alive while a borrower uses its line, even across StopAll.
    std::shared_ptr<ComThread> ShareByRay(std::uint8_t ray) const;
    int Count() const;

    // The ping thread registers itself here when it starts and unregisters (null) before it ends.
    void SetPingThread(PausableWorker* ping);

    // Lines of kinds 0, 1, 2 and 3 built by the last build.
    std::atomic<std::int32_t> SerialLines{0};
    std::atomic<std::int32_t> UdpSerialLines{0};
    std::atomic<std::int32_t> GatewayLines{0};
    std::atomic<std::int32_t> HeadSerialLines{0};

private:
    std::vector<std::shared_ptr<ComThread>> List() const;

    std::array<std::atomic<ComThread*>, LineCount> Lines_{};
    mutable std::mutex Lock_; // ThreadList, Ping_
    std::vector<std::shared_ptr<ComThread>> ThreadList;
    PausableWorker* Ping_ = nullptr;
};

extern THREADS Threads;
// The highest line number configured; 1 at start, raised by every build, never lowered.
extern std::atomic<std::int32_t> MaxRay;

// Rebuilds the polling threads after the lines changed: the gateway time-out lowered to 1 ms so that
// stopping does not wait for gateway answers, stop, build, the time-out set to CmvTimeOut, resume.
void RestartChannels();
