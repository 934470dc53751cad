// A press on an object and the object menu's commands, with recording hosts.
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devices/polling/talk_state.h"
#include "journal/journal_kinds.h"
#include "tests/mainwindow_menu/press_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Members are built in declaration order, each from the one before: the folder, then the answer
// host on it, the press host on that, and the press object on the press host.
class ObjectPressTest : public ::testing::Test {
protected:
    // SetAnswerWindow is the same reset MapMouseTest uses, so no test leaves an answer window
    // flagged open.
    void TearDown() override { SetAnswerWindow(false, nullptr); }
    // The held key is stored on the press object, not in TPressKeys, so Left writes it there and
    // returns only the modifiers with the default button.
    TPressKeys Left(int held = 0, bool shift = false, bool ctrl = false, bool alt = false) {
        Press.HeldKey = held;
        TPressKeys k;
        k.Shift = shift;
        k.Ctrl = ctrl;
        k.Alt = alt;
        return k;
    }
    TempFolder Folder;
    SettingsSnapshot Settings;
    RecordingAnswerHost Answer{Folder};
    RecordingPressHost Host{Answer};
    TObjectPress Press{Host};
};

using Window = std::pair<ObjectWindow, int>;

// "0", "256", "12x", the empty string and the unchanged "7" all leave the address at 7; only "12"
// changes it. The map is therefore marked modified once, and every press with A clears the held
// key.
TEST_F(ObjectPressTest, AddressPromptTakesOnlyNewValidAddresses) {
    auto block = MakeObject(KindConcentrator, "КЦ");
    block->Adr = 7;
    const std::pair<const char*, int> typed[] = {{"0", 7}, {"256", 7}, {"12x", 7},
                                                 {"", 7},  {"7", 7},   {"12", 12}};
    int modified = 0;
    for (auto [text, adr] : typed) {
        Host.Address = text;
        EXPECT_TRUE(Press.ObjectMouseDown(block, Left('A'), 0, 0));
        EXPECT_EQ(Press.HeldKey, 0);
        EXPECT_EQ(block->Adr.load(), adr) << text;
    }
    modified = Host.Modified;
    EXPECT_EQ(modified, 1);
}

// An emergency block as data source gives a loop count of 3, and the prompt is recorded as (3, 1).
// The typed 3 is stored as OhranaNum 2.
TEST_F(ObjectPressTest, LoopKeysChangeTheLoopAndMarkTheMap) {
    auto lift = MakeObject(KindEmergencyBlock, "Дом");
    auto loop = MakeObject(KindSecurityLoop, "Дом");
    loop->SetDataSource(lift);
    Host.Loop = 3;
    EXPECT_TRUE(Press.ObjectMouseDown(loop, Left('A'), 0, 0));
    EXPECT_EQ(Host.LoopPrompt, std::make_pair(3, 1));
    EXPECT_EQ(loop->KindArea.OhranaNum.load(), 2);
    EXPECT_EQ(Host.Modified, 1);

    // VkLeft is keypad 4, loop number 3, which the status shows as "Шлейф 4"; each change marks
    // the map again.
    EXPECT_TRUE(Press.ObjectMouseDown(loop, Left(VkLeft), 0, 0));
    EXPECT_EQ(loop->KindArea.OhranaNum.load(), 3);
    EXPECT_EQ(Host.Status, "Дом - Шлейф 4");
    EXPECT_EQ(Host.Modified, 2);
    EXPECT_EQ(Press.HeldKey, VkLeft) << "the keypad keys keep the key";
}

