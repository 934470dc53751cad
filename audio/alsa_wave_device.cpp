/*
 * Runs one ALSA PCM behind a queue of caller blocks. AddBuffer queues blocks, and the device
 * thread started in the constructor either serves a pending Start, Stop or Reset request or does
 * one Step of I/O on the front block. Finish hands each block back through the notify sink. Ask
 * posts one request at a time and waits for Served_ to change, so every PCM call except the final
 * close runs on the device thread. Lock_ guards the queue, offset, flags and request slot. Step
 * works without it and checks afterwards that its block is still in front.
 */
#include "audio/alsa_wave_device.h"

#include "core/files/serial_log.h"

#include <cerrno>

// A zero frame size or poll time becomes 1, so Step never divides by zero and each wait is at
// least a millisecond. Output runs from the start, so queued blocks play without Start. Input
// waits for Start.
AlsaWaveDevice::AlsaWaveDevice(snd_pcm_t* pcm, WaveDirection direction, std::uint32_t frameBytes,
                               WaveNotify notify, std::string name, std::uint32_t pollMs)
    : Pcm_(pcm), Direction_(direction), FrameBytes_(frameBytes ? frameBytes : 1), Notify_(std::move(notify)),
      Name_(std::move(name)), PollMs_(pollMs ? pollMs : 1), Running_(direction == WaveDirection::Output) {
    Notify_(Direction_ == WaveDirection::Input ? MM_WIM_OPEN : MM_WOM_OPEN, nullptr);
    Thread_ = std::thread([this] { Run(); });
}

// The thread ends before the PCM is closed. Close nulls Pcm_, so a device closed by Close is not
// closed again here.
AlsaWaveDevice::~AlsaWaveDevice() {
    EndThread();
    if (Pcm_)
        snd_pcm_close(Pcm_);
}

// Waking every waiter releases both the device thread and any Ask still waiting, and that Ask
// answers MMSYSERR_INVALHANDLE. After the first join, joinable() is false, so the destructor after
// Close does not join again.
void AlsaWaveDevice::EndThread() {
    {
        std::lock_guard lock(Lock_);
        Closing_ = true;
    }
    Changed_.notify_all();
    if (Thread_.joinable())
        Thread_.join();
}

// The block stays the caller's. Only its pointer is queued until Finish hands it back. For input,
// BytesRecorded starts at 0 because Finish sets it from the offset.
std::uint32_t AlsaWaveDevice::AddBuffer(WaveBlock& block) {
    std::lock_guard lock(Lock_);
    if (Closed_)
        return MMSYSERR_INVALHANDLE;
    if (Failed_)
        return MMSYSERR_NODRIVER;
    if (block.Data.empty())
        return MMSYSERR_INVALPARAM;
    block.Done = false;
    if (Direction_ == WaveDirection::Input)
        block.BytesRecorded = 0;
    Queue_.push_back(&block);
    Changed_.notify_all();
    return MMSYSERR_NOERROR;
}

// Served_ is compared with its value at posting time rather than watching Request_, because
// another caller may post a new request before this one wakes.
std::uint32_t AlsaWaveDevice::Ask(Request request) {
    std::unique_lock lock(Lock_);
    if (Closed_)
        return MMSYSERR_INVALHANDLE;
    // One request at a time; the device thread answers between two steps of at most PollMs.
    Changed_.wait(lock, [this] { return Request_ == Request::None || Closing_; });
    if (Closing_)
        return MMSYSERR_INVALHANDLE;
    Request_ = request;
    const std::uint64_t mark = Served_;
    Changed_.notify_all();
    Changed_.wait(lock, [&] { return Served_ != mark || Closing_; });
    return Served_ != mark ? RequestResult_ : MMSYSERR_INVALHANDLE;
}

std::uint32_t AlsaWaveDevice::Start() {
    return Ask(Request::Start);
}

std::uint32_t AlsaWaveDevice::Stop() {
    return Ask(Request::Stop);
}

std::uint32_t AlsaWaveDevice::Reset() {
    return Ask(Request::Reset);
}

