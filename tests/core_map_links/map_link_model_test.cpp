// The look, numbers, conflicts, bounds and hit tests of a map link line.
#include "core/map/map_link_model.h"
#include "core/record/device_kinds.h"
#include "tests/core_map_links/link_fixture.h"

namespace {

using MapLinkModelTest = LinkTest;

// Checks what a link line between two map objects shows and does. The line's text, colours and
// number range depend on the kinds at both ends, the target's first kind-area byte and the
// source's CallShleif. RefreshLinks marks targets that clash in red, a removed or missing target
// reads as none, and SetValue writes the shown number minus one into the target. The last tests
// check the line's bounds, length and inclusive hit areas, and which click handler
// MouseDownFunction calls.
struct LookCase {
    std::uint8_t FromKind;
    std::uint8_t ToKind;
    std::uint8_t Number; // first byte of the target's kind area
    std::uint8_t CallShleif;
    const char* Text;
    std::uint32_t TextColor;
    bool HasRange;
    int Maximum;
};

// The text is the kind's prefix followed by the stored byte plus one, so byte 2 shows "X3".
TEST_F(MapLinkModelTest, TextColourAndRangeFollowTheKindsOfBothObjects) {
    // Olive appears only when CallShleif equals the shown number: 3 against "X3", not "X2"; the
    // maximum depends on the source kind, and some pairs have no range.
    const LookCase cases[] = {
        {KindLiftBlock, KindSecurityLoop, 2, 0, "X3", TMapLinkModel::Lime, true, 5},
        {KindLiftBlock, KindSecurityLoop, 2, 3, "X3", TMapLinkModel::Olive, true, 5},
        {KindLiftBlock, KindSecurityLoop, 1, 3, "X2", TMapLinkModel::Lime, true, 5},
        {KindConcentrator, KindSecurityLoop, 7, 0, "X8", TMapLinkModel::Lime, true, 8},
        {KindAccessBlock, KindSecurityLoop, 0, 0, "X1", TMapLinkModel::Lime, true, 8},
        {KindSensorConcentrator, KindSecurityLoop, 0, 0, "X1", TMapLinkModel::Lime, true, 8},
        {KindEmergencyBlock, KindSecurityLoop, 0, 0, "X1", TMapLinkModel::Lime, true, 3},
        {KindLiftBlock, KindVoiceBlock, 1, 0, "ПУ2", TMapLinkModel::Aqua, true, 3},
        {KindLiftBlock, KindTemperatureSensor, 0, 0, "T", TMapLinkModel::Peach, false, 0},
        {KindLiftBlock, KindLightingControl, 0, 0, "У", TMapLinkModel::Pink, false, 0},
        {KindLiftBlock, KindKeyReader, 4, 0, "TM5", TMapLinkModel::White, true, 5},
        {KindConcentrator, KindKeyReader, 0, 0, "TM1", TMapLinkModel::White, false, 0},
        {KindLiftBlock, KindSmokeSensor, 0, 0, "", TMapLinkModel::Fuchsia, false, 0},
        {KindVoiceBlock, KindSecurityLoop, 0, 0, "X1", TMapLinkModel::Lime, false, 0},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(std::string(KindShortName(c.FromKind)) + " -> " + KindShortName(c.ToKind));
        auto from = Make(c.FromKind, "Дом 5");
        auto to = Make(c.ToKind, "Дом 5");
        to->SetKindAreaByte(0, c.Number);
        from->CallShleif = c.CallShleif;
        TMapLinkModel link;
        link.SetFrom(from);
        link.SetTo(to);
        EXPECT_EQ(link.GetText(), c.Text);
        EXPECT_EQ(link.GetTextColor(), c.TextColor);
        EXPECT_EQ(link.GetLineColor(), TMapLinkModel::Black);
        EXPECT_EQ(link.GetLineWidth(), 1);
        // Starting both at -1 shows that GetMinMax sets them even when it returns false: minimum
        // 0, maximum 0.
        int minimum = -1, maximum = -1;
        EXPECT_EQ(link.GetMinMax(minimum, maximum), c.HasRange);
        EXPECT_EQ(maximum, c.Maximum);
        EXPECT_EQ(minimum, c.HasRange ? 1 : 0);
    }
}

TEST_F(MapLinkModelTest, LinkedLiftBlocksShowABlueA) {
    auto block = Make(KindLiftBlock, "Дом 5");
    auto inputs = Make(KindLiftBlock, "Дом 5 входы");
    // After the clear, only the list and these locals hold the two blocks.
    Points.clear();
    GraphPointList list;
    list.Add(block);
    list.Add(inputs);
    block->SetLinkedBlockName("Дом 5 входы");
    // The linked name is found by name in the list.
    ASSERT_TRUE(block->ResolveAlarmBlock(list));
    // The blue "А" appears whichever block is the source.
    for (bool reversed : {false, true}) {
        TMapLinkModel link;
        link.SetFrom(reversed ? inputs : block);
        link.SetTo(reversed ? block : inputs);
        EXPECT_EQ(link.GetText(), "А");
        EXPECT_EQ(link.GetTextColor(), TMapLinkModel::LinkedBlue);
    }
}

TEST_F(MapLinkModelTest, ALinkWithoutTargetOrAcrossPagesHasARedLine) {
    auto from = Make(KindLiftBlock, "Дом 5", 0);
    auto other = Make(KindSecurityLoop, "Дом 5", 1);
    TMapLinkModel dragged;
    // A dragged link without a target has a red line and text and no caption.
    dragged.SetFrom(from);
    EXPECT_EQ(dragged.GetLineColor(), TMapLinkModel::Red);
    EXPECT_EQ(dragged.GetTextColor(), TMapLinkModel::Red);
    EXPECT_EQ(dragged.GetText(), "");

    TMapLinkModel across;
    across.SetFrom(from);
    across.SetTo(other);
    EXPECT_EQ(across.GetLineColor(), TMapLinkModel::Red);
    TMapLinkModel* links[] = {&across};
    // Objects on different pages keep the line red through a refresh and a SetValue, though the
    // number still changes to X4.
    RefreshLinks(links);
    EXPECT_EQ(across.GetLineColor(), TMapLinkModel::Red);
    EXPECT_TRUE(across.SetValue(4));
    EXPECT_EQ(across.GetLineColor(), TMapLinkModel::Red);
    EXPECT_EQ(across.GetText(), "X4");
}

TEST_F(MapLinkModelTest, ARemovedObjectReadsAsNone) {
    auto from = Make(KindLiftBlock, "Дом 5");
    auto to = Make(KindSecurityLoop, "Дом 5");
    TMapLinkModel link;
    link.SetFrom(from);
    link.SetTo(to);
    // A zero Magic marks the object as removed, and Default then drops the target.
    to->Magic = 0;
    link.Default();
    EXPECT_EQ(link.GetTo(), nullptr);
    EXPECT_EQ(link.GetLineColor(), TMapLinkModel::Red);
    int n = 7;
    EXPECT_FALSE(link.GetValue(n));
    // GetValue clears n to 0 when it fails.
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(link.SetValue(2));
}

TEST_F(MapLinkModelTest, SetValueStoresTheNumberOnlyWhenItChanges) {
    auto from = Make(KindLiftBlock, "Дом 5");
    auto loop = Make(KindSecurityLoop, "Дом 5");
    loop->KindArea.OhranaNum = 1;
    TMapLinkModel link;
    link.SetFrom(from);
    link.SetTo(loop);
    int n = 0;
    ASSERT_TRUE(link.GetValue(n));
    // The stored 1 shows as 2; setting 2 again changes nothing and returns false, while 5 stores
    // 4.
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(link.SetValue(2));
    EXPECT_EQ(loop->KindArea.OhranaNum.load(), 1);
    EXPECT_TRUE(link.SetValue(5));
    EXPECT_EQ(loop->KindArea.OhranaNum.load(), 4);
    EXPECT_EQ(link.GetText(), "X5");

    auto sensor = Make(KindTemperatureSensor, "Дом 5");
    TMapLinkModel other;
    other.SetFrom(from);
    other.SetTo(sensor);
    EXPECT_FALSE(other.GetValue(n));
    EXPECT_FALSE(other.SetValue(3));
    // A temperature sensor has no number, so its byte stays 0.
    EXPECT_EQ(sensor->GetKindAreaByte(0), 0);
}

TEST_F(MapLinkModelTest, ClashingTargetsAreMarkedRedUntilTheNumberDiffers) {
    auto block = Make(KindLiftBlock, "Дом 5");
    auto loopA = Make(KindSecurityLoop, "Дом 5");
    auto loopB = Make(KindSecurityLoop, "Дом 5");
    auto panel = Make(KindVoiceBlock, "Дом 5");
    auto t1 = Make(KindTemperatureSensor, "Дом 5");
    auto t2 = Make(KindTemperatureSensor, "Дом 5");
    auto light = Make(KindLightingControl, "Дом 5");
    loopA->KindArea.OhranaNum = 2;
    loopB->KindArea.OhranaNum = 2;
    std::vector<std::unique_ptr<TMapLinkModel>> owned;
    std::vector<TMapLinkModel*> links;
    for (const auto& to : {loopA, loopB, panel, t1, t2, light}) {
        owned.push_back(std::make_unique<TMapLinkModel>());
        owned.back()->SetFrom(block);
        owned.back()->SetTo(to);
        links.push_back(owned.back().get());
    }
    links.push_back(owned.emplace_back(std::make_unique<TMapLinkModel>()).get()); // dragged, no target
    links.back()->SetFrom(block);
    RefreshLinks(links);
    // The two loops both hold 2, and the two temperature sensors clash by kind, so all four are
    // red; the panel and lighting keep their colours, and the dragged link is red.
    const std::uint32_t expected[] = {TMapLinkModel::Red, TMapLinkModel::Red, TMapLinkModel::Aqua,
                                      TMapLinkModel::Red, TMapLinkModel::Red, TMapLinkModel::Pink,
                                      TMapLinkModel::Red};
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(links[i]->GetTextColor(), expected[i]) << i;

    // 4 stores 3, which differs from loopA's 2, so the next refresh clears the clash.
    ASSERT_TRUE(links[1]->SetValue(4));
    RefreshLinks(links);
    EXPECT_EQ(links[0]->GetTextColor(), TMapLinkModel::Lime);
    EXPECT_EQ(links[1]->GetTextColor(), TMapLinkModel::Lime);
}

TEST_F(MapLinkModelTest, BoundsCoverTheSegmentAndCentreTheBoxOfAShortLink) {
    TMapLinkModel link;
    // Worked out: 100 - 6 = 94, 50 - 6 = 44, 200 + 12 = 212, 100 + 12 = 112.
    link.Set(100, 50, 300, 150);
    // Without a parent: 32 x 16 at least, line width 0 on a new link.
    EXPECT_EQ(link.Left(), 94);
    EXPECT_EQ(link.Top(), 44);
    EXPECT_EQ(link.Width(), 212);
    EXPECT_EQ(link.Height(), 112);
    // The square root of 200 x 200 + 100 x 100 is about 223.6, truncated to 223.
    EXPECT_EQ(link.GetLen(), 223);

    link.Default(); // line width 1
    link.Set(200, 200, 203, 201);
    // span x = 3 + 2 = 5 < 32: left = 199 - 13 = 186, then 6 more; span y = 3 < 16: top = 199 - 6 - 6.
    EXPECT_EQ(link.Left(), 180);
    // The minimum 32 x 16 box plus 12 gives 44 and 28.
    EXPECT_EQ(link.Width(), 44);
    EXPECT_EQ(link.Top(), 187);
    EXPECT_EQ(link.Height(), 28);
    // The square root of 3 x 3 + 1 x 1 is about 3.16, truncated to 3.
    EXPECT_EQ(link.GetLen(), 3);
}

TEST_F(MapLinkModelTest, HitTestsIncludeTheirEdges) {
    auto from = Make(KindLiftBlock, "Дом 5");
    auto to = Make(KindSecurityLoop, "Дом 5");
    TMapLinkModel link;
    link.SetFrom(from);
    link.SetTo(to);
    // A horizontal line, so the end markers are easy to trace.
    link.Set(100, 100, 300, 100);
    // Start marker 100-6 .. 100+8.
    EXPECT_TRUE(link.IsStartPointed(94, 94));
    EXPECT_TRUE(link.IsStartPointed(108, 108));
    // 109 is one past the marker's right edge at 108.
    EXPECT_FALSE(link.IsStartPointed(109, 100));
    // End marker 300-7 .. 300+5, 100-6 .. 100+6.
    EXPECT_TRUE(link.IsLinkPointed(293, 94));
    EXPECT_TRUE(link.IsLinkPointed(305, 106));
    EXPECT_FALSE(link.IsLinkPointed(306, 100));
    EXPECT_FALSE(link.IsLinkPointed(300, 107));
    // "X1" measures 12 x 13 without a window; the box is centred in the control.
    const TLinePoint box = link.GetTextPoint();
    // The box is the measured text plus 2 each way, 14 x 15.
    EXPECT_EQ(box.X, link.Left() + (link.Width() - 14) / 2);
    EXPECT_EQ(box.Y, link.Top() + (link.Height() - 15) / 2);
    EXPECT_TRUE(link.IsTextPointed(box.X, box.Y));
    // The far corner of the box still counts as a hit.
    EXPECT_TRUE(link.IsTextPointed(box.X + 14, box.Y + 15));
    EXPECT_FALSE(link.IsTextPointed(box.X + 15, box.Y));
    EXPECT_TRUE(link.IsPointed(box.X, box.Y));
    EXPECT_FALSE(link.IsPointed(100, 100)); // the start marker is not "pointed"

    std::vector<std::string> calls;
    link.OnStartClick = [&](TMapLinkModel&) { calls.push_back("start"); };
    link.OnTextClick = [&](TMapLinkModel&) { calls.push_back("text"); };
    link.OnEndClick = [&](TMapLinkModel&) { calls.push_back("end"); };
    link.MouseDownFunction(100, 100);
    link.MouseDownFunction(box.X + 1, box.Y + 1);
    link.MouseDownFunction(300, 100);
    // (200, 20) is off the markers and the text, so only three handlers run, in click order.
    link.MouseDownFunction(200, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "text", "end"}));
}

} // namespace