// DuringPrompt runs while a prompt is open. Dropping MapEditPoint or setting Magic to 0 at that
// moment must leave the loop, the address and the threshold as they were, and must not mark the
// map.
TEST_F(ObjectPressTest, PromptAnsweredAfterTheRightOrTheObjectWentChangesNothing) {
    auto lift = MakeObject(KindEmergencyBlock, "Дом");
    auto loop = MakeObject(KindSecurityLoop, "Дом");
    loop->SetDataSource(lift);
    auto block = MakeObject(KindConcentrator, "КЦ");
    block->Adr = 7;
    Host.Loop = 3;
    Host.Address = "12";
    Host.Threshold = 90;
    MapEditPoint = true;
    struct Case {
        const char* Name;
        std::function<void()> Meanwhile;
    };
    const Case cases[] = {
        {"editing lock", [] { MapEditPoint = false; }},
        {"object deleted",
         [&] {
             loop->Magic = 0;
             block->Magic = 0;
         }},
    };
    for (const Case& c : cases) {
        Host.DuringPrompt = c.Meanwhile;
        // The loop-number and address prompts of key A, the threshold scan of Shift+Alt.
        for (const auto& [object, held, shiftAlt] :
             {std::tuple{loop, 'A', false}, std::tuple{block, 'A', false}, std::tuple{block, '\0', true}}) {
            MapEditPoint = true;
            loop->Magic = block->Magic = TGraphPoint::ValidMagic;
            EXPECT_TRUE(Press.ObjectMouseDown(object, Left(held, shiftAlt, false, shiftAlt), 0, 0)) << c.Name;
        }
        EXPECT_EQ(loop->KindArea.OhranaNum.load(), 0) << c.Name;
        EXPECT_EQ(block->Adr.load(), 7) << c.Name;
        EXPECT_EQ(block->Porog.load(), 0) << c.Name;
        EXPECT_EQ(Host.Modified, 0) << c.Name;
    }
}

// With the rights off, Q and Shift+Alt change nothing. With MapPuskoNal and MapEditPoint, Q opens
// Commissioning and clears the key, and the threshold scan writes Host.Threshold 150 into Porog
// and marks the map once.
TEST_F(ObjectPressTest, HeldKeysNeverGetRoundARight) {
    auto lift = MakeObject(KindLiftBlock, "Лифт");
    lift->Porog = 140;
    MapPuskoNal = false;
    EXPECT_TRUE(Press.ObjectMouseDown(lift, Left('Q'), 0, 0));
    MapEditPoint = false;
    MapMove = false;
    Host.Threshold = 150;
    EXPECT_TRUE(Press.ObjectMouseDown(lift, Left(0, true, false, true), 0, 0));
    EXPECT_EQ(lift->Porog.load(), 140);
    EXPECT_TRUE(Host.Windows.empty());

    MapPuskoNal = true;
    MapEditPoint = true;
    EXPECT_TRUE(Press.ObjectMouseDown(lift, Left('Q'), 0, 0));
    EXPECT_EQ(Press.HeldKey, 0);
    EXPECT_TRUE(Press.ObjectMouseDown(lift, Left(0, true, false, true), 0, 0));
    EXPECT_EQ(lift->Porog.load(), 150);
    EXPECT_EQ(Host.Modified, 1);
    EXPECT_EQ(Host.Windows, (std::vector<Window>{{ObjectWindow::Commissioning, 0}}));
    MapMove = true;
    EXPECT_FALSE(Press.ObjectMouseDown(lift, Left(0, true), 0, 0)) << "Shift with MapMove starts the drag";
}

TEST_F(ObjectPressTest, MenuCommandsCheckRightsAndMarkTheMap) {
    auto lift = MakeObject(KindLiftBlock, "Лифт");
    TPressKeys right;
    right.Button = PressButton::Right;
    lift->Left = 40;
    lift->Top = 50;
    // The menu is placed from the object, not from the click point (45, 55): x is the object's
    // Left of 40.
    EXPECT_TRUE(Press.ObjectMouseDown(lift, right, 45, 55));
    ASSERT_EQ(Host.Menus.size(), 1u);
    EXPECT_EQ(Host.MenuAt, std::make_pair(40, 82));

    // pmSound turns Sound from 0 to 1 and marks the map.
    Press.MenuCommand(MenuItem::pmSound);
    EXPECT_EQ(lift->Sound.load(), 1);
    EXPECT_EQ(Host.Modified, 1);
    // The automatic lock cleared the rights while the menu was open.
    MapDelete = MapEditPoint = MapPuskoNal = false;
    // With the rights cleared while the menu was open, none of these commands opens a window.
    for (MenuItem item : {MenuItem::pmHide, MenuItem::pmProp, MenuItem::pmPuskoNal, MenuItem::pmCheckUB,
                          MenuItem::pmMapLink, MenuItem::pmUB})
        Press.MenuCommand(item);
    EXPECT_TRUE(Host.Windows.empty());
    MapDelete = true;
    // Once MapDelete is back, pmHide opens the Delete window, and pmLastAlarms is recorded as
    // command 26 instead of a window.
    Press.MenuCommand(MenuItem::pmHide);
    Press.MenuCommand(MenuItem::pmLastAlarms);
    EXPECT_EQ(Host.Windows, (std::vector<Window>{{ObjectWindow::Delete, 0}}));
    EXPECT_EQ(Host.Commands, (std::vector<int>{26}));

    BlockComplexTime = 321;
    auto voice = MakeObject(KindVoiceBlock, "Лифт");
    voice->SetDataSource(lift);
    // MenuObject is set directly. pmBlock on a voice block writes BlockComplexTime, 321, into the
    // timer of its data-source lift.
    Press.MenuObject = voice;
    Press.MenuCommand(MenuItem::pmBlock);
    EXPECT_EQ(lift->KindArea.BlockComplexTimer.load(), 321);
}

