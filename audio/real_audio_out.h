#pragma once
// Playback on the default wave-output device of whatever the caller writes into the ring.
#include "audio/real_audio_base.h"

#include <functional>

class RealAudioOut : public RealAudioBase {
public:
    RealAudioOut(std::uint32_t ringBytes, std::uint32_t blockBytes, std::uint32_t blockCount,
                 WaveBackend& backend = DefaultWaveBackend());
    ~RealAudioOut();

    // Opens the backend's default output device.
    bool Open();
    bool Close();
    bool Start();
    bool Stop();
    bool OpenAndStart();
    bool StopAndClose();

    // False when n is 0 or the ring has less free space than n (nothing written).
    bool Write(const void* data, std::uint32_t n);
    std::uint32_t FreeSpace();
    void ClearBuffer();

    // Runs on the playback thread after each block the device has finished.
    std::function<void(RealAudioOut&)> OnBlock;

    bool Playing() const { return Playing_.load(); }

private:
    bool PrepareBlocks();
    // Hands the device blocks from the ring while it has room and the ring a block's worth (caller holds
    // Lock).
    void FeedLocked();
    void HandleBlock(WaveBlock* block) override;

    std::atomic<bool> Playing_{false};
};
