#pragma once
// Capture from a wave-input device into a ring that the caller reads at its own pace.
#include "audio/real_audio_base.h"

#include <functional>

class RealAudioIn : public RealAudioBase {
public:
    RealAudioIn(std::uint32_t ringBytes, std::uint32_t blockBytes, std::uint32_t blockCount,
                WaveBackend& backend = DefaultWaveBackend());
    ~RealAudioIn();

    // device: index among the backend's input devices, -1 the default device.
    bool Open(int device);
    bool Close();
    bool Start();
    bool Stop();
    bool OpenAndStart(int device);
    bool StopAndClose();

    std::uint32_t Available();
    std::uint32_t Read(void* buffer, std::uint32_t n);
    void PutBack(std::uint32_t n);
    void DropPending();

    // Set when captured data had to be dropped because the ring was full; never cleared here.
    std::atomic<bool> Overflow{false};
    // Runs on the capture thread after each captured block.
    std::function<void(RealAudioIn&)> OnBlock;

    bool Started() const { return Started_.load(); }
    std::uint32_t TotalBytes() const { return TotalBytes_.load(); }

private:
    bool PrepareBlocks();
    void HandleBlock(WaveBlock* block) override;

    std::atomic<bool> Started_{false};
    std::atomic<std::uint32_t> TotalBytes_{0};
};
