// Capture and playback rings against a fake sound card: block sizes, feeding, overflow, reset and close.
#include "audio/real_audio_in.h"
#include "audio/real_audio_out.h"
#include "tests/audio/fake_wave_backend.h"
#include "tests/audio/wait_until.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Bytes count up from first and wrap past 255, so a block of 256 holds every value once.
std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Blocks the capture thread has finished with (OnBlock runs last).
std::atomic<std::uint32_t> Handled{0};

// One counter serves both overloads, so each test watches a single object and the counter restarts
// at zero.
void Watch(RealAudioIn& in) {
    Handled = 0;
    in.OnBlock = [](RealAudioIn&) { ++Handled; };
}

void Watch(RealAudioOut& out) {
    Handled = 0;
    out.OnBlock = [](RealAudioOut&) { ++Handled; };
}

// Completes the front capture block and waits until the capture thread has handled it.
void Capture(FakeWaveBackend& card, RealAudioIn&, const std::vector<std::uint8_t>& bytes) {
    // Waiting for exactly one more handled block keeps the test in step with the capture thread.
    const std::uint32_t before = Handled;
    ASSERT_TRUE(card.Current()->CompleteFront(bytes));
    ASSERT_TRUE(WaitUntil([&] { return Handled == before + 1; }));
}

} // namespace

