/*
 * Checks the geometry helpers that place a point's picture and caption on the map. Rectangles,
 * centre and caption position come from Left, Top, the displacements and the size of the picture
 * list. Hit tests count edges as inside and need the same page, a valid picture index and the
 * Shown bit, which map editing or moving overrides. Grid snapping rounds to the nearest step with
 * halves going down, and the record helpers apply the caption-hidden bit and swap picture lists.
 */
#include "core/map/point_geometry.h"
#include "core/record/graph_point.h"
#include "core/record/image_list.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "tests/support/settings_snapshot.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A picture list of the given size and count, without pictures.
class SizedImageList : public TImageList {
public:
    // Width and height go into the base class's protected fields, and only Count is overridden.
    SizedImageList(int width, int height, int count) : Count_(count) {
        Width_ = width;
        Height_ = height;
    }
    int Count() const override { return Count_; }

private:
    int Count_;
};

constexpr HWND Canvas = 7;

class PointGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        // Both global flags change HitPicture's result and tests set them, so each test starts
        // with them off.
        MapMove = false;
        MapEditPoint = false;
    }

    // A shown object on page 1 at (100, 50) with a 32 x 21 picture list of 4 pictures.
    TGraphPoint& Object() {
        P_.Images = &List_;
        P_.PictureIndex = 0;
        P_.Attrib = AttribBit::Shown;
        P_.CaptionShown = 1;
        return P_;
    }

    SettingsSnapshot Settings_;
    SizedImageList List_{32, 21, 4};
    TGraphPoint P_{Canvas, 100, 1, "Лифт 1", 50};
};

TEST_F(PointGeometry, RectanglesAndCentreFollowThePictureList) {
    TGraphPoint& p = Object();
    p.Displacement = -5;
    p.DisplacementY = 3;
    // The picture spans Left to Left + 32 and Top to Top + 21, edges included, so the centre is
    // (100 + 32 / 2, 50 + 21 / 2) = (116, 60).
    EXPECT_EQ(PictureRect(p), (TPointRect{100, 50, 132, 71}));
    EXPECT_EQ(CenterX(p), 116);
    EXPECT_EQ(CenterY(p), 60); // 21 / 2 toward zero
    // CaptionX adds Displacement to Left, 100 - 5 = 95, and CaptionY is Top plus picture height
    // plus DisplacementY, 50 + 21 + 3 = 74.
    EXPECT_EQ(CaptionX(p), 95);
    EXPECT_EQ(CaptionY(p), 74);
    // The rectangle is 3 wider and 2 taller than the text size passed in: 95 + 40 + 3 = 138 and 74
    // + 15 + 2 = 91.
    EXPECT_EQ(CaptionRect(p, 40, 15), (TPointRect{95, 74, 138, 91}));

    // Without a list the picture counts as 0 x 0.
    p.Images = nullptr;
    EXPECT_EQ(ImageWidth(p), 0);
    EXPECT_EQ(ImageHeight(p), 0);
    EXPECT_EQ(PictureRect(p), (TPointRect{100, 50, 100, 50}));
    EXPECT_EQ(CenterX(p), 100);
    EXPECT_EQ(CenterY(p), 50);
    // With height 0, CaptionY is 50 + 0 + 3 = 53.
    EXPECT_EQ(CaptionY(p), 53);

    // Without an owner window there is no caption rectangle.
    TGraphPoint unowned(0, 10, 1, "Т", 10);
    // The first constructor argument is the owner window, here 0.
    EXPECT_EQ(CaptionRect(unowned, 40, 15), TPointRect{});
}

