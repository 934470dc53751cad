// Objects created, deleted and created again while every line polls: creation joins PointList under its
// lock, deletion goes through the one removal with every line paused; the polling threads keep serving the
// objects that stay and serve each new one.
#include "core/record/device_kinds.h"
#include "journal/alarms.h"
#include "mainwindow/messages/object_removal.h"
#include "mainwindow/objects/object_deletion.h"
#include "mainwindow/startup/system_services.h"
#include "tests/devices_polling/polling_fixture.h"
#include "tests/objects_model/fake_creation_host.h"

namespace {

// The registry's threads behind the window's polling service.
class RegistryPolling : public IPollingService {
public:
    // Only the gateway timeout, pause, release and line counts reach the registry's threads. The
    // start, stop and restart calls do nothing because the test resumes the threads itself.
    void CreateChannels() override {}
    void SetGatewayTimeout(int ms) override { Threads.SetGatewayTimeout(ms); }
    void ResumeAll() override {}
    bool PauseAll() override { return Threads.PauseAll(); }
    void ReleaseAll() override { Threads.ReleaseAll(); }
    void StopAll() override {}
    void RestartChannels() override {}
    void StartPingThread() override {}
    void StopPingThread() override {}
    int LineCount() const override { return Threads.Count(); }
    // Both counts report the number of threads.
    int SerialLineCount() const override { return Threads.Count(); }
};

// Records which objects the removal asks the window to forget, and whether it marked the map
// modified.
class RemovalHost : public IObjectRemovalHost {
public:
    void ForgetObject(const std::shared_ptr<TGraphPoint>& object) override {
        Forgotten.push_back(object->Id);
    }
    void SetMapModified() override { Modified = true; }
    std::vector<TPointId> Forgotten;
    bool Modified = false;
};

class CreateDeleteWhilePolling : public PollingTest {
protected:
    // Empties the global lift alarm list after the base teardown, because each round adds an alarm
    // to it.
    void TearDown() override {
        PollingTest::TearDown();
        LiftAlarmList.Clear();
    }

    // A switched-on lift block made through the template on the line at the address.
    std::shared_ptr<TGraphPoint> NewLiftBlock(std::uint8_t luch, std::uint8_t adr) {
        // Each object starts from a fresh template at 10,10, so nothing from the previous round's
        // object carries over.
        Creation.NewObjectTemplate = ResetNewObjectTemplate(10, 10);
        TNewObjectTemplate& t = Creation.NewObjectTemplate;
        t.Kind = KindLiftBlock;
        t.Attrib = AttribBit::Shown | AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib;
        t.Luch = luch;
        t.Adr = adr;
        t.Attem = 1;
        return Creation.CreateObjectFromTemplate(0);
    }

    FakeCreationHost Host;
    TObjectCreation Creation{Host};
    RegistryPolling Polling;
    RemovalHost Removed;
    TObjectRemoval Removal{Polling, Removed};
};

TEST_F(CreateDeleteWhilePolling, CreateDeleteAndCreateAgain) {
    SimulatedLinePort a, b;
    SetSerialDevicePath(1, a.Sim.SlavePath());
    SetSerialDevicePath(2, b.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    AddSerialLine(1, 1, "2");
    a.Sim.Change([](SimLineController& c) { c.Device(0, 5); });
    b.Sim.Change([](SimLineController& c) { c.Device(0, 6); });
    const auto stayA = AddLiftBlock("Лифт А", 0, 5);
    const auto stayB = AddLiftBlock("Лифт Б", 1, 6);
    auto panel = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Пульт", 0);
    panel->SetType(KindControlPanel);
    PointList.Add(panel);
    // The new objects get the real window as their owner.
    Host.OwnerHandle = window.Handle;
    Build();
    ASSERT_TRUE(AttachLine(0, a));
    ASSERT_TRUE(AttachLine(1, b));
    ShortWaits();
    Threads.ResumeAll();

    for (int round = 0; round < 6; ++round) {
        const std::uint8_t luch = static_cast<std::uint8_t>(round % 2);
        const auto made = NewLiftBlock(luch, luch == 0 ? 5 : 6);
        // The count is the two lift blocks that stay, the panel and the new object.
        ASSERT_EQ(PointList.Count(), 4u);
        // Waits until the object has been polled into at least two states, so polling has served
        // it before it is deleted.
        ASSERT_TRUE(window.PumpUntil([&] { return ObjectStates(made) >= 2; })) << "round " << round;
        LiftAlarmList.Add(made, 45000.0, 0, 1, "");

        // Cleared so the check below shows that the deletion set the panel's bind flag again.
        panel->KindArea.Lcz.BindPending = 0;
        Removed.Modified = false;
        // Taken before the deletion so the wait below needs four new states after it.
        const int before = ObjectStates(stayA) + ObjectStates(stayB);
        ASSERT_TRUE(DeleteMapObject(Removal, made));
        EXPECT_FALSE(IsValidPoint(made));
        EXPECT_EQ(PointList.Count(), 3u);
        EXPECT_EQ(LiftAlarmList.Count(), 0);
        EXPECT_EQ(Removed.Forgotten.back(), made->Id);
        EXPECT_TRUE(Removed.Modified);
        EXPECT_EQ(panel->KindArea.Lcz.BindPending, 1);
        // The lines go on polling the objects that stay.
        ASSERT_TRUE(
            window.PumpUntil([&] { return ObjectStates(stayA) + ObjectStates(stayB) >= before + 4; }));
    }
    // A null object is refused.
    EXPECT_FALSE(DeleteMapObject(Removal, nullptr));
    EXPECT_TRUE(IsValidPoint(stayA));
    EXPECT_TRUE(IsValidPoint(stayB));
}

} // namespace
