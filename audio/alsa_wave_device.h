#pragma once
// One open ALSA PCM with the thread that fills or plays the queued blocks. Every call on the PCM runs on
// that thread: the caller's Start, Stop and Reset are requests it answers between two steps of I/O.
#include "audio/wave_device.h"

#include <alsa/asoundlib.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class AlsaWaveDevice : public WaveDevice {
public:
    AlsaWaveDevice(snd_pcm_t* pcm, WaveDirection direction, std::uint32_t frameBytes, WaveNotify notify,
                   std::string name, std::uint32_t pollMs);
    ~AlsaWaveDevice() override;

    std::uint32_t AddBuffer(WaveBlock& block) override;
    std::uint32_t Start() override;
    std::uint32_t Stop() override;
    std::uint32_t Reset() override;
    std::uint32_t Close() override;

private:
    enum class Request { None, Start, Stop, Reset };

    std::uint32_t Ask(Request request);
    void Run();
    // Handles a request on the device thread (lock held).
    void Serve(Request request);
    // One step of I/O on the front block; the lock is not held.
    void Step(WaveBlock* block, std::size_t offset);
    // Hands back the front block (lock held).
    void Finish();
    // An error ALSA could not recover from: every block comes back, the device takes no more.
    void Fail(int error);
    void EndThread();

    snd_pcm_t* Pcm_;
    const WaveDirection Direction_;
    const std::uint32_t FrameBytes_;
    const WaveNotify Notify_;
    const std::string Name_;
    const std::uint32_t PollMs_;

    std::mutex Lock_;
    std::condition_variable Changed_;
    std::deque<WaveBlock*> Queue_;
    std::size_t Offset_ = 0; // bytes done of the front block
    bool Running_;
    bool Paused_ = false;
    bool Closing_ = false;
    bool Closed_ = false;
    int Failed_ = 0; // the ALSA error that ended the device
    Request Request_ = Request::None;
    std::uint32_t RequestResult_ = 0;
    std::uint64_t Served_ = 0;
    std::thread Thread_;
};
