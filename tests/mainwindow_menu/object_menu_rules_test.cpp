// The object menu's rules and the press rules, as tables of cases.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "mainwindow/menu/object_press_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum MenuItem;

// IsLineDevice and IsPolledDevice are derived from the kind, as the real objects would have them;
// the other object fields keep their defaults.
TPressObject Obj(std::uint8_t kind, std::uint32_t attrib = 0) {
    TPressObject o;
    o.Type = kind;
    o.Attrib = attrib;
    o.IsLineDevice = IsLineKind(kind);
    o.IsPolledDevice = IsPolledKind(kind);
    return o;
}

// A default TPressRights, written {} in the tables, grants the rights, since those cases show
// pmCopy, pmHide and pmPuskoNal. NoRights sets the six fields it lists to false.
TPressRights NoRights() {
    return {false, false, false, false, false, false};
}

// Lists visible items in enum order, each followed by a space, and marks disabled ones: a visible,
// disabled pmCheckUB gives "pmCheckUB(off) ". Hidden items are left out, and every expected string
// therefore ends in a space.
std::string Shown(const TObjectMenuState& m) {
    std::string s;
    for (int i = 0; i < MenuItemCount; ++i)
        if (m.Items[i].Visible) {
            s += MenuItemName(static_cast<MenuItem>(i));
            if (!m.Items[i].Enabled)
                s += "(off)";
            s += " ";
        }
    return s;
}

constexpr std::uint32_t Controller = AttribBit::LiftControllerPolled;
constexpr std::uint32_t Car = AttribBit::CarPanel;
constexpr std::uint32_t Foreign = AttribBit::InputTable;

struct MenuCase {
    const char* Name;
    TPressObject Object;
    TPressRights Rights;
    TPressSettings Settings;
    const char* Expected;
};

// The items shown (and disabled) for each kind against the menu's table.
TEST(ObjectMenuRules, ItemsShownPerKindAndConfiguration) {
    // Controller, HasLiftState and LogUB are what add pmStopLift, pmLastAlarms, pmUB and the
    // saved-log items over the plain lift case.
    TPressObject lift = Obj(0, Controller | Car);
    lift.HasLiftState = true;
    lift.LogUB = true;
    // A voice block whose data source is a lift block, with a block timer running, gets pmBlock
    // disabled under blockComplex; the lone voice block gets no pmBlock at all.
    TPressObject voiceOnLift = Obj(5);
    voiceOnLift.DataSourceKind = KindLiftBlock;
    voiceOnLift.BlockTimer = 12;
    TPressObject loneBlock = Obj(0, Car);
    // blockComplex turns on the first two settings, which adds pmBlock to a plain lift. noTempLog
    // turns all three off, which drops pmGraph from a temperature sensor compared with the default
    // settings.
    const TPressSettings blockComplex{true, true, false};
    const TPressSettings noTempLog{false, false, false};
    // Reading pairs of cases: no rights disables pmProp and drops pmCopy, pmHide, pmPuskoNal and
    // pmMapLink. The InputTable bit drops pmCheckUB, pmTestLift and pmLine. Kinds such as the
    // concentrators keep pmState enabled while the sensors show it disabled.
    const std::vector<MenuCase> cases = {
        {"lift with controller",
         lift,
         {},
         {},
         "pmAswer pmState pmProp N4 pmCopy pmHide pmPuskoNal pmCheckUB mACheckOne pmTestLift pmTestMP "
         "pmSound "
         "pmMess pmPointLog pmStopLift pmLastAlarms pmLine pmUB mSavedUBLogs mSavedUKSLLogs pmMapLink "},
        {"lift without controller",
         Obj(0),
         {},
         {},
         "pmAswer pmState pmProp N4 pmCopy pmHide pmPuskoNal pmCheckUB(off) mACheckOne pmTestMP pmSound "
         "pmMess "
         "pmPointLog pmLine pmMapLink "},
        {"foreign-made lift",
         Obj(0, Controller | Foreign),
         {},
         {},
         "pmAswer pmState pmProp N4 pmCopy pmHide pmPuskoNal mACheckOne pmTestMP pmSound pmMess pmPointLog "
         "pmStopLift pmMapLink "},
        {"lift, digital sound, no rights",
         Obj(0, AttribBit::DigitalSound),
         NoRights(),
         {},
         "pmAswer pmState pmProp(off) N4 mACheckOne pmTestMP pmSound pmPointLog pmLine "},
        {"lift, blocking calls", Obj(0), NoRights(), blockComplex,
         "pmAswer pmState pmProp(off) N4 mACheckOne pmTestMP pmSound pmBlock pmMess pmPointLog pmLine "},
        {"stand-alone block",
         loneBlock,
         NoRights(),
         {},
         "pmAswer pmState pmProp(off) N4 mACheckOne pmTestLift pmTestMP pmSound pmMess pmPointLog pmLine "},
        {"temperature",
         Obj(1),
         NoRights(),
         {},
         "pmState(off) pmProp(off) N4 pmSound pmPointLog pmGraph pmLine "},
        {"temperature without its journal", Obj(1), NoRights(), noTempLog,
         "pmState(off) pmProp(off) N4 pmSound pmPointLog pmLine "},
        {"security loop",
         Obj(2),
         NoRights(),
         {},
         "pmState(off) pmProp(off) N4 pmSound pmPointLog pmAlarms pmLine "},
        {"voice block on a lift, blocked", voiceOnLift, NoRights(), blockComplex,
         "pmAswer pmState(off) pmProp(off) N4 pmTest pmSound pmBlock(off) pmPointLog pmLine "},
        {"voice block alone", Obj(5), NoRights(), blockComplex,
         "pmAswer pmState(off) pmProp(off) N4 pmTest pmSound pmPointLog pmLine "},
        {"concentrator",
         Obj(8),
         {},
         {},
         "pmState pmProp N4 pmCopy pmHide pmPuskoNal pmSound pmPointLog pmLine pmMapLink "},
        {"analog parameter",
         Obj(10),
         NoRights(),
         {},
         "pmState(off) pmProp(off) N4 pmSound pmPointLog pmAparGraph pmLine "},
        {"duplex block", Obj(12), NoRights(), {}, "pmState pmProp(off) N4 pmSound pmPointLog pmLine "},
        {"speech unit",
         Obj(14),
         NoRights(),
         {},
         "pmAswer pmState(off) pmProp(off) N4 pmSound pmPointLog pmLine "},
        {"smoke sensor",
         Obj(16),
         NoRights(),
         {},
         "pmState(off) pmProp(off) N4 pmSound pmPointLog pmAlarms pmLine "},
        {"sensor concentrator",
         Obj(19),
         {},
         {},
         "pmState pmProp N4 pmCopy pmHide pmPuskoNal pmSound pmPointLog pmLine pmMapLink "},
        {"emergency block",
         Obj(22),
         NoRights(),
         {},
         "pmAswer pmState pmProp(off) N4 pmSound pmPointLog pmLine "},
        {"control panel", Obj(23), NoRights(), {}, "pmState pmProp(off) N4 pmSound pmPointLog pmLine "},
    };
    // Whole strings are compared, so an extra, missing or reordered item fails and is reported
    // with the case name.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(BuildObjectMenu(c.Object, c.Rights, c.Settings)), c.Expected) << c.Name;
}

