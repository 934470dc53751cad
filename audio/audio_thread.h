#pragma once
// The worker thread of a capture or playback object: it waits for the device's notifications and hands
// each to its owner; the quit message ends it.
#include "audio/wave_device.h"
#include "platform/thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

inline constexpr UINT WM_QUIT = 0x0012;

class TAudioThread : public TThread {
public:
    using Handler = std::function<void(UINT message, WaveBlock* block)>;

    // Starts at once; handler runs on this thread for every message but the quit message.
    explicit TAudioThread(Handler handler);
    ~TAudioThread() override;

    // Queues a message (a device notification); false once the thread has ended.
    bool Post(UINT message, WaveBlock* block);
    // Terminate flag, quit message, wait.
    void Quit();
    // The sink a device posts its notifications to.
    WaveNotify Notify() {
        return [this](UINT message, WaveBlock* block) { Post(message, block); };
    }

protected:
    void Execute() override;

private:
    Handler Handler_;
    std::mutex Lock_;
    std::condition_variable Arrived_;
    std::deque<std::pair<UINT, WaveBlock*>> Messages_;
    bool Ended_ = false;
};

// The threads of the Part's names: one per capture object, one per playback object.
using TAudioInThread = TAudioThread;
using TAudioOutThread = TAudioThread;
