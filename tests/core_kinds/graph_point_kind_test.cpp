/*
 * Checks that a TGraphPoint answers the kind questions from its type and attribute word: its short
 * name, group membership, keyword and whether it is shown. Bits are set by position here; bit 3 is
 * LiftControllerPolled and bit 30 is Shown, as the device kinds tests fix them.
 */
#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "tests/support/settings_snapshot.h"

#include <gtest/gtest.h>

TEST(GraphPointKind, LiftBlockShortNameFollowsItsControllerSwitch) {
    TGraphPoint block(0, 10, 0, "Лифт 1", 20);
    block.SetType(0);
    block.Attrib.fetch_and(~(1u << 3));
    EXPECT_STREQ(block.KindShortName(), "ЖРН");
    block.Attrib.fetch_or(1u << 3);
    EXPECT_STREQ(block.KindShortName(), "ЖРН-Л");
    EXPECT_STREQ(block.KindName(), "Блок дисп. контроля");
    EXPECT_TRUE(block.IsLineDevice());
    EXPECT_TRUE(block.IsPolledDevice());
    EXPECT_FALSE(block.IsNetworkDevice());
}

TEST(GraphPointKind, HiddenObjectIsShownWhileTheOperatorMayEditTheMap) {
    SettingsSnapshot settings;
    TGraphPoint sensor(0, 0, 0, "Т1", 0);
    sensor.SetType(17);
    sensor.Attrib.fetch_and(~(1u << 30));
    MapMove = false;
    MapEditPoint = false;
    // Kind 17 is not always visible, so with Shown cleared and both map flags off the point stays
    // hidden until MapEditPoint is set.
    EXPECT_FALSE(sensor.IsShown());
    MapEditPoint = true;
    EXPECT_TRUE(sensor.IsShown());
    EXPECT_FALSE(sensor.IsAlwaysVisible());
    EXPECT_EQ(sensor.KindKeyword(), std::string("Ping"));
    sensor.SetType(23);
    EXPECT_EQ(sensor.KindKeyword(), nullptr);
}
