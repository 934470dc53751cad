/*
 * Machinery shared by capture and playback. The constructor creates the worker, whose callback
 * routes device messages into HandleMessage: open and close notifications set Opened_ and wake
 * WaitFor through Signal, and each returned block goes to the subclass's HandleBlock. Ring_,
 * Blocks_ and Device_ are guarded by Lock, while Opened_ and Queued_ are atomics that the waits
 * test. OpenDevice comes first, SizeBlocks then runs inside the subclass's prepare step,
 * CloseDevice resets and waits for blocks, and the subclass destructor ends with EndThread.
 */
#include "audio/real_audio_base.h"

#include "core/files/serial_log.h"

#include <chrono>

RealAudioBase::RealAudioBase(WaveDirection direction, std::uint32_t ringBytes, std::uint32_t blockBytes,
                             std::uint32_t blockCount, WaveBackend& backend)
    : BlockBytesWanted(blockBytes), BlockCount(blockCount), Direction_(direction), Backend_(backend),
      RingBytes_(ringBytes) {
    // The callback captures this, so the worker must be stopped before the object's members are
    // destroyed.
    Thread_ = std::make_unique<TAudioThread>(
        [this](UINT message, WaveBlock* block) { HandleMessage(message, block); });
}

RealAudioBase::~RealAudioBase() {
    EndThread();
}

// The worker is quit first so that no message arrives while the device, the blocks and the ring
// are freed under Lock.
void RealAudioBase::EndThread() {
    if (Thread_)
        Thread_->Quit();
    std::lock_guard lock(Lock);
    Device_.reset();
    Blocks_.clear();
    Ring_.Free();
}

std::uint32_t RealAudioBase::WritePos() const {
    std::lock_guard lock(Lock);
    return Ring_.WritePos;
}

std::uint32_t RealAudioBase::ReadPos() const {
    std::lock_guard lock(Lock);
    return Ring_.ReadPos;
}

template <class Ready> bool RealAudioBase::WaitFor(std::uint32_t ms, Ready ready) {
    std::unique_lock lock(SignalLock_);
    // Returns the predicate's value: false only when the time ran out with it still false.
    return Signalled_.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

void RealAudioBase::Signal() {
    { std::lock_guard lock(SignalLock_); }
    Signalled_.notify_all();
}

std::uint32_t RealAudioBase::Alignment() const {
    if (Format)
        return Format->BlockAlign;
    // Without Format: bytes per sample, rounded up, times channels; 12 bits in stereo gives
    // (12+7)/8*2 = 4. Zero when either value is not positive.
    if (BitsPerSample <= 0 || Channels <= 0)
        return 0;
    return static_cast<std::uint32_t>((BitsPerSample + 7) / 8 * Channels);
}

bool RealAudioBase::OpenDevice(int index) {
    if (Device_)
        return true;
    const WaveFormatEx format = Format ? *Format
                                       : MakePcmFormat(static_cast<std::uint32_t>(SamplesPerSec),
                                                       static_cast<std::uint16_t>(BitsPerSample),
                                                       static_cast<std::uint16_t>(Channels));
    std::unique_ptr<WaveDevice> device;
    // Device notifications are sent to the worker, not to the calling thread.
    LastResult = Backend_.Open(Direction_, index, format, Thread_->Notify(), device);
    if (LastResult != MMSYSERR_NOERROR || !device)
        return false;
    Device_ = std::move(device);
    // Open counts only if the open notification arrives within OpenWaitMs; otherwise the device is
    // closed again.
    if (WaitFor(OpenWaitMs, [this] { return Opened_.load(); }))
        return true;
    CloseDevice();
    return false;
}

void RealAudioBase::ResetAndWait() {
    // With nothing queued there is no reset, and Resetting_ is left as it is.
    if (Queued_ == 0)
        return;
    {
        // Under the lock: a block the worker hands back to the device either goes before the reset (and
        // the reset returns it) or sees the flag and is freed.
        std::lock_guard lock(Lock);
        Resetting_ = true;
    }
    // The returned blocks reach HandleBlock, which frees them while Resetting_ is set and
    // decrements Queued_. A timeout is only logged.
    LastResult = Device_->Reset();
    if (!WaitFor(ResetWaitMs, [this] { return Queued_ == 0; }) && SerialLog)
        SerialLog->Write("Звуковое устройство не вернуло блоки после сброса");
}

bool RealAudioBase::CloseDevice() {
    if (!Device_)
        return true;
    ResetAndWait();
    LastResult = Device_->Close();
    const bool closed = WaitFor(CloseWaitMs, [this] { return !Opened_.load(); });
    // The device is gone either way: without its close notification the handle still must not be
    // reused, and every block it held has come back (Close refuses while blocks are queued).
    std::unique_ptr<WaveDevice> device;
    {
        std::lock_guard lock(Lock); // the worker reads the device under the lock
        device = std::move(Device_);
    }
    // The device is destroyed outside Lock.
    device.reset();
    // Forced to false even when the close notification never came.
    Opened_ = false;
    return closed && LastResult == MMSYSERR_NOERROR;
}

bool RealAudioBase::SizeBlocks() {
    const std::uint32_t align = Alignment();
    // Rounds down to a multiple of the alignment, with at least one frame: wanted 1000 with align
    // 4 stays 1000, and wanted 3 becomes 0 and then 4. False when there is no alignment.
    std::uint32_t bytes = align ? BlockBytesWanted / align * align : 0;
    if (bytes == 0)
        bytes = align;
    if (bytes == 0)
        return false;
    BlockBytes_ = bytes;
    if (RingBytes_ == 0)
        RingBytes_ = 32768;
    if (BlockBytes_ > RingBytes_) {
        // A block larger than the ring makes the ring four blocks long, and it is allocated here.
        RingBytes_ = 4 * BlockBytes_;
        std::lock_guard lock(Lock);
        Ring_.Allocate(RingBytes_);
    }
    if (BlockCount == 0)
        BlockCount = 8;
    return true;
}

// Blocks_ keeps ownership; the pointer stays valid until FreeBlock or EndThread.
WaveBlock* RealAudioBase::NewBlock() {
    auto block = std::make_unique<WaveBlock>();
    block->Data.assign(BlockBytes_, 0);
    Blocks_.push_back(std::move(block));
    return Blocks_.back().get();
}

void RealAudioBase::FreeBlock(WaveBlock* block) {
    // Removes by identity; a pointer not in the list changes nothing.
    Blocks_.remove_if([block](const std::unique_ptr<WaveBlock>& b) { return b.get() == block; });
}

void RealAudioBase::HandleMessage(UINT message, WaveBlock* block) {
    switch (message) {
    case MM_WIM_OPEN:
    case MM_WOM_OPEN:
        Opened_ = true;
        Signal();
        if (NotifyWindow)
            PostMessage(NotifyWindow, message, NotifyParam_, 0);
        break;
    case MM_WIM_CLOSE:
    case MM_WOM_CLOSE:
        Opened_ = false;
        Signal();
        if (NotifyWindow)
            PostMessage(NotifyWindow, message, NotifyParam_, 0);
        break;
    case MM_WIM_DATA:
    case MM_WOM_DONE:
        if (block)
            HandleBlock(block);
        // Signal comes after HandleBlock, so a reset wait sees the updated Queued_.
        Signal();
        break;
    default:
        break;
    }
}
