/*
 * Passes device notifications to one handler on its own thread. Post appends under the lock and
 * wakes Execute, which takes them in order and calls the handler outside the lock. The quit
 * message sets Ended_, after which Post returns false.
 */
#include "audio/audio_thread.h"

TAudioThread::TAudioThread(Handler handler) : TThread(true), Handler_(std::move(handler)) {
    Start();
}

TAudioThread::~TAudioThread() {
    Quit();
}

bool TAudioThread::Post(UINT message, WaveBlock* block) {
    {
        std::lock_guard lock(Lock_);
        if (Ended_)
            return false;
        Messages_.emplace_back(message, block);
    }
    Arrived_.notify_one();
    return true;
}

void TAudioThread::Quit() {
    Terminate();
    Post(WM_QUIT, nullptr);
    WaitFor();
}

void TAudioThread::Execute() {
    for (;;) {
        std::pair<UINT, WaveBlock*> message;
        {
            std::unique_lock lock(Lock_);
            Arrived_.wait(lock, [this] { return !Messages_.empty(); });
            message = Messages_.front();
            Messages_.pop_front();
            if (message.first == WM_QUIT) {
                Ended_ = true;
                return;
            }
        }
        Handler_(message.first, message.second);
    }
}
