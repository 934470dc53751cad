/*
 * Playback. Write puts bytes into the ring, and FeedLocked at once copies whole blocks from it to
 * the device, up to BlockCount queued. Each finished block returns to HandleBlock, which refills
 * it from the ring when a full block is there, otherwise frees it, and then feeds more. Less than
 * a block stays in the ring until more is written. Start prepares the ring and starts the device;
 * Stop stops it and empties the ring.
 */
#include "audio/real_audio_out.h"

RealAudioOut::RealAudioOut(std::uint32_t ringBytes, std::uint32_t blockBytes, std::uint32_t blockCount,
                           WaveBackend& backend)
    : RealAudioBase(WaveDirection::Output, ringBytes, blockBytes, blockCount, backend) {
    NotifyParam_ = reinterpret_cast<WPARAM>(this);
}

RealAudioOut::~RealAudioOut() {
    if (Playing_)
        Stop();
    Close();
    EndThread();
}

bool RealAudioOut::Open() {
    if (IsOpen())
        return true;
    BlockCounter_ = 0;
    // -1 selects the default device.
    return OpenDevice(-1);
}

bool RealAudioOut::Close() {
    if (!IsOpen())
        return true;
    const bool closed = CloseDevice();
    Playing_ = false;
    return closed;
}

bool RealAudioOut::PrepareBlocks() {
    if (!IsOpen() || !SizeBlocks())
        return false;
    std::lock_guard lock(Lock);
    // Allocated on every start, not only the first.
    Ring_.Allocate(RingBytes_);
    if (!Ring_.Allocated()) {
        Device_->Reset();
        return false;
    }
    return true;
}

bool RealAudioOut::Start() {
    if (!IsOpen())
        return false;
    if (Playing_)
        return true;
    BlockCounter_ = 0;
    if (!PrepareBlocks())
        return false;
    LastResult = Device_->Start();
    if (LastResult != MMSYSERR_NOERROR)
        return false;
    Playing_ = true;
    return true;
}

bool RealAudioOut::Stop() {
    if (!IsOpen())
        return false;
    if (!Playing_)
        return true;
    LastResult = Device_->Stop();
    // The ring is emptied, so blocks still returning from the device find no full block and are
    // freed.
    ClearBuffer();
    if (LastResult == MMSYSERR_NOERROR)
        Playing_ = false;
    return !Playing_;
}

bool RealAudioOut::OpenAndStart() {
    return Open() && Start();
}

bool RealAudioOut::StopAndClose() {
    Stop();
    return Close();
}

bool RealAudioOut::Write(const void* data, std::uint32_t n) {
    std::lock_guard lock(Lock);
    // All or nothing: a write larger than the free space stores no bytes.
    if (n == 0 || Ring_.FreeSpace() < n)
        return false;
    Ring_.Put(static_cast<const std::uint8_t*>(data), n);
    FeedLocked();
    return true;
}

std::uint32_t RealAudioOut::FreeSpace() {
    std::lock_guard lock(Lock);
    return Ring_.FreeSpace();
}

void RealAudioOut::ClearBuffer() {
    std::lock_guard lock(Lock);
    Ring_.Clear();
}

void RealAudioOut::FeedLocked() {
    if (!Device_ || BlockBytes_ == 0)
        return;
    // Only whole blocks go out: with 1024-byte blocks, 2500 bytes in the ring and 6 of 8 queued,
    // two blocks are queued and 452 bytes stay.
    while (Queued_ < BlockCount && Ring_.Used() >= BlockBytes_) {
        WaveBlock* block = NewBlock();
        Ring_.Get(block->Data.data(), BlockBytes_);
        LastResult = Device_->AddBuffer(*block);
        if (LastResult != MMSYSERR_NOERROR) {
            FreeBlock(block);
            return;
        }
        ++Queued_;
    }
}

void RealAudioOut::HandleBlock(WaveBlock* block) {
    // Counted before the reset check, so blocks freed during a reset are counted too.
    ++BlockCounter_;
    {
        std::lock_guard lock(Lock);
        if (Resetting_) {
            FreeBlock(block);
            // The last block back during a reset clears the flag here.
            if (--Queued_ == 0)
                Resetting_ = false;
            return;
        }
        // The block's own size, set from BlockBytes_ when it was made.
        const auto length = static_cast<std::uint32_t>(block->Data.size());
        bool requeued = false;
        if (Device_ && Ring_.Used() >= length) {
            Ring_.Get(block->Data.data(), length);
            block->Done = false;
            LastResult = Device_->AddBuffer(*block);
            requeued = LastResult == MMSYSERR_NOERROR;
        }
        if (!requeued) {
            FreeBlock(block);
            --Queued_;
        }
        // Refills with new blocks only while playing, after the returned block was requeued or
        // freed.
        if (Playing_)
            FeedLocked();
    }
    // Outside Lock, so OnBlock may call Write, which takes the same lock.
    if (OnBlock)
        OnBlock(*this);
    if (NotifyWindow)
        PostMessage(NotifyWindow, MM_WOM_DONE, NotifyParam_, static_cast<LPARAM>(BlockCounter_.load()));
}