TEST(RealAudioIn, CapturesBlocksIntoTheRingAndOverflowsOnTheOldestData) {
    FakeWaveBackend card;
    RealAudioIn in(65536, 256, 16, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    EXPECT_EQ(card.OpenedIndex, -1);
    // With no format set, capture opens as 8000 Hz, 16 bits, mono.
    EXPECT_EQ(card.OpenedFormat, MakePcmFormat(8000, 16, 1));
    EXPECT_EQ(in.BlockBytes(), 256u);
    EXPECT_EQ(in.Queued(), 16u);
    EXPECT_EQ(card.Current()->QueuedBlocks(), 16u);

    // 255 blocks of 256 bytes are 65280 bytes, one block short of the ring size, and they fit
    // without overflow.
    for (int i = 0; i < 255; ++i)
        Capture(card, in, Pattern(256, static_cast<std::uint8_t>(i)));
    EXPECT_EQ(in.Available(), 65280u);
    EXPECT_FALSE(in.Overflow);
    EXPECT_EQ(in.TotalBytes(), 65280u);
    EXPECT_EQ(card.Current()->QueuedBlocks(), 16u) << "every block goes back to the card";

    // One more block would reach 65536 bytes, more than the ring holds, so everything older is
    // dropped and only this newest block remains.
    Capture(card, in, Pattern(256, 200));
    EXPECT_TRUE(in.Overflow);
    EXPECT_EQ(in.Available(), 256u);
    std::vector<std::uint8_t> got(1000);
    ASSERT_EQ(in.Read(got.data(), 1000), 256u);
    got.resize(256);
    EXPECT_EQ(got, Pattern(256, 200)) << "the newest block survives";

    Capture(card, in, Pattern(256, 0));
    EXPECT_TRUE(in.Overflow) << "the flag stays";
    // The 16 blocks queued at start plus one requeue for each of the 257 captures: the same blocks
    // go back to the card each time.
    EXPECT_EQ(card.BlocksTaken, 16u + 257u) << "no block is made per capture";
}

TEST(RealAudioIn, ReadsWhatWaitsAndPutsBack) {
    FakeWaveBackend card;
    RealAudioIn in(65536, 256, 16, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    Capture(card, in, Pattern(256, 0));
    Capture(card, in, Pattern(44, 0));
    ASSERT_EQ(in.Available(), 300u);

    std::vector<std::uint8_t> buffer(1000);
    EXPECT_EQ(in.Read(buffer.data(), 1000), 300u);
    EXPECT_EQ(in.Read(buffer.data(), 1000), 0u);
    // PutBack(256) moves the read point back over the last 256 of the 300 bytes read, which start
    // at byte 44 of the first block, value 44.
    in.PutBack(256);
    EXPECT_EQ(in.Available(), 256u);
    EXPECT_EQ(in.Read(buffer.data(), 10), 10u);
    EXPECT_EQ(buffer[0], 44) << "the put-back bytes come again in order";
    in.DropPending();
    EXPECT_EQ(in.Available(), 0u);
}

// A 1000-byte ring with 4 blocks of 256; after three blocks the write point sits at 768.
TEST(RealAudioIn, ReadWrapsAtTheRingEnd) {
    FakeWaveBackend card;
    RealAudioIn in(1000, 256, 4, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    std::vector<std::uint8_t> sink(1000);
    for (int i = 0; i < 3; ++i) {
        Capture(card, in, Pattern(256, static_cast<std::uint8_t>(i)));
        ASSERT_EQ(in.Read(sink.data(), 256), 256u);
    }
    // The block splits into 232 bytes at the end of the ring and 24 at its start, and Read must
    // join them in order.
    Capture(card, in, Pattern(256, 77)); // crosses the end of the 1000-byte ring at 768
    ASSERT_EQ(in.Read(sink.data(), 256), 256u);
    sink.resize(256);
    EXPECT_EQ(sink, Pattern(256, 77));
}

// A count of 5000 on a 256-byte block adds nothing to the ring, yet the block still goes back to
// the card.
TEST(RealAudioIn, ABlockClaimingMoreThanItHoldsCountsAsEmpty) {
    FakeWaveBackend card;
    RealAudioIn in(65536, 256, 16, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    ASSERT_TRUE(card.Current()->CompleteFrontClaiming(5000));
    ASSERT_TRUE(WaitUntil([&] { return Handled == 1; }));
    EXPECT_EQ(in.Available(), 0u);
    EXPECT_EQ(in.Queued(), 16u);
}

TEST(RealAudioIn, BlockAndRingSizes) {
    struct Case {
        std::uint32_t Ring, Block, Count;
        int Bits, Channels;
        std::uint32_t WantBlock, WantRing, WantCount;
    };
    // 255 bytes at a two-byte alignment round down to 254; a 4096-byte block over a 1000-byte ring
    // makes the ring 4 × 4096 = 16384; zeros take 32768 and 8 blocks; one byte at 16-bit stereo
    // grows to one four-byte sample.
    const Case cases[] = {
        {65536, 255, 16, 16, 1, 254, 65536, 16}, // whole samples only
        {1000, 4096, 2, 16, 1, 4096, 16384, 2},  // a block larger than the ring: four blocks
        {0, 256, 0, 16, 1, 256, 32768, 8},       // defaults
        {65536, 1, 4, 16, 2, 4, 65536, 4},       // less than one sample: one sample
    };
    for (const Case& c : cases) {
        FakeWaveBackend card;
        RealAudioIn in(c.Ring, c.Block, c.Count, card);
        in.BitsPerSample = c.Bits;
        in.Channels = c.Channels;
        ASSERT_TRUE(in.OpenAndStart(-1));
        EXPECT_EQ(in.BlockBytes(), c.WantBlock) << c.Block;
        EXPECT_EQ(in.RingBytes(), c.WantRing) << c.Block;
        EXPECT_EQ(in.Queued(), c.WantCount) << c.Block;
    }
}

TEST(RealAudioIn, FailuresAnswerFalse) {
    FakeWaveBackend card;
    {
        card.OpenResult = MMSYSERR_BADDEVICEID;
        RealAudioIn in(65536, 256, 16, card);
        // A failed Open leaves nothing to start or stop, and Close on a closed object still
        // succeeds.
        EXPECT_FALSE(in.Open(5));
        EXPECT_EQ(in.LastResult, MMSYSERR_BADDEVICEID);
        EXPECT_FALSE(in.Start());
        EXPECT_FALSE(in.Stop());
        EXPECT_TRUE(in.Close()) << "closing what is not open is done";
    }
    {
        card.OpenResult = MMSYSERR_NOERROR;
        card.SendOpenNotification = false;
        RealAudioIn in(65536, 256, 16, card);
        // Open waits up to OpenWaitMs for the open notification; this card sends none, so Open
        // fails after 20 ms.
        in.OpenWaitMs = 20;
        EXPECT_FALSE(in.Open(-1)) << "no open notification";
        EXPECT_FALSE(in.IsOpen());
    }
    {
        card.SendOpenNotification = true;
        card.BlocksTaken = 0;
        // Start queues blocks until AddBuffer fails on the fourth; the three taken stay queued
        // until Close takes them back.
        card.FailAddAfter = 3;
        RealAudioIn in(65536, 256, 16, card);
        ASSERT_TRUE(in.Open(-1));
        EXPECT_FALSE(in.Start()) << "only 3 of 16 blocks queued";
        EXPECT_EQ(in.Queued(), 3u);
        EXPECT_TRUE(in.Close());
        EXPECT_EQ(in.Queued(), 0u);
    }
    {
        RealAudioIn in(65536, 256, 16, card);
        // With 0 bits the block alignment is 0, so Start refuses to make blocks.
        in.BitsPerSample = 0;
        ASSERT_TRUE(in.Open(-1));
        EXPECT_FALSE(in.Start()) << "no block alignment";
    }
}

TEST(RealAudioIn, StopDropsUnreadDataAndStartKeepsTheRing) {
    FakeWaveBackend card;
    RealAudioIn in(65536, 256, 16, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    Capture(card, in, Pattern(256, 0));
    ASSERT_TRUE(in.Stop());
    EXPECT_EQ(in.Available(), 0u);
    // Stop resets the device, whose handed-back blocks land before it returns, and drops what the
    // ring held.
    EXPECT_EQ(in.Queued(), 0u) << "the reset blocks are back before Stop returns";
    EXPECT_FALSE(in.Started());

    ASSERT_TRUE(in.Start());
    EXPECT_EQ(in.Queued(), 16u);
    EXPECT_EQ(card.Current()->QueuedBlocks(), 16u);
    Capture(card, in, Pattern(256, 9));
    EXPECT_EQ(in.Available(), 256u);
    // The block counter counts from the restart.
    EXPECT_EQ(in.BlockCounter(), 1u);
}

TEST(RealAudioIn, ADeviceThatTakesNoMoreBlocksEmptiesTheQueueAndCloses) {
    FakeWaveBackend card;
    RealAudioIn in(65536, 256, 4, card);
    Watch(in);
    ASSERT_TRUE(in.OpenAndStart(-1));
    // From here every AddBuffer fails with the fake's default NODRIVER result, so each captured
    // block stays out of the card.
    card.FailAddAfter = card.BlocksTaken; // the device is gone: every block handed back stays out
    for (int i = 0; i < 4; ++i)
        Capture(card, in, Pattern(256, 0));
    EXPECT_EQ(in.Queued(), 0u);
    EXPECT_EQ(in.LastResult, MMSYSERR_NODRIVER);
    EXPECT_TRUE(in.StopAndClose());
}

TEST(RealAudioIn, PostsItsNotificationsAndRunsOnBlock) {
    MessageQueue queue;
    std::vector<Message> seen;
    const HWND window = RegisterWindow(
        [&](Message& m) {
            // Only the message fields are kept; the last field is left null.
            seen.push_back({m.Msg, m.WParam, m.LParam, nullptr});
            return 0;
        },
        queue);
    FakeWaveBackend card;
    {
        RealAudioIn in(65536, 256, 16, card);
        in.NotifyWindow = window;
        Watch(in);
        ASSERT_TRUE(in.OpenAndStart(-1));
        Capture(card, in, Pattern(256, 0));
        Capture(card, in, Pattern(256, 0));
        ASSERT_TRUE(in.StopAndClose());
        // Pump runs the window handler on this thread, so the posted messages are seen only while
        // pumping.
        ASSERT_TRUE(WaitUntil([&] {
            queue.Pump();
            return seen.size() >= 4;
        }));
        const auto self = reinterpret_cast<WPARAM>(&in);
        EXPECT_EQ(seen[0].Msg, MM_WIM_OPEN);
        EXPECT_EQ(seen[0].WParam, self);
        EXPECT_EQ(seen[1].Msg, MM_WIM_DATA);
        // LParam carries the block counter, 1 and then 2 for the two captures; WParam carries the
        // capturing object's address.
        EXPECT_EQ(seen[1].LParam, 1);
        EXPECT_EQ(seen[2].Msg, MM_WIM_DATA);
        EXPECT_EQ(seen[2].LParam, 2);
        EXPECT_EQ(seen[3].Msg, MM_WIM_CLOSE);
    }
    UnregisterWindow(window);
}

TEST(RealAudioIn, DeviceIndexFollowsTheNameWithoutRegardToCase) {
    FakeWaveBackend card;
    EXPECT_EQ(FindWaveDevice(card, WaveDirection::Input, "line in"), 1);
    EXPECT_EQ(FindWaveDevice(card, WaveDirection::Input, "МИКРОФОН"), 0);
    EXPECT_EQ(FindWaveDevice(card, WaveDirection::Input, "USB"), -1);
    // Matching ignores case for Cyrillic names too; an empty or unknown name gives -1.
    EXPECT_EQ(FindWaveDevice(card, WaveDirection::Input, ""), -1);
}

TEST(RealAudioOut, FeedsWholeBlocksFromTheRing) {
    FakeWaveBackend card;
    RealAudioOut out(65536, 256, 16, card);
    Watch(out);
    ASSERT_TRUE(out.OpenAndStart());
    // The free space is one byte short of the ring size.
    EXPECT_EQ(out.FreeSpace(), 65535u);
    FakeWaveDevice& device = *card.Current();

    const std::vector<std::uint8_t> bytes = Pattern(256, 3);
    ASSERT_TRUE(out.Write(bytes.data(), 100));
    EXPECT_EQ(device.QueuedBlocks(), 0u) << "less than a block stays in the ring";
    // 100 bytes then 156 more make exactly one block, which goes straight to the card.
    ASSERT_TRUE(out.Write(bytes.data() + 100, 156));
    EXPECT_EQ(device.QueuedSizes(), std::vector<std::uint32_t>{256});
    EXPECT_EQ(out.Queued(), 1u);

    ASSERT_TRUE(device.CompleteFront());
    ASSERT_TRUE(WaitUntil([&] { return Handled == 1; }));
    EXPECT_EQ(device.Played, bytes);
    EXPECT_EQ(out.Queued(), 0u) << "a dry ring frees the finished block";

    // An empty write is refused, and so is 65536 bytes against 65535 free.
    EXPECT_FALSE(out.Write(bytes.data(), 0));
    std::vector<std::uint8_t> big(65536);
    EXPECT_FALSE(out.Write(big.data(), 65536)) << "more than the free space";
}

TEST(RealAudioOut, RefillsFinishedBlocksAndKeepsAtMostTheBlockCount) {
    FakeWaveBackend card;
    RealAudioOut out(65536, 256, 4, card);
    Watch(out);
    ASSERT_TRUE(out.OpenAndStart());
    FakeWaveDevice& device = *card.Current();
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 10; ++i) {
        const std::vector<std::uint8_t> block = Pattern(256, static_cast<std::uint8_t>(i * 7));
        all.insert(all.end(), block.begin(), block.end());
        ASSERT_TRUE(out.Write(block.data(), 256));
    }
    EXPECT_EQ(device.QueuedBlocks(), 4u);
    // Ten blocks written, four held by the card, six waiting in the ring: 65535 - 1536 = 63999
    // free.
    EXPECT_EQ(out.FreeSpace(), 65535u - 6 * 256);
    // Each completion refills the finished block from the ring until the ring runs dry.
    for (std::uint32_t done = 1; done <= 10; ++done) {
        ASSERT_TRUE(device.CompleteFront());
        ASSERT_TRUE(WaitUntil([&] { return Handled == done; }));
    }
    EXPECT_EQ(device.Played, all) << "played in the order written";
    EXPECT_EQ(out.Queued(), 0u);
}

TEST(RealAudioOut, StopEmptiesTheRingAndCloseTakesTheBlocksBack) {
    FakeWaveBackend card;
    RealAudioOut out(65536, 256, 4, card);
    ASSERT_TRUE(out.OpenAndStart());
    std::vector<std::uint8_t> bytes(256 * 6, 1);
    ASSERT_TRUE(out.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    // Six blocks written: four sit with the card and two in the ring. Stop clears the ring and
    // halts the device, but the four blocks stay queued until Close resets the card.
    ASSERT_TRUE(out.Stop());
    EXPECT_FALSE(out.Playing());
    EXPECT_FALSE(card.Current()->Running());
    EXPECT_EQ(out.FreeSpace(), 65535u);
    EXPECT_EQ(out.Queued(), 4u);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(out.Queued(), 0u);
    EXPECT_EQ(card.Resets, 1u);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_TRUE(out.OpenAndStart()) << "opens again";
}

TEST(RealAudioOut, DestructorStopsAndClosesWhatRuns) {
    FakeWaveBackend card;
    {
        RealAudioOut out(65536, 256, 4, card);
        ASSERT_TRUE(out.OpenAndStart());
        std::vector<std::uint8_t> bytes(1024, 1);
        ASSERT_TRUE(out.Write(bytes.data(), 1024));
    }
    // A null Current shows the fake device was destroyed, after the one reset the destructor's
    // close made.
    EXPECT_EQ(card.Current(), nullptr);
    EXPECT_EQ(card.Resets, 1u);
}
