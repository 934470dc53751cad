/*
 * Capture. Open opens an input device, and Start allocates the ring and queues BlockCount empty
 * blocks before starting the device. Each filled block comes back to HandleBlock on the worker,
 * where its bytes go into the ring and the block is queued again. The caller drains the ring with
 * Read, Available and PutBack, each under Lock. Stop resets the device, waits for every block,
 * drops pending ring data and stops the device.
 */
#include "audio/real_audio_in.h"

RealAudioIn::RealAudioIn(std::uint32_t ringBytes, std::uint32_t blockBytes, std::uint32_t blockCount,
                         WaveBackend& backend)
    : RealAudioBase(WaveDirection::Input, ringBytes, blockBytes, blockCount, backend) {
    // Messages posted to NotifyWindow carry this object's address as their first parameter.
    NotifyParam_ = reinterpret_cast<WPARAM>(this);
}

RealAudioIn::~RealAudioIn() {
    if (Started_)
        Stop();
    // Close runs before EndThread while the worker can still deliver the close notification that
    // CloseDevice waits for.
    Close();
    EndThread();
}

bool RealAudioIn::Open(int device) {
    if (IsOpen())
        return true;
    BlockCounter_ = 0;
    TotalBytes_ = 0;
    return OpenDevice(device);
}

bool RealAudioIn::Close() {
    if (!IsOpen())
        return true;
    const bool closed = CloseDevice();
    Started_ = false;
    return closed;
}

bool RealAudioIn::PrepareBlocks() {
    if (!IsOpen() || !SizeBlocks())
        return false;
    std::lock_guard lock(Lock);
    // An already allocated ring is kept across starts; if allocation fails, the device is reset.
    if (!Ring_.Allocated()) {
        Ring_.Allocate(RingBytes_);
        if (!Ring_.Allocated()) {
            Device_->Reset();
            return false;
        }
    }
    // Tops up to BlockCount, counting blocks already queued. On a failed AddBuffer only the new
    // block is freed; those queued before stay with the device.
    while (Queued_ < BlockCount) {
        WaveBlock* block = NewBlock();
        LastResult = Device_->AddBuffer(*block);
        if (LastResult != MMSYSERR_NOERROR) {
            FreeBlock(block);
            return false;
        }
        ++Queued_;
    }
    return true;
}

bool RealAudioIn::Start() {
    if (!IsOpen())
        return false;
    if (Started_)
        return true;
    BlockCounter_ = 0;
    TotalBytes_ = 0;
    // Cleared before queueing; otherwise HandleBlock would free the new run's blocks. On this side
    // only Start clears it.
    Resetting_ = false;
    if (!PrepareBlocks())
        return false;
    LastResult = Device_->Start();
    if (LastResult != MMSYSERR_NOERROR)
        return false;
    Started_ = true;
    return true;
}

bool RealAudioIn::Stop() {
    if (!IsOpen())
        return false;
    if (!Started_)
        return true;
    // Waits for the blocks, so that a start right after cannot meet blocks of this run.
    ResetAndWait();
    // Pending ring data is dropped only after every block of the run is back.
    DropPending();
    LastResult = Device_->Stop();
    // If the device refuses to stop, Started_ stays true and false is returned.
    if (LastResult == MMSYSERR_NOERROR)
        Started_ = false;
    return !Started_;
}

bool RealAudioIn::OpenAndStart(int device) {
    return Open(device) && Start();
}

bool RealAudioIn::StopAndClose() {
    // Stop's result is ignored; Close runs either way.
    Stop();
    return Close();
}

std::uint32_t RealAudioIn::Available() {
    std::lock_guard lock(Lock);
    return Ring_.Used();
}

std::uint32_t RealAudioIn::Read(void* buffer, std::uint32_t n) {
    std::lock_guard lock(Lock);
    return Ring_.Get(static_cast<std::uint8_t*>(buffer), n);
}

void RealAudioIn::PutBack(std::uint32_t n) {
    std::lock_guard lock(Lock);
    Ring_.PutBack(n);
}

void RealAudioIn::DropPending() {
    std::lock_guard lock(Lock);
    Ring_.DropPending();
}

void RealAudioIn::HandleBlock(WaveBlock* block) {
    {
        std::lock_guard lock(Lock);
        // During a reset blocks are freed, not requeued, and each decrement moves ResetAndWait
        // closer to its end.
        if (Resetting_) {
            FreeBlock(block);
            --Queued_;
            return;
        }
        ++BlockCounter_;
        std::uint32_t n = block->BytesRecorded;
        // A recorded count larger than the block is treated as no data.
        if (n > BlockBytes_ || n > block->Data.size())
            n = 0;
        // If the block does not fit, Overflow is set and DropPending is called; the bytes are
        // stored only if they fit afterwards, else this block's data is lost.
        if (n > Ring_.FreeSpace()) {
            Overflow = true;
            Ring_.DropPending();
        }
        if (n <= Ring_.FreeSpace()) {
            Ring_.Put(block->Data.data(), n);
            TotalBytes_ += n;
        }
        block->Done = false;
        block->BytesRecorded = 0;
        LastResult = Device_ ? Device_->AddBuffer(*block) : MMSYSERR_INVALHANDLE;
        if (LastResult != MMSYSERR_NOERROR) {
            // A device that is gone takes no block back: free it, so that a close does not wait for it.
            FreeBlock(block);
            --Queued_;
        }
    }
    // Both run outside Lock, so OnBlock may call Read, which takes the same lock.
    if (OnBlock)
        OnBlock(*this);
    if (NotifyWindow)
        PostMessage(NotifyWindow, MM_WIM_DATA, NotifyParam_, static_cast<LPARAM>(BlockCounter_.load()));
}
