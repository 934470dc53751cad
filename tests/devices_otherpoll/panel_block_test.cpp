// The control-panel block: its buttons and temperature, the lamps of its entries by the state of the bound
// objects, and the lamps sent once after every change.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "tests/support/device_simulator_line_blocks.h"

namespace {} // namespace

TEST_F(OtherPollTest, PanelLightsTheLampOfATrippedLoopAndSendsItsLampsOnce) {
    auto firmware = std::make_shared<SimPanelBlock>();
    Sim([&] { firmware->Temperature = 21; });
    const auto panel = AddBlock(23, "ЛЦЗ", firmware);
    const auto loop = AddRecord(2, "Подвал");
    loop->KindArea.OhranaNum = 3;
    LCZSTATE& lcz = panel->KindArea.Lcz;
    LCZENTRY entry;
    entry.Name = "Подвал";
    entry.Mode = 1;
    entry.Num = 3;
    ASSERT_TRUE(lcz.SetEntry(2, entry));
    lcz.BindPending = 1;

    Poll(panel);
    EXPECT_EQ(lcz.BindPending, 0);
    EXPECT_EQ(lcz.TempRaw, 21);
    EXPECT_EQ(lcz.LampsSent, 1) << "all lamps off, sent once";
    Sim([&] { EXPECT_EQ(firmware->LampCommands, 2); });

    Poll(panel);
    Sim([&] { EXPECT_EQ(firmware->LampCommands, 2) << "nothing changed, nothing sent"; });

    loop->HandledState |= StateBit::Tripped;
    Poll(panel);
    EXPECT_TRUE(lcz.IsLit(2));
    Sim([&] {
        EXPECT_EQ(firmware->Lit, 0x04);
        EXPECT_EQ(firmware->LampCommands, 4);
    });

    loop->HandledState &= ~StateBit::Tripped;
    Poll(panel);
    EXPECT_FALSE(lcz.IsLampOn(2));
    Sim([&] { EXPECT_EQ(firmware->Lit, 0); });
}

// A pressed button ends the common alarm: its lamp goes off and the blinking lamps stay lit.
TEST_F(OtherPollTest, PanelButtonAcknowledgesTheCommonAlarm) {
    auto firmware = std::make_shared<SimPanelBlock>();
    const auto panel = AddBlock(23, "ЛЦЗ", firmware);
    const auto lift = AddRecord(0, "Лифт 1");
    lift->Attrib = AttribBit::LiftControllerPolled;
    LCZSTATE& lcz = panel->KindArea.Lcz;
    LCZENTRY entry;
    entry.Name = "Лифт 1";
    entry.Mode = 2;
    entry.Sound = 1;
    entry.SoundLen = 60;
    ASSERT_TRUE(lcz.SetEntry(0, entry));
    lcz.BindPoints();
    lift->HandledState |= StateBit::Fault;

    Poll(panel);
    EXPECT_TRUE(lcz.IsBlinking(0));
    EXPECT_TRUE(lcz.IsCommonOn());
    Sim([&] {
        EXPECT_EQ(firmware->Lit, 0x81);
        EXPECT_EQ(firmware->Blinking, 0x01);
        firmware->Buttons = 0x01;
    });
    Poll(panel);
    EXPECT_EQ(lcz.KeyByte, 0x01);
    EXPECT_FALSE(lcz.IsCommonOn());
    EXPECT_TRUE(lcz.IsLit(0));
    EXPECT_FALSE(lcz.IsBlinking(0));
    Sim([&] {
        EXPECT_EQ(firmware->Lit, 0x01);
        EXPECT_EQ(firmware->Blinking, 0);
    });
}

// Lamps that could not be sent go again at the next poll; the poll still counts as answered.
TEST_F(OtherPollTest, PanelSendsItsLampsAgainAfterAFailedSend) {
    auto firmware = std::make_shared<SimPanelBlock>();
    const auto panel = AddBlock(23, "ЛЦЗ", firmware);
    const auto loop = AddRecord(2, "Подвал");
    LCZSTATE& lcz = panel->KindArea.Lcz;
    LCZENTRY entry;
    entry.Name = "Подвал";
    entry.Mode = 1;
    ASSERT_TRUE(lcz.SetEntry(4, entry));
    lcz.BindPoints();
    loop->HandledState |= StateBit::Tripped;
    Sim([&] { firmware->SilentLamps = true; });
    Poll(panel);
    EXPECT_TRUE(lcz.IsLit(4));
    EXPECT_EQ(lcz.LampsSent, 0);
    EXPECT_EQ(panel->AnswerHistory, 1u);
    Sim([&] { firmware->SilentLamps = false; });
    Poll(panel);
    EXPECT_EQ(lcz.LampsSent, 1);
    Sim([&] { EXPECT_EQ(firmware->Lit, 0x10); });
}
