// The link tool's completion, the objects of a links view, a dangling link's end and the drop of a dragged
// link end.
#include "core/map/map_link_tool.h"
#include "core/record/device_kinds.h"
#include "tests/core_map_links/link_fixture.h"

namespace {

using LinkToolTest = LinkTest;

// With the white flag, a lift block and a security loop are linked in either order. The loop takes
// the block's name, and the block's CallShleif is derived from the loop's OhranaNum: 2 gives 3.
TEST_F(LinkToolTest, WhiteLinkMakesTheLoopTheBlocksCallLoopInEitherDirection) {
    for (bool fromSensor : {false, true}) {
        // Resetting the host makes each direction count its own single sound and its own modified
        // flag.
        Host = {};
        auto block = Make(KindLiftBlock, "Дом 5");
        auto sensor = Make(KindSecurityLoop, "Датчик");
        sensor->KindArea.OhranaNum = 2;
        auto source = fromSensor ? sensor : block;
        auto target = fromSensor ? block : sensor;
        EXPECT_EQ(CompleteLink(Host, source, target, true, 0, 0), LinkToolResult::CallLoop);
        EXPECT_EQ(block->CallShleif.load(), 3);
        EXPECT_EQ(sensor->GetName(), "Дом 5");
        EXPECT_EQ(Host.Sounds, 1);
        EXPECT_TRUE(Host.Modified);
    }
    Host = {};
    auto a = Make(KindLiftBlock, "A");
    auto b = Make(KindVoiceBlock, "B");
    // A white link between two kinds that are not a block and a loop gives Nothing. It leaves
    // names alone and plays no sound.
    EXPECT_EQ(CompleteLink(Host, a, b, true, 0, 0), LinkToolResult::Nothing);
    EXPECT_EQ(b->GetName(), "B");
    EXPECT_EQ(Host.Sounds, 0);
}

// One row of the ordinary-link table: the kinds of both ends and the result CompleteLink should
// return.
struct OrdinaryCase {
    const char* Title;
    std::uint8_t SourceKind;
    std::uint8_t TargetKind;
    LinkToolResult Result;
    const char* SourceName; // names after the link
    const char* TargetName;
};

// Without the white flag, a link between one polled and one unpolled object gives the unpolled one
// the polled one's name, whichever end it is. Two polled or two unpolled ends change nothing, and
// a key reader with a security loop in either order gives KeyReaderLoop and keeps both names.
TEST_F(LinkToolTest, OrdinaryLinkNamesTheObjectThatIsNotPolled) {
    const OrdinaryCase cases[] = {
        {"polled to polled", KindLiftBlock, KindConcentrator, LinkToolResult::Nothing, "Источник", "Цель"},
        {"polled to sensor", KindLiftBlock, KindSecurityLoop, LinkToolResult::Named, "Источник", "Источник"},
        {"sensor to polled", KindTemperatureSensor, KindLiftBlock, LinkToolResult::Named, "Цель", "Цель"},
        {"two sensors", KindSecurityLoop, KindTemperatureSensor, LinkToolResult::Nothing, "Источник", "Цель"},
        {"reader to loop", KindKeyReader, KindSecurityLoop, LinkToolResult::KeyReaderLoop, "Источник",
         "Цель"},
        {"loop to reader", KindSecurityLoop, KindKeyReader, LinkToolResult::KeyReaderLoop, "Источник",
         "Цель"},
    };
    for (const OrdinaryCase& c : cases) {
        SCOPED_TRACE(c.Title);
        Host = {};
        auto source = Make(c.SourceKind, "Источник");
        auto target = Make(c.TargetKind, "Цель");
        // Both ends get a data source first, so the test can see that the renamed end loses its
        // data source and the other keeps it.
        auto block = Make(KindLiftBlock, "Старый");
        source->SetDataSource(block);
        target->SetDataSource(block);
        EXPECT_EQ(CompleteLink(Host, source, target, false, 0, 0), c.Result);
        EXPECT_EQ(source->GetName(), c.SourceName);
        EXPECT_EQ(target->GetName(), c.TargetName);
        // Any result other than Nothing plays exactly one sound and marks the host modified.
        const bool linked = c.Result != LinkToolResult::Nothing;
        EXPECT_EQ(Host.Sounds, linked ? 1 : 0);
        EXPECT_EQ(Host.Modified, linked);
        if (c.Result == LinkToolResult::Named) {
            // The end that gets renamed is the one that is not polled.
            auto renamed = source->IsPolledDevice() ? target : source;
            EXPECT_EQ(renamed->GetDataSource(), nullptr);
            EXPECT_EQ(Host.Hints, 1);
        }
    }
}

// The loop is the source here. The reader still takes the loop's OhranaNum 4 into TMOhr and the
// loop's name as its template.
TEST_F(LinkToolTest, KeyReaderTakesTheLoopNumberAndName) {
    auto reader = Make(KindKeyReader, "Считыватель");
    auto loop = Make(KindSecurityLoop, "Подъезд 3");
    loop->KindArea.OhranaNum = 4;
    EXPECT_EQ(CompleteLink(Host, loop, reader, false, 0, 0), LinkToolResult::KeyReaderLoop);
    EXPECT_EQ(reader->KindArea.TMOhr.load(), 4);
    EXPECT_EQ(reader->GetTemplate(), "Подъезд 3");
}

// Linking a member to a control panel shows a picker and fills the chosen entry of the panel's
// Lcz. The entry gets the member's name, a mode and numbers set by its kind, and a weak reference
// back to the member. It plays no sound but marks the host modified.
TEST_F(LinkToolTest, PanelEntryTakesTheObjectChosenByThePicker) {
    struct PanelCase {
        std::uint8_t Kind;
        std::uint8_t Mode, Num, Sound, SoundLen;
    };
    // Expected entries by kind: a loop gives mode 1 with its OhranaNum 4, sound 2 and length 20. A
    // lift block gives mode 2 with number 0, sound 1 and length 20. An indicator gives mode 3 with
    // its ParNum 6, sound 2 and length 10.
    for (const PanelCase c : {PanelCase{KindSecurityLoop, 1, 4, 2, 20}, PanelCase{KindLiftBlock, 2, 0, 1, 20},
                              PanelCase{KindIndicator, 3, 6, 2, 10}}) {
        SCOPED_TRACE(int(c.Kind));
        Host = {};
        // The picker answers with slot 0, so the entry is read back from index 0.
        Host.PanelChoice = 0;
        auto member = Make(c.Kind, "Датчик 4");
        member->KindArea.OhranaNum = 4;
        member->KindArea.ParNum = 6;
        auto panel = Make(KindControlPanel, "Пульт");
        // Either way round, the panel is the target.
        const bool fromPanel = c.Kind == KindIndicator;
        EXPECT_EQ(CompleteLink(Host, fromPanel ? panel : member, fromPanel ? member : panel, false, 0, 0),
                  LinkToolResult::PanelEntry);
        EXPECT_EQ(Host.Pickers, std::vector<std::string>{"Пульт"});
        LCZENTRY entry;
        ASSERT_TRUE(panel->KindArea.Lcz.GetEntry(0, entry));
        EXPECT_EQ(entry.Name, "Датчик 4");
        EXPECT_EQ(entry.Mode, c.Mode);
        EXPECT_EQ(entry.Num, c.Num);
        EXPECT_EQ(entry.Sound, c.Sound);
        EXPECT_EQ(entry.SoundLen, c.SoundLen);
        EXPECT_EQ(entry.Point.lock(), member);
        EXPECT_EQ(Host.Sounds, 0);
        EXPECT_TRUE(Host.Modified);
    }
}

// A picker answer of -1 or 7 is treated as no choice. No entry gets a mode, and the host is not
// marked modified.
TEST_F(LinkToolTest, PickerClosedWithoutChoiceChangesNothing) {
    auto loop = Make(KindSecurityLoop, "Датчик");
    auto panel = Make(KindControlPanel, "Пульт");
    for (int choice : {-1, 7}) {
        Host.PanelChoice = choice;
        EXPECT_EQ(CompleteLink(Host, loop, panel, false, 0, 0), LinkToolResult::Nothing);
    }
    LCZENTRY entry;
    for (std::size_t i = 0; i < LCZSTATE::EntryCount; ++i) {
        // Mode is cleared before each read, so the check passes for a slot that GetEntry does not
        // fill.
        entry.Mode = 0;
        panel->KindArea.Lcz.GetEntry(i, entry);
        EXPECT_EQ(entry.Mode, 0);
    }
    EXPECT_FALSE(Host.Modified);
}

// A release with no target object takes the caption path. The release at 10,10 finds no text,
// while the one at 510,510 does and gets the source's name. A source with an empty name gives
// Nothing even over a text.
TEST_F(LinkToolTest, ReleaseOverATextGivesItTheSourcesName) {
    auto block = Make(KindLiftBlock, "Дом 5");
    EXPECT_EQ(CompleteLink(Host, block, nullptr, false, 10, 10), LinkToolResult::Nothing);
    EXPECT_EQ(Host.TextCaption, "");
    EXPECT_EQ(CompleteLink(Host, block, nullptr, false, 510, 510), LinkToolResult::TextCaption);
    EXPECT_EQ(Host.TextCaption, "Дом 5");
    EXPECT_TRUE(Host.Modified);
    Host = {};
    auto nameless = Make(KindLiftBlock, "");
    EXPECT_EQ(CompleteLink(Host, nameless, nullptr, false, 510, 510), LinkToolResult::Nothing);
    EXPECT_EQ(Host.TextCaption, "");
}

// A sensor's links view starts at a polled object of the same name, preferring one on the given
// page. On page 1 that is "here". Page 2 has no namesake, so the earlier one in the list,
// "elsewhere", is chosen. A polled object starts at itself, and a name with no polled match gives
// null.
TEST_F(LinkToolTest, LinksViewStartsAtThePolledNamesakeOnTheCurrentPageFirst) {
    auto sensor = Make(KindSecurityLoop, "Дом 5", 1);
    auto elsewhere = Make(KindLiftBlock, "Дом 5", 0);
    auto here = Make(KindLiftBlock, "Дом 5", 1);
    EXPECT_EQ(LinkViewSource(sensor, Points, 1), here);
    EXPECT_EQ(LinkViewSource(sensor, Points, 2), elsewhere);
    EXPECT_EQ(LinkViewSource(here, Points, 0), here);
    auto alone = Make(KindSecurityLoop, "Один");
    EXPECT_EQ(LinkViewSource(alone, Points, 0), nullptr);
}

TEST_F(LinkToolTest, LinksViewTargetsRunFromTheLastObjectToTheFirst) {
    auto block = Make(KindLiftBlock, "Дом 5");
    auto loop = Make(KindSecurityLoop, "Дом 5");
    auto other = Make(KindSecurityLoop, "Дом 6");
    auto inputs = Make(KindLiftBlock, "Входы");
    auto temp = Make(KindTemperatureSensor, "Дом 5");
    // ResolveAlarmBlock looks the linked name up in a GraphPointList, so every fixture point is
    // copied into one first.
    GraphPointList list;
    for (const auto& p : Points)
        list.Add(p);
    block->SetLinkedBlockName("Входы");
    ASSERT_TRUE(block->ResolveAlarmBlock(list));
    // Targets are the objects sharing the block's name plus its resolved alarm block "Входы", in
    // reverse list order. "other" has a different name and is left out.
    EXPECT_EQ(LinkViewTargets(block, Points),
              (std::vector<std::shared_ptr<TGraphPoint>>{temp, inputs, loop}));
    // The link also shows from the alarm block's side: the view of "Входы" holds the block that
    // names it.
    EXPECT_EQ(LinkViewTargets(inputs, Points), (std::vector<std::shared_ptr<TGraphPoint>>{block}));
    (void)other;
}

// FreeLinkEnd looks for a free spot diagonally from the start point and stays inside the window.
// From 100,100 the first try is 32 pixels out: 132,132. From 780, the spot at 812 is past the 800
// width, so x goes the other way to 748.
TEST_F(LinkToolTest, DanglingEndTakesTheFirstFreePointInsideTheWindow) {
    const auto none = [](std::int32_t, std::int32_t) { return false; };
    EXPECT_EQ(FreeLinkEnd({100, 100}, 800, 600, none), (TLinePoint{132, 132}));
    // Near the right edge: down-left.
    EXPECT_EQ(FreeLinkEnd({780, 100}, 800, 600, none), (TLinePoint{748, 132}));
    // The first ring taken: the next one.
    const auto ringTaken = [](std::int32_t x, std::int32_t y) { return x == 132 || x == 68 || y == 68; };
    EXPECT_EQ(FreeLinkEnd({100, 100}, 800, 600, ringTaken), (TLinePoint{140, 140}));
    const auto all = [](std::int32_t, std::int32_t) { return true; };
    EXPECT_EQ(FreeLinkEnd({100, 100}, 800, 600, all), std::nullopt);
    // x = 0 is not inside.
    EXPECT_EQ(FreeLinkEnd({32, 700}, 40, 800, none), std::nullopt);
}

class LinkDropTest : public LinkTest {
protected:
    void SetUp() override {
        // Each link end sits 16 pixels in from its object's corner: 100+16 and 300+16.
        Block = Make(KindLiftBlock, "Дом 5", 0, 100, 100);
        Sensor = Make(KindSecurityLoop, "Дом 5", 0, 300, 100);
        Link.SetFrom(Block);
        Link.SetTo(Sensor);
        Link.Set(116, 116, 316, 116);
    }
    std::shared_ptr<TGraphPoint> Block, Sensor;
    TMapLinkModel Link;
};

// Dropping the end on nothing releases the old target. The sensor loses its name and data source,
// the link loses its To, and the caller is asked to remove the link.
TEST_F(LinkDropTest, DropIntoEmptySpaceUnnamesTheSensorAndRemovesTheLink) {
    Sensor->SetDataSource(Block);
    Link.SetEnd({500, 400});
    const TLinkDrop drop = DropLinkEnd(Host, Link, nullptr);
    EXPECT_TRUE(drop.RemoveLink);
    EXPECT_FALSE(drop.Rebuild);
    EXPECT_EQ(Sensor->GetName(), "");
    EXPECT_EQ(Sensor->GetDataSource(), nullptr);
    EXPECT_EQ(Link.GetTo(), nullptr);
    EXPECT_TRUE(Host.Modified);
}

// Dropping on a new unpolled object releases the old target and names the new one after the
// source. The end snaps to the new object's corner plus 16 (416,316), and the caller is asked to
// rebuild.
TEST_F(LinkDropTest, DropOnANewObjectRelinksIt) {
    auto lamp = Make(KindLightingControl, "Свет", 0, 400, 300);
    Link.SetEnd({410, 310});
    const TLinkDrop drop = DropLinkEnd(Host, Link, lamp);
    EXPECT_TRUE(drop.Rebuild);
    EXPECT_FALSE(drop.RemoveLink);
    EXPECT_EQ(Sensor->GetName(), "");
    EXPECT_EQ(lamp->GetName(), "Дом 5");
    EXPECT_EQ(Link.GetTo(), lamp);
    EXPECT_EQ(Link.GetEnd(), (TLinePoint{416, 316}));
    EXPECT_TRUE(Host.Modified);
}

TEST_F(LinkDropTest, DropOnAPolledObjectOrTheSameTargetOnlyTestsTheLength) {
    auto other = Make(KindLiftBlock, "Дом 6", 0, 400, 300);
    Link.SetEnd({410, 310});
    // A polled object is not taken as a target, yet the old sensor was already released by the
    // drag.
    TLinkDrop drop = DropLinkEnd(Host, Link, other);
    EXPECT_FALSE(drop.RemoveLink);
    EXPECT_FALSE(drop.Rebuild);
    EXPECT_EQ(other->GetName(), "Дом 6");
    EXPECT_EQ(Sensor->GetName(), "") << "the old target let go";

    Host = {};
    // The first drop released the sensor, so its link and name are restored before the same-target
    // case.
    Link.SetTo(Sensor);
    Sensor->SetName("Дом 5");
    // Dragged 10 pixels off and back: kept while the whole link is long enough.
    Link.SetEnd({326, 116});
    drop = DropLinkEnd(Host, Link, Sensor);
    EXPECT_FALSE(drop.RemoveLink);
    EXPECT_FALSE(Host.Modified);
    // The end dragged back to 126 leaves the link only 10 pixels long, so it is removed. The
    // sensor keeps its name.
    Link.SetEnd({126, 116});
    drop = DropLinkEnd(Host, Link, Sensor);
    EXPECT_TRUE(drop.RemoveLink);
    EXPECT_EQ(Sensor->GetName(), "Дом 5");
}

// A link with no target dropped into space turns red and stays while it is long enough. At 120,120
// it is 4 pixels from its start and is removed, and the host is not marked modified.
TEST_F(LinkDropTest, DanglingLinkDroppedIntoSpaceTurnsRedAndStaysWhenLong) {
    TMapLinkModel dangling;
    dangling.SetFrom(Block);
    dangling.Set(116, 116, 200, 200);
    dangling.SetTextColor(TMapLinkModel::Lime);
    TLinkDrop drop = DropLinkEnd(Host, dangling, nullptr);
    EXPECT_FALSE(drop.RemoveLink);
    EXPECT_EQ(dangling.GetTextColor(), TMapLinkModel::Red);
    dangling.SetEnd({120, 120});
    drop = DropLinkEnd(Host, dangling, nullptr);
    EXPECT_TRUE(drop.RemoveLink);
    EXPECT_FALSE(Host.Modified);
}

} // namespace
