#pragma once
// A sound card for tests: blocks handed to a device wait until the test completes them, and every call
// is counted, so ring feeding and overflow are shown block by block.
#include "audio/wave_device.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class FakeWaveBackend;

class FakeWaveDevice : public WaveDevice {
public:
    FakeWaveDevice(FakeWaveBackend& backend, WaveDirection direction, WaveNotify notify);
    ~FakeWaveDevice() override;

    std::uint32_t AddBuffer(WaveBlock& block) override;
    std::uint32_t Start() override;
    std::uint32_t Stop() override;
    std::uint32_t Reset() override;
    std::uint32_t Close() override;

    // Input: fills the front block with the bytes (count as recorded) and hands it back. Output: hands
    // the front block back and appends its bytes to Played. False when no block is queued.
    bool CompleteFront(const std::vector<std::uint8_t>& bytes = {});
    // Input: hands back the front block claiming a recorded count (for counts beyond the block).
    bool CompleteFrontClaiming(std::uint32_t recorded);
    std::size_t QueuedBlocks();
    std::vector<std::uint32_t> QueuedSizes();
    bool Running();

    std::vector<std::uint8_t> Played;

private:
    FakeWaveBackend& Backend_;
    const WaveDirection Direction_;
    const WaveNotify Notify_;
    std::mutex Lock_;
    std::deque<WaveBlock*> Queue_;
    bool Running_;
    bool Closed_ = false;
};

class FakeWaveBackend : public WaveBackend {
public:
    std::vector<std::string> DeviceNames(WaveDirection direction) override;
    std::uint32_t Open(WaveDirection direction, int index, const WaveFormatEx& format, WaveNotify notify,
                       std::unique_ptr<WaveDevice>& device) override;

    // The device open now (null when none).
    FakeWaveDevice* Current();

    std::vector<std::string> InputNames{"Микрофон", "Line In"};
    std::uint32_t OpenResult = MMSYSERR_NOERROR;
    bool SendOpenNotification = true;
    // AddBuffer answers this once the device has taken this many blocks in all (0: never).
    std::uint32_t FailAddAfter = 0;
    std::uint32_t FailAddResult = MMSYSERR_NODRIVER;

    int OpenedIndex = -2;
    WaveFormatEx OpenedFormat;
    std::uint32_t BlocksTaken = 0;
    std::uint32_t Resets = 0;

private:
    friend class FakeWaveDevice;
    std::mutex Lock_;
    FakeWaveDevice* Current_ = nullptr;
};
