// The one removal of objects: all lines paused, the object out of PointList and the alarm registers, the
// window told, the map modified; nothing removed when the lines cannot be paused.
#include "core/record/point_list.h"
#include "journal/alarms.h"
#include "mainwindow/messages/object_removal.h"
#include "mainwindow/startup/system_services.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class FakePolling : public IPollingService {
public:
    bool Refuse = false;
    std::vector<std::string> Log;
    void CreateChannels() override {}
    void SetGatewayTimeout(int ms) override { Log.push_back("timeout " + std::to_string(ms)); }
    void ResumeAll() override {}
    bool PauseAll() override {
        Log.push_back("pause");
        // Removal happens only while the lines are paused.
        Paused = !Refuse;
        return !Refuse;
    }
    void ReleaseAll() override {
        Log.push_back("release");
        // Release clears Paused, so a ForgetObject call that arrived after the release would fail
        // its check.
        Paused = false;
    }
    void StopAll() override {}
    void RestartChannels() override {}
    void StartPingThread() override {}
    void StopPingThread() override {}
    int LineCount() const override { return 1; }
    int SerialLineCount() const override { return 1; }
    bool Paused = false;
};

class FakeHost : public IObjectRemovalHost {
public:
    explicit FakeHost(FakePolling& polling) : Polling(polling) {}
    // Checks the order the removal must keep: the host hears of the object only while the lines
    // are paused and after the object has left PointList.
    void ForgetObject(const std::shared_ptr<TGraphPoint>& object) override {
        EXPECT_TRUE(Polling.Paused);
        EXPECT_FALSE(PointList.IndexOf(object.get()));
        Forgotten.push_back(object->GetName());
    }
    void SetMapModified() override { Modified = true; }
    FakePolling& Polling;
    std::vector<std::string> Forgotten;
    bool Modified = false;
};

class ObjectRemovalTest : public ::testing::Test {
protected:
    // Three security loops A, B and C; C sits on map page 1 and the others on page 0, and only A
    // and B get alarm register entries, so the register count starts at 2.
    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) {
            auto p = std::make_shared<TGraphPoint>(0, 0, 0, name, 0);
            p->Type = 2; // security loop
            PointList.Add(p);
            Points.push_back(p);
        }
        Points[2]->MapIndex = 1;
        SecurityAlarmList.Add(Points[0], 45000.0, 0, 1, "");
        SecurityAlarmList.Add(Points[1], 45000.0, 0, 1, "");
    }
    // PointList and SecurityAlarmList are globals, so they are emptied after each test to keep the
    // tests apart.
    void TearDown() override {
        SecurityAlarmList.Clear();
        PointList.Clear();
    }
    TempFolder Folder; // the registers archive what leaves them
    FakePolling Polling;
    // Host and Removal hold references to members declared above them, and this declaration order
    // is what makes those references valid.
    FakeHost Host{Polling};
    TObjectRemoval Removal{Polling, Host};
    std::vector<std::shared_ptr<TGraphPoint>> Points;
};

TEST_F(ObjectRemovalTest, RemovesWithTheLinesPaused) {
    ASSERT_TRUE(Removal.Remove({Points[0]}));
    EXPECT_EQ(PointList.Count(), 2u);
    EXPECT_FALSE(IsValidPoint(Points[0]));
    EXPECT_EQ(Host.Forgotten, std::vector<std::string>{"A"});
    EXPECT_TRUE(Host.Modified);
    EXPECT_EQ(SecurityAlarmList.Count(), 1);
    // The timeout of 1 is set before anything else and release is the last step, so the lines are
    // freed after the removal is done.
    EXPECT_EQ(Polling.Log.front(), "timeout 1");
    EXPECT_EQ(Polling.Log.back(), "release");
    // An object already gone is skipped.
    Host.Forgotten.clear();
    // A null entry is skipped as well, and the call still reports success.
    EXPECT_TRUE(Removal.Remove({Points[0], nullptr}));
    EXPECT_TRUE(Host.Forgotten.empty());
}

TEST_F(ObjectRemovalTest, PageClearRemovesOnlyThatPage) {
    ASSERT_TRUE(Removal.RemoveIf([](const TGraphPoint& p) { return p.MapIndex == 0; }));
    // Only A and B are on page 0; the test expects them in reverse list order and both alarm
    // entries gone.
    EXPECT_EQ(Host.Forgotten, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(PointList.Count(), 1u);
    EXPECT_EQ(SecurityAlarmList.Count(), 0);
}

TEST_F(ObjectRemovalTest, NothingRemovedWhenTheLinesRefuse) {
    Polling.Refuse = true;
    EXPECT_FALSE(Removal.Remove({Points[0]}));
    EXPECT_EQ(PointList.Count(), 3u);
    EXPECT_TRUE(IsValidPoint(Points[0]));
    EXPECT_FALSE(Host.Modified);
    EXPECT_EQ(SecurityAlarmList.Count(), 2);
}

} // namespace
