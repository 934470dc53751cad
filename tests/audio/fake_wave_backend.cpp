/*
 * Provides a sound card that a test drives by hand. The backend opens a FakeWaveDevice, remembers
 * it as Current_ and sends the open notification. The device holds the blocks it is given in a
 * queue until the test calls CompleteFront, which fills or records the front block, marks it done
 * and calls the notify callback the way a driver would. Counters and failure settings
 * (BlocksTaken, Resets, FailAddAfter, OpenResult) live on the backend and are shared with its
 * devices under the backend's lock.
 */
#include "tests/audio/fake_wave_backend.h"

#include <algorithm>

// Output devices run from the moment they open; input devices run only after Start.
FakeWaveDevice::FakeWaveDevice(FakeWaveBackend& backend, WaveDirection direction, WaveNotify notify)
    : Backend_(backend), Direction_(direction), Notify_(std::move(notify)),
      Running_(direction == WaveDirection::Output) {}

FakeWaveDevice::~FakeWaveDevice() {
    std::lock_guard lock(Backend_.Lock_);
    // Only the current device clears the pointer, so destroying an older device leaves a newer one
    // reachable.
    if (Backend_.Current_ == this)
        Backend_.Current_ = nullptr;
}

std::uint32_t FakeWaveDevice::AddBuffer(WaveBlock& block) {
    std::lock_guard lock(Lock_);
    // The device lock is taken before the backend lock here and in Reset; keeping that order keeps
    // the two locks from waiting on each other.
    std::lock_guard backendLock(Backend_.Lock_);
    if (Closed_)
        return MMSYSERR_INVALHANDLE;
    // FailAddAfter 0 turns this off. With 3, the first three calls succeed and every later one
    // fails with BlocksTaken held at 3. The count runs across every device of this backend until
    // the test clears it.
    if (Backend_.FailAddAfter && Backend_.BlocksTaken >= Backend_.FailAddAfter)
        return Backend_.FailAddResult;
    ++Backend_.BlocksTaken;
    block.Done = false;
    Queue_.push_back(&block);
    return MMSYSERR_NOERROR;
}

std::uint32_t FakeWaveDevice::Start() {
    std::lock_guard lock(Lock_);
    Running_ = true;
    return MMSYSERR_NOERROR;
}

std::uint32_t FakeWaveDevice::Stop() {
    std::lock_guard lock(Lock_);
    Running_ = false;
    return MMSYSERR_NOERROR;
}

std::uint32_t FakeWaveDevice::Reset() {
    std::lock_guard lock(Lock_);
    {
        std::lock_guard backendLock(Backend_.Lock_);
        ++Backend_.Resets;
    }
    // Each queued block comes back in queue order through the callback, on the caller's thread and
    // before Reset returns; input blocks keep whatever BytesRecorded they had.
    while (!Queue_.empty()) {
        WaveBlock* block = Queue_.front();
        Queue_.pop_front();
        block->Done = true;
        Notify_(Direction_ == WaveDirection::Input ? MM_WIM_DATA : MM_WOM_DONE, block);
    }
    return MMSYSERR_NOERROR;
}

std::uint32_t FakeWaveDevice::Close() {
    std::lock_guard lock(Lock_);
    // Blocks still queued keep the device open; once closed, AddBuffer refuses every block.
    if (!Queue_.empty())
        return WAVERR_STILLPLAYING;
    Closed_ = true;
    Notify_(Direction_ == WaveDirection::Input ? MM_WIM_CLOSE : MM_WOM_CLOSE, nullptr);
    return MMSYSERR_NOERROR;
}

bool FakeWaveDevice::CompleteFront(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(Lock_);
    if (Queue_.empty())
        return false;
    WaveBlock* block = Queue_.front();
    Queue_.pop_front();
    if (Direction_ == WaveDirection::Input) {
        // Bytes past the block's size are dropped: 44 bytes into a 256-byte block record 44, and
        // 300 bytes record 256.
        const std::size_t n = std::min(bytes.size(), block->Data.size());
        std::copy_n(bytes.begin(), n, block->Data.begin());
        block->BytesRecorded = static_cast<std::uint32_t>(n);
    } else {
        Played.insert(Played.end(), block->Data.begin(), block->Data.end());
    }
    block->Done = true;
    Notify_(Direction_ == WaveDirection::Input ? MM_WIM_DATA : MM_WOM_DONE, block);
    return true;
}

// Neither the direction nor the data is checked, so the recorded count may exceed the block's
// size.
bool FakeWaveDevice::CompleteFrontClaiming(std::uint32_t recorded) {
    std::lock_guard lock(Lock_);
    if (Queue_.empty())
        return false;
    WaveBlock* block = Queue_.front();
    Queue_.pop_front();
    block->BytesRecorded = recorded;
    block->Done = true;
    Notify_(MM_WIM_DATA, block);
    return true;
}

std::size_t FakeWaveDevice::QueuedBlocks() {
    std::lock_guard lock(Lock_);
    return Queue_.size();
}

std::vector<std::uint32_t> FakeWaveDevice::QueuedSizes() {
    std::lock_guard lock(Lock_);
    std::vector<std::uint32_t> sizes;
    for (WaveBlock* block : Queue_)
        sizes.push_back(static_cast<std::uint32_t>(block->Data.size()));
    return sizes;
}

bool FakeWaveDevice::Running() {
    std::lock_guard lock(Lock_);
    return Running_;
}

std::vector<std::string> FakeWaveBackend::DeviceNames(WaveDirection direction) {
    if (direction == WaveDirection::Input)
        return InputNames;
    // Output always lists the same single device.
    return {"Динамики"};
}

std::uint32_t FakeWaveBackend::Open(WaveDirection direction, int index, const WaveFormatEx& format,
                                    WaveNotify notify, std::unique_ptr<WaveDevice>& device) {
    // The caller's pointer is cleared first, so a failed open leaves it empty.
    device.reset();
    if (OpenResult != MMSYSERR_NOERROR)
        return OpenResult;
    OpenedIndex = index;
    OpenedFormat = format;
    auto fake = std::make_unique<FakeWaveDevice>(*this, direction, notify);
    {
        std::lock_guard lock(Lock_);
        Current_ = fake.get();
    }
    // The open notification arrives before the device is handed back; a RealAudioIn that never
    // gets it gives up after OpenWaitMs.
    if (SendOpenNotification)
        notify(direction == WaveDirection::Input ? MM_WIM_OPEN : MM_WOM_OPEN, nullptr);
    device = std::move(fake);
    return MMSYSERR_NOERROR;
}

FakeWaveDevice* FakeWaveBackend::Current() {
    std::lock_guard lock(Lock_);
    return Current_;
}
