#pragma once
// What the capture and playback objects share: the sizes and format, the device and its blocks, the ring
// under Lock, the worker thread and the waits of open and close.
#include "audio/audio_ring.h"
#include "audio/audio_thread.h"
#include "audio/wave_device.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class RealAudioBase {
public:
    RealAudioBase(const RealAudioBase&) = delete;
    RealAudioBase& operator=(const RealAudioBase&) = delete;

    std::uint32_t BlockBytesWanted = 0;
    std::uint32_t BlockCount = 0; // 0: 8
    std::atomic<std::uint32_t> LastResult{0};
    HWND NotifyWindow = 0;
    const WaveFormatEx* Format = nullptr; // when set, used in place of the three values below
    int SamplesPerSec = 8000;
    int BitsPerSample = 16;
    int Channels = 1;

    // Waits: for the open notification, for the close notification, and for the blocks to come back
    // after a reset (not limited by the device's contract; a bound so that a broken driver cannot hang).
    std::uint32_t OpenWaitMs = 1000;
    std::uint32_t CloseWaitMs = 1000;
    std::uint32_t ResetWaitMs = 2000;

    std::uint32_t BlockBytes() const { return BlockBytes_; }
    std::uint32_t RingBytes() const { return RingBytes_; }
    std::uint32_t Queued() const { return Queued_.load(); }
    bool Opened() const { return Opened_.load(); }
    bool IsOpen() const { return Device_ != nullptr; }
    std::uint32_t BlockCounter() const { return BlockCounter_.load(); }
    std::uint32_t WritePos() const;
    std::uint32_t ReadPos() const;

protected:
    RealAudioBase(WaveDirection direction, std::uint32_t ringBytes, std::uint32_t blockBytes,
                  std::uint32_t blockCount, WaveBackend& backend);
    ~RealAudioBase();

    // Opens the device and waits for its open notification.
    bool OpenDevice(int index);
    // Resets when blocks are queued, waits for them, closes and waits for the close notification.
    bool CloseDevice();
    // Resets the device when blocks are queued and waits until they are all back.
    void ResetAndWait();
    // Steps 1 to 4 of preparing: block size, ring size, block count.
    bool SizeBlocks();
    // A new zero-filled block of BlockBytes, kept in Blocks_ (caller holds Lock).
    WaveBlock* NewBlock();
    // Removes and frees a block (caller holds Lock).
    void FreeBlock(WaveBlock* block);
    // The open and close notifications; the rest goes to HandleBlock.
    void HandleMessage(UINT message, WaveBlock* block);
    virtual void HandleBlock(WaveBlock* block) = 0;
    // Notifies the waits of open, close and reset.
    void Signal();
    // Stops and joins the worker (for the subclass destructor) and frees every block.
    void EndThread();
    std::uint32_t Alignment() const;

    const WaveDirection Direction_;
    WaveBackend& Backend_;
    mutable std::mutex Lock;
    AudioRing Ring_;
    std::list<std::unique_ptr<WaveBlock>> Blocks_;
    std::uint32_t BlockBytes_ = 0;
    std::uint32_t RingBytes_ = 0;
    std::atomic<std::uint32_t> Queued_{0};
    std::unique_ptr<WaveDevice> Device_;
    std::atomic<bool> Resetting_{false};
    std::atomic<bool> Opened_{false};
    std::atomic<std::uint32_t> BlockCounter_{0};
    std::unique_ptr<TAudioThread> Thread_;
    // The first parameter of the messages to NotifyWindow: the capture or playback object itself.
    WPARAM NotifyParam_ = 0;

private:
    template <class Ready> bool WaitFor(std::uint32_t ms, Ready ready);
    std::mutex SignalLock_;
    std::condition_variable Signalled_;
};
