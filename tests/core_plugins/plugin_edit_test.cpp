// Resize zones and resize steps of a plug-in object, and the run-unique numbers of plug-in objects.
#include "core/plugins/plugin_edit.h"
#include "core/plugins/plugin_object.h"

#include <gtest/gtest.h>

namespace {

// Every other field stays zero, so only position and size affect the calls under test.
PLUGINOBJECT Object(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    PLUGINOBJECT o{};
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    return o;
}

TEST(PluginEditTest, PressesNearTheRightAndBottomEdgesPickTheSizeCursor) {
    const PLUGINOBJECT o = Object(100, 50, 40, 20); // right edge 140, bottom 70
    struct Case {
        std::int32_t X, Y;
        PluginSizeCursor Cursor;
    };
    for (const Case c :
         {Case{135, 65, PluginSizeCursor::Diagonal}, Case{140, 70, PluginSizeCursor::Diagonal},
          Case{134, 65, PluginSizeCursor::Vertical}, Case{135, 64, PluginSizeCursor::Horizontal},
          Case{134, 64, PluginSizeCursor::None}, Case{100, 50, PluginSizeCursor::None}}) {
        // The zone is five pixels inside each edge. x 135 to 140 is near the right, giving
        // Horizontal, and y 65 to 70 is near the bottom, giving Vertical. Both at once give
        // Diagonal.
        EXPECT_EQ(PluginResizeCursor(o, c.X, c.Y), c.Cursor) << c.X << "," << c.Y;
    }
}

TEST(PluginEditTest, ResizeFollowsTheCursorByItsKind) {
    PLUGINOBJECT o = Object(100, 50, 40, 20);
    std::int32_t ax = 138, ay = 68;
    // The size changes by the cursor's move from the anchor: width 40 + (148 - 138) = 50, height
    // 20 + (73 - 68) = 25. The anchor then moves to the cursor.
    TPluginResizeStep step = ResizePluginObject(o, PluginSizeCursor::Diagonal, ax, ay, 148, 73);
    EXPECT_TRUE(step.Resized);
    EXPECT_FALSE(step.Uncovers);
    EXPECT_EQ(o.Width, 50);
    EXPECT_EQ(o.Height, 25);
    EXPECT_EQ(ax, 148);
    EXPECT_EQ(ay, 73);

    // Only the width follows: 50 + (140 - 148) = 42. Shrinking sets Uncovers, with OldWidth giving
    // the width before the step.
    step = ResizePluginObject(o, PluginSizeCursor::Horizontal, ax, ay, 140, 90);
    EXPECT_TRUE(step.Uncovers);
    EXPECT_EQ(step.OldWidth, 50);
    EXPECT_EQ(o.Width, 42);
    EXPECT_EQ(o.Height, 25);

    // ay was set to 90 by the horizontal step, so the height becomes 25 + (80 - 90) = 15.
    step = ResizePluginObject(o, PluginSizeCursor::Vertical, ax, ay, 140, 80);
    EXPECT_EQ(o.Width, 42);
    EXPECT_EQ(o.Height, 15);
}

TEST(PluginEditTest, ResizeBelowTheMinimumIsRefusedAndKeepsTheAnchor) {
    PLUGINOBJECT o = Object(0, 0, 10, 30);
    std::int32_t ax = 10, ay = 30;
    // Width 7 refused; the anchor stays, so the next step is measured from it.
    EXPECT_FALSE(ResizePluginObject(o, PluginSizeCursor::Horizontal, ax, ay, 7, 30).Resized);
    EXPECT_EQ(o.Width, 10);
    EXPECT_EQ(ax, 10);
    EXPECT_TRUE(ResizePluginObject(o, PluginSizeCursor::Horizontal, ax, ay, 8, 30).Resized);
    EXPECT_EQ(o.Width, 8);
    // The height counts also for a horizontal resize.
    EXPECT_FALSE(ResizePluginObject(o, PluginSizeCursor::Horizontal, ax, ay, 9, 5).Resized);
    EXPECT_EQ(o.Width, 8);
}

// Ids are nonzero and strictly increasing, and a destroyed object's id is not handed out again.
TEST(PluginEditTest, ObjectsGetNumbersThatAreNeverReused) {
    std::uint32_t first = 0;
    {
        TPluginObject a(nullptr, 0);
        first = a.Id;
        EXPECT_NE(first, 0u);
    }
    TPluginObject b(nullptr, 0);
    TPluginObject c(nullptr, 0);
    EXPECT_GT(b.Id, first);
    EXPECT_GT(c.Id, b.Id);
}

} // namespace
