#pragma once
// The registry of polling threads: one ComThread per configured line of "Cmv.ini", numbered by build
// order (the channel index), and the table that maps every line number 1..256 to the thread serving it.
// Its operations run on the GUI thread; polling threads and borrowers only read the line table.
#include "devices/lines/zul73gw_stop_polling.h" // StopPolling: set by StopAll, cleared by a build
#include "devices/polling/com_thread.h"
#include "devices/polling/thread_reaper.h"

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

    // Builds one suspended thread per usable line of "Cmv.ini" (read once) and writes "Cmv.log". Nothing
    // is opened here: each thread opens its line when it starts, once the threads of the build before
    // have ended, and adds the result to "Cmv.log".
    void CreateChannels();
    void ResumeAll();
    // Clears the line table and the list and tells every thread to stop; returns at once. The threads end
    // and are freed on a thread of their own (an exchange in progress is not waited for).
    void StopAll();
    // Waits until every stopped thread has ended and is freed: at shut-down, before what the threads use
    // goes.
    void WaitForStopped();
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

    // A thread of the list opened its line, or failed to: the result goes to "Cmv.log".
    void LogLineOpen(const ComThread& thread, bool opened);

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
    mutable std::mutex Lock_; // ThreadList, Ping_, Stopped_
    std::vector<std::shared_ptr<ComThread>> ThreadList;
    PausableWorker* Ping_ = nullptr;
    std::vector<std::weak_ptr<const int>> Stopped_; // lines of stopped threads that may not be freed yet
    std::mutex LogLock_;                            // "Cmv.log"
    ThreadReaper Reaper_;
};

extern THREADS Threads;
// The highest line number configured; 1 at start, raised by every build, never lowered.
extern std::atomic<std::int32_t> MaxRay;

// Rebuilds the polling threads after the lines changed: the gateway time-out lowered to 1 ms so that
// stopping threads do not wait for gateway answers, stop, build, the time-out set to CmvTimeOut, resume.
// Returns without waiting for the old threads; the new ones open their lines once those have ended.
void RestartChannels();