// While any block is queued, Close answers WAVERR_STILLPLAYING, so the caller resets first.
// EndThread runs outside the lock because it takes the lock itself and joins a thread that needs
// it.
std::uint32_t AlsaWaveDevice::Close() {
    {
        std::lock_guard lock(Lock_);
        if (Closed_)
            return MMSYSERR_INVALHANDLE;
        if (!Queue_.empty())
            return WAVERR_STILLPLAYING;
    }
    EndThread();
    snd_pcm_close(Pcm_);
    Pcm_ = nullptr;
    {
        std::lock_guard lock(Lock_);
        Closed_ = true;
    }
    Notify_(Direction_ == WaveDirection::Input ? MM_WIM_CLOSE : MM_WOM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

// The caller holds the lock and the queue is not empty. Offset_ returns to 0 for the next block.
void AlsaWaveDevice::Finish() {
    WaveBlock* block = Queue_.front();
    Queue_.pop_front();
    if (Direction_ == WaveDirection::Input)
        block->BytesRecorded = static_cast<std::uint32_t>(Offset_);
    block->Done = true;
    Offset_ = 0;
    Notify_(Direction_ == WaveDirection::Input ? MM_WIM_DATA : MM_WOM_DONE, block);
}

// Every request, whatever its result, bumps Served_ and frees the slot, which is what the waits in
// Ask rely on.
void AlsaWaveDevice::Serve(Request request) {
    std::uint32_t result = MMSYSERR_NOERROR;
    switch (request) {
    case Request::Start:
        if (Failed_) {
            result = MMSYSERR_NODRIVER;
        } else if (Direction_ == WaveDirection::Input) {
            Running_ = true;
        } else {
            // If unpausing fails, the PCM is prepared again, and writing starts it anew.
            if (Paused_ && snd_pcm_pause(Pcm_, 0) < 0)
                snd_pcm_prepare(Pcm_);
            Paused_ = false;
            Running_ = true;
        }
        break;
    case Request::Stop:
        // Input drops what the card holds and prepares again, so the next Step restarts it. A
        // partly filled block comes back with what it has: 4096 bytes read of 16384 give
        // BytesRecorded 4096.
        if (Direction_ == WaveDirection::Input) {
            snd_pcm_drop(Pcm_);
            snd_pcm_prepare(Pcm_);
            Running_ = false;
            if (!Queue_.empty() && Offset_ > 0)
                Finish();
        } else {
            // A card that cannot pause plays out what it holds; no new block is taken meanwhile.
            if (Running_ && snd_pcm_state(Pcm_) == SND_PCM_STATE_RUNNING && snd_pcm_pause(Pcm_, 1) == 0)
                Paused_ = true;
            Running_ = false;
        }
        break;
    // Every queued block comes back done. Output keeps its Running_ value, so blocks queued later
    // play at once unless Stop was called.
    case Request::Reset:
        snd_pcm_drop(Pcm_);
        snd_pcm_prepare(Pcm_);
        Paused_ = false;
        if (Direction_ == WaveDirection::Input)
            Running_ = false;
        while (!Queue_.empty())
            Finish();
        break;
    case Request::None:
        break;
    }
    RequestResult_ = result;
    ++Served_;
    Request_ = Request::None;
    Changed_.notify_all();
}

// Run's wait needs Failed_ to be 0 before it takes a block, so a failed device only serves
// requests and closes.
void AlsaWaveDevice::Fail(int error) {
    std::lock_guard lock(Lock_);
    Failed_ = error;
    Running_ = false;
    while (!Queue_.empty())
        Finish();
    if (SerialLog)
        SerialLog->Write("Звуковое устройство " + Name_ + ": " + snd_strerror(error));
}

// Requests are served before closing is checked. I/O runs outside the lock, so AddBuffer and Ask
// are not held up for a whole poll wait.
void AlsaWaveDevice::Run() {
    for (;;) {
        WaveBlock* block = nullptr;
        std::size_t offset = 0;
        {
            std::unique_lock lock(Lock_);
            Changed_.wait(lock, [this] {
                return Closing_ || Request_ != Request::None || (Running_ && !Failed_ && !Queue_.empty());
            });
            if (Request_ != Request::None) {
                Serve(Request_);
                continue;
            }
            if (Closing_)
                return;
            block = Queue_.front();
            offset = Offset_;
        }
        Step(block, offset);
    }
}

// Moves as many whole frames as remain: 4-byte frames, a 10000-byte block and offset 8000 give 500
// frames. A short read or write only advances the offset.
void AlsaWaveDevice::Step(WaveBlock* block, std::size_t offset) {
    const bool input = Direction_ == WaveDirection::Input;
    // After Stop or Reset the input PCM is left prepared, and it is started again here on the
    // device thread.
    if (input && snd_pcm_state(Pcm_) == SND_PCM_STATE_PREPARED)
        snd_pcm_start(Pcm_);
    const int ready = snd_pcm_wait(Pcm_, static_cast<int>(PollMs_));
    snd_pcm_sframes_t done = 0;
    if (ready > 0) {
        const auto frames = static_cast<snd_pcm_uframes_t>((block->Data.size() - offset) / FrameBytes_);
        std::uint8_t* at = block->Data.data() + offset;
        done = frames == 0 ? 0 : input ? snd_pcm_readi(Pcm_, at, frames) : snd_pcm_writei(Pcm_, at, frames);
    } else if (ready < 0) {
        done = ready;
    } else {
        return; // nothing yet: look at the requests again
    }
    if (done == -EAGAIN)
        return;
    if (done < 0) {
        // An overrun, underrun or suspend is recovered; anything else (the device is gone) ends it.
        const int recovered = snd_pcm_recover(Pcm_, static_cast<int>(done), 1);
        if (recovered < 0)
            Fail(static_cast<int>(done));
        return;
    }
    std::lock_guard lock(Lock_);
    if (Queue_.empty() || Queue_.front() != block || Offset_ != offset)
        return; // a request handed the block back meanwhile
    Offset_ += static_cast<std::size_t>(done) * FrameBytes_;
    // A tail shorter than one frame is never moved: with 10002 bytes and 4-byte frames, the block
    // is finished with its last 2 bytes untouched.
    if (block->Data.size() - Offset_ < FrameBytes_)
        Finish();
}