TEST(ObjectMenuRules, CaptionsCheckMarkAndDebugItems) {
    TPressObject lone = Obj(0, Car);
    // With CarPanel alone the two test items read as external and built-in panel, and pmLastAlarms
    // stays hidden.
    auto m = BuildObjectMenu(lone, {}, {});
    EXPECT_EQ(m[pmTestLift].Caption, "Тест-контроль внешнего ПУ ЖРН");
    EXPECT_EQ(m[pmTestMP].Caption, "Тест-контроль встроенного ПУ ЖРН");
    EXPECT_FALSE(m[pmLastAlarms].Visible);

    TPressObject lift = Obj(0, Car | Controller);
    lift.HasLiftState = true; // e.g. JrnAlarm1 on an input with bit 11 clear
    lift.Sound = true;
    lift.LogUKSL = true;
    // With the controller bit the same items become the car and machine-room captions. Sound true
    // checks pmSound, and LogUKSL shows pmUKSL where LogUB would show pmUB.
    m = BuildObjectMenu(lift, {}, {});
    EXPECT_EQ(m[pmTestLift].Caption, "Тест-контроль ПУ кабины &лифта");
    EXPECT_EQ(m[pmTestMP].Caption, "Тест-контроль ПУ &машинного помещения");
    EXPECT_TRUE(m[pmSound].Checked);
    EXPECT_FALSE(m[pmUB].Visible);
    EXPECT_TRUE(m[pmUKSL].Visible);
    // A default TPressRights with only MapPuskoNal cleared: pmUKSL and pmCheckUB disappear, but
    // mSavedUKSLLogs remains.
    TPressRights noCommissioning;
    noCommissioning.MapPuskoNal = false;
    m = BuildObjectMenu(lift, noCommissioning, {});
    EXPECT_FALSE(m[pmUKSL].Visible);
    EXPECT_FALSE(m[pmCheckUB].Visible);
    EXPECT_TRUE(m[mSavedUKSLLogs].Visible);
}

