/*
 * Holds the program's single link thread behind LinkLock. Starting stops any earlier link, then
 * builds, publishes and plugs in the new thread before resuming it. Stopping swaps the thread out
 * under the lock, so a second caller finds null, then unplugs the sink before terminating and
 * joining.
 */
#include "remote/monitoring/nz_link.h"

#include <mutex>

namespace {

std::mutex LinkLock;
std::shared_ptr<TNZThread> Link;

} // namespace

std::shared_ptr<TNZThread> NorvekThread() {
    std::lock_guard lock(LinkLock);
    return Link;
}

std::shared_ptr<TNZThread> StartNorvekLink(NZSETUP& setup, std::shared_ptr<NzMainWindow> mainWindow,
                                           std::shared_ptr<SystemClock> clock) {
    StopNorvekLink();
    auto thread = std::make_shared<TNZThread>(true, true, setup, std::move(mainWindow), std::move(clock));
    {
        std::lock_guard lock(LinkLock);
        Link = thread;
    }
    SetNorvekLinkSink(thread);
    thread->Resume();
    return thread;
}

void StopNorvekLink() {
    std::shared_ptr<TNZThread> thread;
    {
        std::lock_guard lock(LinkLock);
        thread.swap(Link);
    }
    if (!thread)
        return;
    SetNorvekLinkSink(nullptr);
    // Terminate and WaitFor run outside LinkLock, so NorvekThread callers are not blocked during
    // the join.
    thread->Terminate();
    thread->WaitFor();
}
