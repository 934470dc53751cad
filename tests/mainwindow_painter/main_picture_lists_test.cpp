#include "mainwindow/main_picture_lists.h"

#include <QImage>

#include <gtest/gtest.h>

// The built-in state pictures are rounded squares: their corners must stay see-through on the map, not
// come out black.
TEST(MainPictureLists, BuiltInPicturesKeepTransparentCorners) {
    TMainPictureLists lists;
    const PixmapImageList& list = lists.Get("Lift", 3);
    ASSERT_EQ(list.Count(), 3);
    for (int n = 0; n < list.Count(); ++n) {
        const QImage image = list.Picture(n).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << n;
        EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0) << n;
        EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255) << n;
    }
}
