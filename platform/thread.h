#pragma once
// Thread objects: a subclass overrides Execute; the owner starts, stops and joins it.
//
// A virtual Execute cannot start from the base constructor, so a thread made "running"
// (createSuspended false) is started by the subclass at the end of its own constructor
// (StartUnlessSuspended) or by the owner (Start). Threads never detach and never free
// themselves: the owner calls Terminate and WaitFor before freeing what the thread uses.
//
// Members of a subclass die before the base destructor runs, so a subclass whose Execute uses
// its own members calls StopThread() first thing in its destructor. The base destructor stops
// and joins too, but only as a last resort.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class TThread {
public:
    explicit TThread(bool createSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts Execute on a new thread; later calls do nothing.
    void Start();
    void Resume() { Start(); }

    // Asks Execute to end: sets the flag and wakes SleepOrTerminated.
    void Terminate();
    bool Terminated() const { return Terminated_.load(); }

    // Waits until Execute has returned. Returns at once when the thread was never started or is
    // already joined; safe from several threads at once. Called from the thread itself it
    // returns at once.
    void WaitFor();
    // True once Execute has returned.
    bool Finished() const { return Finished_.load(); }
    bool Started() const { return Started_.load(); }
    bool CreatedSuspended() const { return CreatedSuspended_; }

    // An exception that escaped Execute, or null.
    std::exception_ptr FatalException() const;

protected:
    virtual void Execute() = 0;

    // Sleeps for the time given or until Terminate, whichever comes first.
    // True when the thread is asked to end.
    bool SleepOrTerminated(std::chrono::milliseconds time);

    // For subclass constructors: Start unless constructed suspended.
    void StartUnlessSuspended();
    // For subclass destructors: Terminate and WaitFor.
    void StopThread();

private:
    void Run();

    const bool CreatedSuspended_;
    std::atomic<bool> Started_{false};
    std::atomic<bool> Terminated_{false};
    std::atomic<bool> Finished_{false};

    mutable std::mutex LifeLock_; // start and join
    std::thread Thread_;
    std::atomic<std::thread::id> ThreadId_{};

    mutable std::mutex WakeLock_; // sleeping, the flag's wake-up and the fatal exception
    std::exception_ptr FatalException_;
    std::condition_variable Wake_;
};