TEST(ObjectMenuRules, RightPressAlwaysBuildsTheMenu) {
    TPressKeys keys;
    keys.Button = PressButton::Right;
    keys.HeldKey = 'Q';
    keys.Shift = keys.Ctrl = true;
    // A right press gives PopupMenu even with a held key and Shift and Ctrl down, and the menu is
    // built for the object, so this foreign lift has no pmLine.
    const auto d = DecideObjectPress(Obj(0, Foreign), {}, {}, keys);
    EXPECT_EQ(d.Action, PressAction::PopupMenu);
    EXPECT_FALSE(d.Menu[pmLine].Visible);
}

struct PressCase {
    const char* Name;
    TPressObject Object;
    TPressRights Rights;
    TPressSettings Settings;
    TPressKeys Keys;
    PressAction Action;
    bool ClearsKey;
    // ClearsKey is the expected ClearHeldKey, whether the press drops the held key.
    int Number; // loop, loop count or colour as the action has it
};

// Leaves Button at its default; only the held key and modifiers are set.
TPressKeys Key(int key, bool shift = false, bool ctrl = false, bool alt = false) {
    TPressKeys k;
    k.HeldKey = key;
    k.Shift = shift;
    k.Ctrl = ctrl;
    k.Alt = alt;
    return k;
}

// Starts from NoRights and grants exactly the one field named by the member pointer.
TPressRights Only(bool TPressRights::*right) {
    TPressRights r = NoRights();
    r.*right = true;
    return r;
}