TEST_F(PointGeometry, HitPictureCountsEdgesAndOnlyDrawnObjects) {
    TGraphPoint& p = Object();
    struct Case {
        int X, Y;
        bool Hit;
    };
    // Both picture corners hit, and one pixel beyond any edge misses.
    const Case cases[] = {
        {100, 50, true},  {132, 71, true},  {116, 60, true},  {99, 60, false},
        {133, 60, false}, {116, 49, false}, {116, 72, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitPicture(p, 1, c.X, c.Y), c.Hit) << c.X << "," << c.Y;

    EXPECT_FALSE(HitPicture(p, 0, 116, 60)) << "another page";
    p.PictureIndex = 4;
    // PictureIndex must lie in 0 to Count - 1, so 4 equal to the count misses, as does -1.
    EXPECT_FALSE(HitPicture(p, 1, 116, 60)) << "index equal to the count";
    p.PictureIndex = -1;
    EXPECT_FALSE(HitPicture(p, 1, 116, 60)) << "no picture";
    p.PictureIndex = 3;
    EXPECT_TRUE(HitPicture(p, 1, 116, 60));

    p.Attrib = 0; // hidden
    EXPECT_FALSE(HitPicture(p, 1, 116, 60));
    MapEditPoint = true;
    EXPECT_TRUE(HitPicture(p, 1, 116, 60)) << "hidden objects are reachable while editing the map";
    MapEditPoint = false;
    // Moving the map makes hidden objects hittable in the same way.
    MapMove = true;
    EXPECT_TRUE(HitPicture(p, 1, 116, 60));
    MapMove = false;

    p.Attrib = AttribBit::Shown;
    p.Images = nullptr;
    EXPECT_FALSE(HitPicture(p, 1, 100, 50)) << "no picture list";
}

TEST_F(PointGeometry, HitCaptionNeedsAShownCaption) {
    TGraphPoint& p = Object();
    const TPointRect caption{95, 74, 138, 91};
    EXPECT_TRUE(HitCaption(p, 1, caption, 95, 74));
    EXPECT_TRUE(HitCaption(p, 1, caption, 138, 91));
    // The given rectangle's edges count as inside, and one past the right edge misses.
    EXPECT_FALSE(HitCaption(p, 1, caption, 139, 91));
    EXPECT_FALSE(HitCaption(p, 2, caption, 100, 80));
    p.CaptionShown = 0;
    EXPECT_FALSE(HitCaption(p, 1, caption, 100, 80));
    p.CaptionShown = 1;
    p.Attrib = 0;
    EXPECT_FALSE(HitCaption(p, 1, caption, 100, 80));
}

TEST_F(PointGeometry, RubberBandTakesObjectsWithACornerInside) {
    TGraphPoint& p = Object();                            // picture (100, 50) .. (132, 71)
    // One picture corner inside the band, edges included, is enough.
    EXPECT_TRUE(IntersectsRect(p, 1, 0, 0, 100, 50));     // top-left corner on the band's edge
    EXPECT_TRUE(IntersectsRect(p, 1, 130, 70, 200, 200)); // bottom-right corner
    EXPECT_TRUE(IntersectsRect(p, 1, 120, 0, 140, 55));   // top-right corner
    // Only the picture's corners are tested, so a band lying wholly inside the picture misses.
    EXPECT_FALSE(IntersectsRect(p, 1, 105, 55, 125, 65)); // band inside the picture, no corner
    EXPECT_FALSE(IntersectsRect(p, 2, 0, 0, 500, 500));   // another page
    p.Attrib = 0;
    EXPECT_TRUE(IntersectsRect(p, 1, 0, 0, 500, 500)) << "the band asks only the page";
    EXPECT_TRUE(PointInRect(5, 5, 5, 5, 5, 5));
    EXPECT_FALSE(PointInRect(5, 6, 5, 5, 5, 5));
}

TEST(PointGeometrySnap, SnapsToTheNearestMultipleHalfRoundingDown) {
    struct Case {
        std::int32_t C, Step, Snapped;
    };
    // 15 lies midway between 10 and 20 and goes down, and -14 goes to the nearer -10. A step of
    // zero or less leaves the value unchanged, and INT_MAX gives 2147483640 without overflow.
    const Case cases[] = {
        {14, 10, 10},
        {15, 10, 10},
        {16, 10, 20},
        {26, 10, 30},
        {20, 10, 20},
        {0, 10, 0},
        {7, 3, 6},
        {8, 3, 9},
        {5, 1, 5},
        {14, 0, 14},
        {14, -10, 14},
        {-14, 10, -10},
        {INT_MAX, 10, 2147483640},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapToGridValue(c.C, c.Step), c.Snapped) << c.C << " step " << c.Step;

    TGraphPoint p(0, 14, 0, "Т", 15);
    SnapToGrid(p, 10, 10);
    EXPECT_EQ(p.Left.load(), 10);
    EXPECT_EQ(p.Top.load(), 10);
    p.SetPosition(16, 26);
    SnapToGrid(p, 10, 10);
    EXPECT_EQ(p.Left.load(), 20);
    EXPECT_EQ(p.Top.load(), 30);
    p.SetPosition(16, 26);
    SnapToGrid(p, 0, 0); // no grid
    EXPECT_EQ(p.Left.load(), 16);
    EXPECT_EQ(p.Top.load(), 26);
    // Each axis uses its own step: 16 snaps to 15 with step 5, and 26 to 20 with step 20.
    SnapToGrid(p, 5, 20);
    EXPECT_EQ(p.Left.load(), 15);
    EXPECT_EQ(p.Top.load(), 20);
}

TEST(PointGeometryRecord, CaptionHiddenBitAndPictureList) {
    TGraphPoint p(Canvas, 0, 0, "Т", 0);
    // Bit 14 alone hides the caption, and clearing it shows the caption again.
    p.Attrib = 1u << 14;
    p.CaptionShown = 1;
    ApplyCaptionHidden(p);
    EXPECT_EQ(p.CaptionShown.load(), 0);
    p.Attrib = 0;
    ApplyCaptionHidden(p);
    EXPECT_EQ(p.CaptionShown.load(), 1);

    SizedImageList a(16, 16, 2), b(16, 16, 2);
    EXPECT_TRUE(SetImages(p, &a));
    // SetImages returns true only when the list actually changes. A null list is refused and the
    // old list stays.
    EXPECT_FALSE(SetImages(p, &a));
    EXPECT_FALSE(SetImages(p, nullptr));
    EXPECT_EQ(p.Images.load(), &a);
    EXPECT_TRUE(SetImages(p, &b));
    EXPECT_EQ(p.Images.load(), &b);
}

} // namespace
