// Copy, paste, fragment save and insert, and deletion on a map whose line is polled by its thread on the
// device simulator: the copies join the running map without an address, and the polls go on.
#include "core/map/map_page.h"
#include "core/map/map_paste.h"
#include "tests/core_mapfile/map_page_fixture.h"
#include "tests/devices_polling/polling_fixture.h"

namespace {

class PasteWhilePollingTest : public PollingTest {
protected:
    int CycleEnds() const { return window.CycleEnds(0); }
    // Pumps the window until the line has ended more cycles than the mark.
    bool MoreCycles(int mark) {
        return window.PumpUntil([&] { return CycleEnds() >= mark + 2; });
    }

    TestMapHost Map;
};

} // namespace

TEST_F(PasteWhilePollingTest, PastedAndImportedCopiesJoinAPolledMapAndLeaveIt) {
    SimulatedLinePort line;
    SetSerialDevicePath(1, line.Sim.SlavePath());
    AddSerialLine(0, 0, "1");
    const auto a = AddLiftBlock("Лифт 1", 0, 5);
    const auto b = AddLiftBlock("Лифт 2", 0, 6);
    a->Left = 100;
    a->Top = 100;
    b->Left = 160;
    b->Top = 100;
    line.Sim.Change([](SimLineController& c) {
        c.Device(0, 5);
        c.Device(0, 6);
    });
    Build();
    ASSERT_TRUE(AttachLine(0, line));
    Threads.ResumeAll();
    ASSERT_TRUE(MoreCycles(0));

    const auto hint = [this](TGraphPoint& p) { Map.UpdateHint(p); };
    const auto pasted = PasteSelection({a, b}, 200, 50, {1000, 700}, 0, hint);
    ASSERT_EQ(pasted.size(), 2u);
    const auto single = PasteObject(a, 10, 10, 0, true, hint);
    ASSERT_EQ(single.size(), 1u);
    ASSERT_TRUE(MoreCycles(CycleEnds()));

    // The fragment of the two blocks goes back in at another point under fresh names.
    Map.Selection = {a, b};
    const std::string fragment = folder.File("part.lmp");
    ASSERT_TRUE(SaveSelection(Map, fragment, 100, 100));
    ASSERT_TRUE(ImportMap(Map, fragment, 0, window.Handle, 400, 300));
    ASSERT_EQ(PointList.Count(), 7u);
    const auto imported = PointList.Snapshot();
    EXPECT_EQ(imported[5]->Left, 400);
    EXPECT_EQ(imported[6]->Left, 460);
    EXPECT_NE(imported[5]->GetName(), "Лифт 1");
    ASSERT_TRUE(MoreCycles(CycleEnds()));

    for (const auto& copy : {pasted[0], pasted[1], single[0]})
        EXPECT_EQ(copy->Adr, 255) << copy->GetName();
    EXPECT_EQ(a->Adr, 5);

    // Deleting the copies with the line paused, as the map does.
    ASSERT_TRUE(Threads.PauseAll());
    for (const auto& copy : {pasted[0], pasted[1], single[0]})
        EXPECT_TRUE(PointList.Remove(copy.get()));
    Threads.ReleaseAll();
    const std::size_t requestsBefore = line.Sim.Requests().size();
    ASSERT_TRUE(MoreCycles(CycleEnds()));
    EXPECT_EQ(PointList.Count(), 4u);
    EXPECT_GT(line.Sim.Requests().size(), requestsBefore) << "the line is polled on";
    EXPECT_GE(ObjectStates(a), 1);
}