TEST_F(ObjectPressTest, PlainPressOnALiftBlockAnswersOrAsks) {
    struct Case {
        const char* Name;
        std::uint32_t Attrib;
        std::uint32_t Calls;
        int Choices; // the choice of panel asked
        int Channel; // -1 no talk
    } cases[] = {
        {"both panels, no call", AttribBit::CarPanel | AttribBit::MachineRoomPanel, 0, 1, -1},
        {"no panel, no call", 0, 0, 1, -1},
        {"machine-room panel only", AttribBit::MachineRoomPanel, 0, 0, 1},
        {"car panel only", AttribBit::CarPanel, 0, 0, 0},
        {"machine-room call waiting", AttribBit::CarPanel | AttribBit::MachineRoomPanel,
         StateBit::MachineRoomCall, 0, 1},
    };
    // Each case gets fresh hosts so Choices and AnswerWindows start empty. Both panels or no panel
    // with no call asks once and, with no PanelChoice, starts no talk. A single panel, or a
    // waiting machine-room call, talks on channel 0 for the car and 1 for the machine room without
    // asking, and the last journal record is JK_TALK with that channel.
    for (const auto& c : cases) {
        RecordingAnswerHost answer(Folder);
        RecordingPressHost host(answer);
        TObjectPress press(host);
        auto lift = MakeObject(KindLiftBlock, "Лифт", c.Attrib);
        lift->HandledState = c.Calls;
        EXPECT_TRUE(press.ObjectMouseDown(lift, {}, 0, 0));
        EXPECT_EQ(static_cast<int>(answer.Choices.size()), c.Choices) << c.Name;
        if (c.Channel >= 0) {
            ASSERT_EQ(answer.AnswerWindows.size(), 1u) << c.Name;
            EXPECT_EQ(answer.AnswerWindows[0].Channel, c.Channel) << c.Name;
            EXPECT_EQ(answer.Records().back(), std::make_pair(int{JK_TALK}, c.Channel)) << c.Name;
        }
        EXPECT_EQ(press.MenuObject.lock(), lift);
        // Cleared between cases, since each answer opens the window.
        SetAnswerWindow(false, nullptr);
    }
    // While the answer window is open a press without a call does nothing.
    Answer.WindowOpen = true;
    auto lift = MakeObject(KindLiftBlock, "Лифт", AttribBit::CarPanel);
    EXPECT_TRUE(Press.ObjectMouseDown(lift, {}, 0, 0));
    EXPECT_EQ(Answer.Raises, 0);
    EXPECT_EQ(lift->HandledState.load(), 0u);
    // A stop button pressed sends the service sequence.
    lift->HandledState = StateBit::StopButton;
    EXPECT_TRUE(Press.ObjectMouseDown(lift, {}, 0, 0));
    EXPECT_EQ(Host.Windows, (std::vector<Window>{{ObjectWindow::ServiceSequence, 0}}));
}

