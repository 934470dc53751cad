// Building, stopping and rebuilding the lines while lines do not answer or are still opening: none of it
// waits for a line, and a new thread opens its line only once the thread it replaces has let go of it.
#include "tests/devices_polling/polling_fixture.h"

#include "tests/support/loopback_peers.h"

#include <condition_variable>
#include <mutex>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What happened to the lines, in order, as the transports saw it.
class LineEvents {
public:
    void Add(const std::string& event) {
        std::lock_guard lock(Lock_);
        Events_.push_back(event);
    }
    std::vector<std::string> Get() const {
        std::lock_guard lock(Lock_);
        return Events_;
    }
    bool Has(const std::string& event) const {
        const std::vector<std::string> events = Get();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

private:
    mutable std::mutex Lock_;
    std::vector<std::string> Events_;
};

// A line whose opening takes as long as the test wants: Open waits until the gate opens (or a safety time
// has passed) and records on which thread it ran.
class GatedLine : public LineTransport {
public:
    GatedLine(std::string name, LineEvents& events, bool gated) : Name_(std::move(name)), Events_(events) {
        Open_ = !gated;
    }
    ~GatedLine() override { Events_.Add(Name_ + " closed"); }

    // Notified under the lock: once the opener sees the gate open, its thread may free this line.
    void Release() {
        std::lock_guard lock(Lock_);
        Open_ = true;
        Changed_.notify_all();
    }

    bool Open(int) override {
        OpenThread = std::this_thread::get_id();
        Events_.Add(Name_ + " opening");
        std::unique_lock lock(Lock_);
        Changed_.wait_for(lock, std::chrono::seconds(20), [this] { return Open_; });
        Opened = true;
        Events_.Add(Name_ + " opened");
        return true;
    }
    bool IsOpen() override { return Opened; }
    int PortNumber() const override { return 0; }
    void Purge() override {}
    bool SetRts(bool) override { return true; }
    void SetTraceStream(int) override {}

    std::atomic<std::thread::id> OpenThread{};
    std::atomic<bool> Opened{false};

private:
    const std::string Name_;
    LineEvents& Events_;
    std::mutex Lock_;
    std::condition_variable Changed_;
    bool Open_ = false;
};

// Counts how often a file is opened, by inotify.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) : Fd_(inotify_init1(IN_NONBLOCK)) {
        if (Fd_ >= 0)
            Watch_ = inotify_add_watch(Fd_, path.c_str(), IN_OPEN);
    }
    ~OpenCounter() {
        if (Fd_ >= 0)
            close(Fd_);
    }
    bool Watching() const { return Fd_ >= 0 && Watch_ >= 0; }
    int Count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(Fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->mask & IN_OPEN)
                    ++Opens_;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return Opens_;
    }

private:
    int Fd_ = -1;
    int Watch_ = -1;
    int Opens_ = 0;
};

} // namespace

// Three converters that never answer: building their lines sends them nothing, and so does stopping and
// building again; the lines are opened by their threads once they run.
TEST_F(PollingTest, SilentConvertersAreBuiltAndStoppedWithoutAnExchange) {
    UdpPeer converters[3];
    for (int i = 0; i < 3; ++i) {
        CMVINFO line;
        line.Remote = 1;
        line.Name = "127.0.0.1";
        line.Port = converters[i].Port();
        line.LuchNumbers = std::to_string(i + 1);
        ASSERT_TRUE(CmvInfoSave(line, i));
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Build();
        ASSERT_EQ(Threads.Count(), 3);
        for (UdpPeer& converter : converters)
            EXPECT_FALSE(converter.Receive(0)) << "nothing is opened by the build";
        Threads.StopAll();
        EXPECT_EQ(Threads.Count(), 0);
    }
}

// A line still opening when the lines are stopped and built again: the stop does not wait for it, and the
// new thread opens the line only once the old thread is gone and its line closed.
TEST_F(PollingTest, StopAndRebuildDoNotWaitForALineThatIsOpening) {
    SetSerialDevicePath(1, folder.File("no-such-port"));
    AddSerialLine(0, 0, "1");
    LineEvents events;
    Build();
    auto* old = new GatedLine("old", events, true);
    Threads.GetByIndex(0)->Block.Init(0, std::unique_ptr<LineTransport>(old), false);
    Threads.ResumeAll();
    ASSERT_TRUE(WaitUntil([&] { return events.Has("old opening"); }));
    EXPECT_NE(old->OpenThread.load(), std::this_thread::get_id()) << "the line opens on its own thread";

    Threads.StopAll();
    EXPECT_FALSE(events.Has("old opened")) << "the stop did not wait for the line";
    Build();
    auto* replacement = new GatedLine("new", events, false);
    Threads.GetByIndex(0)->Block.Init(0, std::unique_ptr<LineTransport>(replacement), false);
    Threads.ResumeAll();
    EXPECT_FALSE(events.Has("old opened")) << "neither did the build";

    old->Release();
    ASSERT_TRUE(WaitUntil([&] { return events.Has("new opened"); }));
    const std::vector<std::string> expected = {"old opening", "old opened", "old closed", "new opening",
                                               "new opened"};
    EXPECT_EQ(events.Get(), expected);
    EXPECT_NE(replacement->OpenThread.load(), std::this_thread::get_id());
    Threads.StopAll(); // the lines report to events until they are freed
    Threads.WaitForStopped();
}

TEST_F(PollingTest, TheLinesFileIsReadOnceByTheBuild) {
    for (int i = 0; i < 3; ++i) {
        SetSerialDevicePath(i + 1, folder.File("no-such-port"));
        AddSerialLine(i, i, std::to_string(i + 1));
    }
    OpenCounter opens(LineConfigPath());
    ASSERT_TRUE(opens.Watching());
    Build();
    EXPECT_EQ(Threads.Count(), 3);
    EXPECT_EQ(opens.Count(), 1);
}
