// The edge a Shift press takes on a text or graph, and the sizes the mouse gives.
#include "mainwindow/texts/widget_resize.h"

#include <gtest/gtest.h>

TEST(WidgetResize, ZoneByTheGapsToTheRightAndBottomEdges) {
    struct Row {
        std::int32_t X, Y;
        TResizeCursor Expected;
    };
    const TWidgetSize size{100, 60};
    const Row rows[] = {
        {93, 53, TResizeCursor::Diagonal},   // 7 from both edges
        {95, 40, TResizeCursor::Horizontal}, // 5 from the right, 20 from the bottom
        {93, 40, TResizeCursor::None},       // 7 from the right only
        {50, 55, TResizeCursor::Vertical},   {50, 30, TResizeCursor::None},
        {100, 60, TResizeCursor::Diagonal},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResizeZone(size, row.X, row.Y), row.Expected) << row.X << "," << row.Y;
}

TEST(WidgetResize, SizesByTheEdgeAndNothingBelowSixteen) {
    const TWidgetSize size{100, 60};
    EXPECT_EQ(ResizedSize(size, 30, 10, TResizeCursor::Horizontal), (TWidgetSize{130, 60}));
    EXPECT_EQ(ResizedSize(size, 30, 10, TResizeCursor::Vertical), (TWidgetSize{100, 70}));
    EXPECT_EQ(ResizedSize(size, -84, -44, TResizeCursor::Diagonal), (TWidgetSize{16, 16}));
    // Either side below 16 refuses the step, even the side the edge does not change.
    EXPECT_FALSE(ResizedSize(size, -85, 0, TResizeCursor::Diagonal));
    EXPECT_FALSE(ResizedSize(size, 10, -45, TResizeCursor::Horizontal));
}
