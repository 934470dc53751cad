// The arithmetic of map editing: key steps, the selection's limits, caption offsets, the rubber band and
// the corner handles.
#include "mainwindow/editing/edit_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(EditGeometry, KeyStepsOfCursorAndSelection) {
    struct Case {
        NavKey Key;
        TEditPoint Step;
    };
    const Case cases[] = {
        {NavKey::PageUp, {1, -1}}, {NavKey::PageDown, {1, 1}}, {NavKey::End, {-1, 1}},
        {NavKey::Home, {-1, -1}},  {NavKey::Left, {-1, 0}},    {NavKey::Up, {0, -1}},
        {NavKey::Right, {1, 0}},   {NavKey::Down, {0, 1}},     {NavKey::None, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CursorStep(c.Key), c.Step) << static_cast<int>(c.Key);
        if (c.Key != NavKey::None)
            EXPECT_EQ(SelectionStep(c.Key, 0, 0), c.Step) << static_cast<int>(c.Key);
    }
    EXPECT_FALSE(SelectionStep(NavKey::None, 0, 0));
}

TEST(EditGeometry, SelectionStopsAtMinusFiveOnTheLeftAndTop) {
    // At -4 the frame still moves to -5; at -5 every key that goes left or up does nothing at all.
    EXPECT_EQ(SelectionStep(NavKey::Left, -4, 0), (TEditPoint{-1, 0}));
    EXPECT_FALSE(SelectionStep(NavKey::Left, -5, 0));
    EXPECT_FALSE(SelectionStep(NavKey::Home, -5, 100)); // not even its upward half
    EXPECT_FALSE(SelectionStep(NavKey::End, -5, 100));
    EXPECT_FALSE(SelectionStep(NavKey::PageUp, 100, -5));
    EXPECT_FALSE(SelectionStep(NavKey::Up, 0, -9));
    EXPECT_EQ(SelectionStep(NavKey::Right, -5, -5), (TEditPoint{1, 0}));
    EXPECT_EQ(SelectionStep(NavKey::PageDown, -5, -5), (TEditPoint{1, 1}));
    // No limit to the right and at the bottom.
    EXPECT_EQ(SelectionStep(NavKey::PageDown, 100000, 100000), (TEditPoint{1, 1}));
}

TEST(EditGeometry, CaptionOffsetsStopAtTheByteLimits) {
    EXPECT_EQ(ClampCaptionOffset(200), 127);
    EXPECT_EQ(ClampCaptionOffset(128), 127);
    EXPECT_EQ(ClampCaptionOffset(127), 127);
    EXPECT_EQ(ClampCaptionOffset(-128), -128);
    EXPECT_EQ(ClampCaptionOffset(-129), -128);
    EXPECT_EQ(ClampCaptionOffset(5), 5);
}

TEST(EditGeometry, RubberBandSpansBothWays) {
    EXPECT_EQ(RubberBand({10, 20}, {40, 25}), (TEditRect{10, 20, 30, 5}));
    EXPECT_EQ(RubberBand({40, 25}, {10, 20}), (TEditRect{10, 20, 30, 5}));
    EXPECT_EQ(RubberBand({10, 20}, {10, 20}), (TEditRect{10, 20, 0, 0}));
}

TEST(EditGeometry, HandlesKeepTheFrameRectangular) {
    const TEditRect frame{100, 50, 40, 30};
    const THandlePlaces placed = PlaceHandles(frame);
    EXPECT_EQ(placed[HandleLT - 1], (TEditPoint{96, 46}));
    EXPECT_EQ(placed[HandleRT - 1], (TEditPoint{136, 46}));
    EXPECT_EQ(placed[HandleLB - 1], (TEditPoint{96, 76}));
    EXPECT_EQ(placed[HandleRB - 1], (TEditPoint{136, 76}));
    EXPECT_EQ(FrameOfHandles(placed), frame);

    struct Case {
        int Tag;
        TEditRect After; // the grabbed handle moved by (10, 5)
    };
    const Case cases[] = {
        {HandleLT, {110, 55, 30, 25}},
        {HandleRT, {100, 55, 50, 25}},
        {HandleLB, {110, 50, 30, 35}},
        {HandleRB, {100, 50, 50, 35}},
    };
    for (const auto& c : cases) {
        const THandlePlaces moved = MoveHandle(placed, c.Tag, 10, 5);
        EXPECT_EQ(FrameOfHandles(moved), c.After) << c.Tag;
        // Still a rectangle: the handles share their sides.
        EXPECT_EQ(moved[HandleLT - 1].X, moved[HandleLB - 1].X) << c.Tag;
        EXPECT_EQ(moved[HandleRT - 1].X, moved[HandleRB - 1].X) << c.Tag;
        EXPECT_EQ(moved[HandleLT - 1].Y, moved[HandleRT - 1].Y) << c.Tag;
        EXPECT_EQ(moved[HandleLB - 1].Y, moved[HandleRB - 1].Y) << c.Tag;
    }
    EXPECT_EQ(MoveHandle(placed, HandleNone, 10, 5), placed);
}

TEST(EditGeometry, MapAreaAndPopupMoveLimits) {
    EXPECT_TRUE(InMapArea({0, 0}, 800, 600));
    EXPECT_TRUE(InMapArea({768, 568}, 800, 600));
    EXPECT_FALSE(InMapArea({769, 0}, 800, 600));
    EXPECT_FALSE(InMapArea({0, 569}, 800, 600));
    EXPECT_FALSE(InMapArea({-1, 10}, 800, 600));

    // Kept inside on the right and at the bottom, free on the left and at the top.
    EXPECT_EQ(LimitedMove({100, 100}, {50, 60}, 32, 32, 800, 600), (TEditPoint{150, 160}));
    EXPECT_EQ(LimitedMove({700, 550}, {100, 100}, 32, 40, 800, 600), (TEditPoint{768, 560}));
    EXPECT_EQ(LimitedMove({10, 10}, {-50, -60}, 32, 32, 800, 600), (TEditPoint{-40, -50}));
}

} // namespace