TEST(ObjectPressRules, HeldKeysAndModifiers) {
    using enum PressAction;
    // A foreign lift with HasAblift, on which A opens the signal setup when MapPuskoNal is
    // granted.
    TPressObject ablift = Obj(0, Foreign);
    ablift.HasAblift = true;
    // A security loop whose data source has the given kind; the parent's kind sets the loop count,
    // for example 22 gives 3, 0 gives 5 and 18 gives 8.
    auto loopOn = [](std::uint8_t parent) {
        TPressObject o = Obj(2);
        o.DataSourceKind = parent;
        return o;
    };
    const TPressRights all;
    const TPressRights none = NoRights();
    const TPressRights edit = Only(&TPressRights::MapEditPoint);
    const TPressRights move = Only(&TPressRights::MapMove);
    // The third setting is what lets Shift+Ctrl reset the block; without it Shift+Ctrl gives
    // Properties.
    const TPressSettings restart{true, false, true};
    // Notes on the table. F and S on the wrong kind keep the key for a later press, and link and
    // keypad keys never clear it. Keypad loop numbers run End 0 to Clear 4. Shift+Alt without
    // MapEditPoint falls to the Shift drag when MapMove is granted. A loop swallows unknown keys,
    // while a lift passes them on to its default action.
    const std::vector<PressCase> cases = {
        {"Q opens commissioning", Obj(0), all, {}, Key('Q'), Commissioning, true, 0},
        {"Q refused without MapPuskoNal", Obj(0), edit, {}, Key('Q'), Ignored, false, 0},
        {"A on a foreign lift: its signals", ablift, all, {}, Key('A'), AbliftSetup, true, 0},
        {"A on a foreign lift without commissioning: the address",
         ablift,
         edit,
         {},
         Key('A'),
         AddressPrompt,
         true,
         0},
        {"A on a line device", Obj(8), edit, {}, Key('A'), AddressPrompt, true, 0},
        {"A without MapEditPoint", Obj(8), none, {}, Key('A'), Ignored, true, 0},
        {"A on a loop of an emergency block", loopOn(22), edit, {}, Key('A'), LoopNumberPrompt, true, 3},
        {"A on a loop of a lift block", loopOn(0), edit, {}, Key('A'), LoopNumberPrompt, true, 5},
        {"A on a loop of an access block", loopOn(18), edit, {}, Key('A'), LoopNumberPrompt, true, 8},
        {"A on a loop of a control panel", loopOn(23), edit, {}, Key('A'), Ignored, true, 0},
        {"A on a loop without a block", Obj(2), edit, {}, Key('A'), Ignored, true, 0},
        {"F on a line device", Obj(0), none, {}, Key('F'), BlockSearch, true, 0},
        {"F elsewhere keeps the key", Obj(2), none, {}, Key('F'), Ignored, false, 0},
        {"U with the right", Obj(0), all, {}, Key('U'), GroupUpdate, true, 0},
        {"U without the right", Obj(0), edit, {}, Key('U'), Ignored, true, 0},
        {"S on a lift block", Obj(0), none, {}, Key('S'), SignalMonitor, true, 0},
        {"S elsewhere keeps the key", Obj(8), none, {}, Key('S'), Ignored, false, 0},
        {"L starts a blue link", Obj(2), edit, {}, Key('L'), LinkDrag, false, 0x0000FF},
        {"K starts a white link", Obj(2), edit, {}, Key('K'), LinkDrag, false, 0xFFFFFF},
        {"X shows relations", Obj(2), edit, {}, Key('X'), Relations, false, 0},
        {"C opens the link editor", Obj(2), edit, {}, Key('C'), LinkEditor, false, 0},
        {"X without MapEditPoint falls through", Obj(2), none, {}, Key('X'), DefaultAction, false, 0},
        {"keypad 1 (End)", Obj(2), edit, {}, Key(VkEnd), SetLoopNumber, false, 0},
        {"keypad 2 (Down)", Obj(2), edit, {}, Key(VkDown), SetLoopNumber, false, 1},
        {"keypad 3 (Page Down)", Obj(2), edit, {}, Key(VkPageDown), SetLoopNumber, false, 2},
        {"keypad 4 (Left)", Obj(2), edit, {}, Key(VkLeft), SetLoopNumber, false, 3},
        {"keypad 5 (Clear)", Obj(2), edit, {}, Key(VkClear), SetLoopNumber, false, 4},
        {"keypad 3 with Shift falls through",
         Obj(2),
         edit,
         {},
         Key(VkPageDown, true),
         DefaultAction,
         false,
         0},
        {"keypad 3 with Ctrl: properties",
         Obj(2),
         edit,
         {},
         Key(VkPageDown, false, true),
         Properties,
         false,
         0},
        {"keypad without MapEditPoint", Obj(2), none, {}, Key(VkPageDown), DefaultAction, false, 0},
        {"other key on a loop is swallowed", Obj(2), edit, {}, Key('Z'), Ignored, false, 0},
        {"other key on a lift falls through", Obj(0), edit, {}, Key('Z'), DefaultAction, false, 0},
        {"keypad on a lift falls through", Obj(0), edit, {}, Key(VkEnd), DefaultAction, false, 0},
        {"Shift+Alt: threshold scan", Obj(0), edit, {}, Key(0, true, false, true), ThresholdScan, false, 0},
        {"Shift+Alt refused without MapEditPoint",
         Obj(0),
         move,
         {},
         Key(0, true, false, true),
         StartDrag,
         false,
         0},
        {"Shift+Alt on a non-line object", Obj(1), move, {}, Key(0, true, false, true), StartDrag, false, 0},
        {"Shift+Ctrl: restart window", Obj(0), none, restart, Key(0, true, true), ResetBlock, false, 0},
        {"Shift+Ctrl without the setting", Obj(0), edit, {}, Key(0, true, true), Properties, false, 0},
        {"Ctrl: properties", Obj(5), edit, {}, Key(0, false, true), Properties, false, 0},
        {"Ctrl without MapEditPoint", Obj(5), none, {}, Key(0, false, true), DefaultAction, false, 0},
        {"Shift: drag", Obj(5), move, {}, Key(0, true), StartDrag, false, 0},
        {"Shift without MapMove", Obj(5), none, {}, Key(0, true), DefaultAction, false, 0},
        {"Alt+Ctrl: link quality", Obj(0), none, {}, Key(0, false, true, true), LinkQualityStatus, false, 0},
        {"Alt+Ctrl on an unpolled object",
         Obj(2),
         none,
         {},
         Key(0, false, true, true),
         DefaultAction,
         false,
         0},
        {"plain press", Obj(0), all, {}, Key(0), DefaultAction, false, 0},
    };
    // Number is checked only for the three actions that carry one: link colour, loop number and
    // loop count.
    for (const auto& c : cases) {
        const auto d = DecideObjectPress(c.Object, c.Rights, c.Settings, c.Keys);
        EXPECT_EQ(d.Action, c.Action) << c.Name;
        EXPECT_EQ(d.ClearHeldKey, c.ClearsKey) << c.Name;
        if (c.Action == LinkDrag) {
            EXPECT_EQ(d.LinkColour, static_cast<std::uint32_t>(c.Number)) << c.Name;
        }
        if (c.Action == SetLoopNumber) {
            EXPECT_EQ(d.LoopNumber, c.Number) << c.Name;
        }
        if (c.Action == LoopNumberPrompt) {
            EXPECT_EQ(d.LoopCount, c.Number) << c.Name;
        }
    }
}

// The middle button runs held keys as a left press does: X on a loop, with default rights, shows
// relations.
TEST(ObjectPressRules, MiddleButtonRunsHeldKeys) {
    TPressKeys keys = Key('X');
    keys.Button = PressButton::Middle;
    EXPECT_EQ(DecideObjectPress(Obj(2), {}, {}, keys).Action, PressAction::Relations);
}

} // namespace
