// The ping thread's life: started only for switched-on network devices, paused by THREADS::PauseAll while
// records are removed, stopped and freed.
#include "core/record/point_bits.h"
#include "devices/polling/threads_registry.h"
#include "tests/devices_ping/access_block_peer.h"
#include "tests/devices_ping/ping_fixture.h"

TEST_F(PingThreadTest, StartsOnlyForASwitchedOnNetworkDeviceAndOnlyOnce) {
    auto device = AddDevice(17, "Коммутатор", "127.0.0.1", 0);
    // With the only network device switched off, StartPingThread must create no thread.
    device->Attrib = device->Attrib.load() | AttribBit::SwitchedOff;
    StartPingThread();
    EXPECT_FALSE(PingThreadExists());

    device->Attrib = device->Attrib.load() & ~AttribBit::SwitchedOff;
    StartPingThread();
    ASSERT_TRUE(PingThreadExists());
    // A second start while a thread runs must not create another one.
    StartPingThread();
    ASSERT_TRUE(WaitPolls(device, 1));
    // The one thread is the registry's ping thread: PauseAll reaches it.
    ASSERT_TRUE(Threads.PauseAll());
    Threads.ReleaseAll();

    StopPingThread();
    EXPECT_FALSE(PingThreadExists());
    // Stopping when no thread exists must do nothing harmful.
    StopPingThread();
}

TEST_F(PingThreadTest, PauseAllKeepsTheThreadOffTheListWhileRecordsAreRemoved) {
    AccessBlockPeer peer;
    auto removed = AddDevice(18, "Проходная 1", "127.0.0.1", 2000);
    auto kept = AddDevice(18, "Проходная 2", "127.0.0.1", 2000);
    PingThreadSettings settings;
    settings.AccessBlockPort = peer.Port();
    Start(settings);
    ASSERT_TRUE(WaitStatuses(removed, 1));
    ASSERT_TRUE(WaitStatuses(kept, 1));

    ASSERT_TRUE(Threads.PauseAll());
    // Once PauseAll returns, the thread is paused. Removing a record then sends no access-block
    // packet and adds no status to the kept record.
    EXPECT_FALSE(Thread->NotPaused());
    const std::size_t seen = peer.Packets().size();
    const int keptStatuses = kept->KindArea.StatusCount.load();
    ASSERT_TRUE(PointList.Remove(removed.get()));
    EXPECT_EQ(peer.Packets().size(), seen);
    EXPECT_EQ(kept->KindArea.StatusCount.load(), keptStatuses);

    Threads.ReleaseAll();
    EXPECT_TRUE(Thread->NotPaused());
    // Two more statuses of the kept record show that polling resumed after the release.
    ASSERT_TRUE(WaitStatuses(kept, keptStatuses + 2));
    const int removedStatuses = removed->KindArea.StatusCount.load();
    Thread.reset();
    // Freeing the thread adds no status to the removed record, and that record is no longer valid.
    EXPECT_EQ(removed->KindArea.StatusCount.load(), removedStatuses);
    EXPECT_FALSE(IsValidPoint(removed));
}

TEST_F(PingThreadTest, NestedPauseOfOneCallerNeedsAsManyReleases) {
    auto device = AddDevice(17, "Коммутатор", "127.0.0.1", 0);
    Start();
    ASSERT_TRUE(WaitPolls(device, 1));
    ASSERT_TRUE(Thread->RequestPause());
    ASSERT_TRUE(Thread->RequestPause());
    // Two pauses by one caller nest: the first release leaves the thread paused, and only the
    // second one resumes polling.
    Thread->ReleasePause();
    EXPECT_FALSE(Thread->NotPaused());
    Thread->ReleasePause();
    EXPECT_TRUE(Thread->NotPaused());
    const int polls = Polls(device);
    ASSERT_TRUE(WaitPolls(device, polls + 1));
}