TEST_F(ObjectPressTest, DefaultActionsOfOtherKinds) {
    auto lamp = MakeObject(KindLightingControl, "Свет");
    lamp->KindArea.MP = 1;
    // Lighting control with MP 1 opens the Lighting window. The controlled switch goes to State 1
    // on both presses, SwitchedOff or not, with a key click each time.
    EXPECT_TRUE(Press.ObjectMouseDown(lamp, {}, 0, 0));
    auto sw = MakeObject(KindControlledSwitch, "Ключ");
    EXPECT_TRUE(Press.ObjectMouseDown(sw, {}, 0, 0));
    EXPECT_EQ(sw->KindArea.State.load(), 1);
    sw->Attrib = AttribBit::SwitchedOff;
    EXPECT_TRUE(Press.ObjectMouseDown(sw, {}, 0, 0));
    EXPECT_EQ(sw->KindArea.State.load(), 1);
    EXPECT_EQ(Host.KeyClicks, 2);
    EXPECT_EQ(Host.Windows, (std::vector<Window>{{ObjectWindow::Lighting, 0}}));

    auto concentrator = MakeObject(KindConcentrator, "КЦ");
    auto smoke = MakeObject(KindSmokeSensor, "Дым");
    smoke->SetDataSource(concentrator);
    EXPECT_TRUE(Press.ObjectMouseDown(smoke, {}, 0, 0));
    // A press on a smoke sensor writes the reset into its concentrator, not into the sensor
    // itself.
    EXPECT_EQ(concentrator->KindArea.SmokeReset.load(), 6);

    auto reader = MakeObject(KindKeyReader, "Вход");
    reader->KindArea.TMNumber = 4;
    EXPECT_TRUE(Press.ObjectMouseDown(reader, {}, 0, 0));
    EXPECT_EQ(Host.Status, "Вход - Счит № 4");

    Host.HasClickProgram = true;
    auto picture = MakeObject(KindProgramPicture, "Картинка");
    // With a click program available, an Alt press on a program picture runs it once.
    EXPECT_TRUE(Press.ObjectMouseDown(picture, Left(0, false, false, true), 0, 0));
    EXPECT_EQ(Host.ClickPrograms, 1);
}

// The lines come from the polled namesake, the lift block "Дом 1". From its centre they go to the
// reader, the other-map sensor and the loop, plus one from the reader to "Склад", which its value
// template names. The unrelated "Нигде" gets no line, and the order is checked exactly.
TEST_F(ObjectPressTest, RelationLinesFromAPolledNamesake) {
    PointList.Clear();
    auto lift = MakeObject(KindLiftBlock, "Дом 1");
    lift->CallShleif = 2;
    auto loop = MakeObject(KindSecurityLoop, "Дом 1");
    loop->KindArea.OhranaNum = 1;
    auto far = MakeObject(KindTemperatureSensor, "Дом 1");
    far->MapIndex = 3;
    auto reader = MakeObject(KindKeyReader, "Дом 1");
    reader->SetValueTemplate("Склад");
    reader->KindArea.TMOhr = 0;
    auto guarded = MakeObject(KindSecurityLoop, "Склад");
    auto stranger = MakeObject(KindSecurityLoop, "Нигде");
    for (const auto& p : {lift, loop, far, reader, guarded, stranger})
        PointList.Add(p);
    const auto lines = RelationLines(loop, 100, 100, PointList.Snapshot(), 0);
    const std::int32_t cx = PointCenterX(*lift), cy = PointCenterY(*lift);
    const std::vector<TRelationLine> expected = {
        {cx, cy, PointCenterX(*reader), PointCenterY(*reader), 0x008000},
        {PointCenterX(*reader), PointCenterY(*reader), PointCenterX(*guarded), PointCenterY(*guarded),
         0xFF0000},
        {cx, cy, PointCenterX(*far), PointCenterY(*far), 0x0000FF},
        {cx, cy, PointCenterX(*loop), PointCenterY(*loop), 0xFFFFFF},
    };
    EXPECT_EQ(lines, expected);
    Press.LinkLineList = lines;
    // X on an object with lines already shown clears LinkLineList and counts one relation show.
    EXPECT_TRUE(Press.ObjectMouseDown(stranger, Left('X'), 0, 0));
    EXPECT_TRUE(Press.LinkLineList.empty());
    EXPECT_EQ(Host.RelationShows, 1);
    // PointList is shared state, so it is emptied for the tests that follow.
    PointList.Clear();
}

} // namespace
