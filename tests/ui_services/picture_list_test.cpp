/*
 * Tests writing picture-set files and loading them through the NEWIMAGES cache. A set file is an
 * INI file: [PictureList] holds Transparent and the numbered Image keys, and [Info] holds Type; it
 * is written in Windows-1251 with CR LF line ends. Load(count, name, exact) reads the pictures in
 * key order into a PixmapImageList. The first picture fixes the size, and when the set is
 * transparent each picture's bottom-left colour is masked. Only successful loads are cached, keyed
 * by the name exactly as given. Set and picture names that lead outside the program folder are
 * refused.
 */
#include "ui/picture_list.h"

#include "core/ini/fast_ini_file.h"
#include "core/pictures/picture_set_file.h"
#include "tests/support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Magenta is the corner colour in most bitmaps, so it is the colour that masking hides.
const QRgb Magenta = qRgb(255, 0, 255);

// A bitmap filled with one colour, its top-left pixel red and its bottom-left pixel the given corner.
void WriteBitmap(const TempFolder& folder, const std::string& name, int width, int height, QRgb fill,
                 QRgb corner) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    // The red top-left pixel shows which end of a picture survives when a picture is cut or
    // extended.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(0, height - 1, corner);
    folder.Write(name, "");
    ASSERT_TRUE(image.save(QString::fromStdString(folder.File(name)), "BMP"));
}

// n bitmaps "Bmp/p<i>.bmp" of 32x32, each a grey of its own so that they tell apart.
std::vector<std::string> WriteBitmaps(const TempFolder& folder, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const std::string name = "Bmp/p" + std::to_string(i) + ".bmp";
        WriteBitmap(folder, name, 32, 32, qRgb(10 * i, 10 * i, 10 * i), Magenta);
        names.push_back(name);
    }
    return names;
}

QRgb Pixel(const PixmapImageList* list, int index, int x, int y) {
    // Converting to ARGB32 makes the alpha readable, so masked pixels read as alpha 0.
    return list->Picture(index).toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

} // namespace

TEST(PictureSetFile, WriteAndLoadRoundTrip) {
    TempFolder folder;
    WriteBitmap(folder, "Bmp/Лифт_0.bmp", 24, 16, qRgb(0, 128, 0), Magenta);
    WriteBitmap(folder, "Bmp/Лифт_1.bmp", 24, 16, qRgb(0, 0, 128), Magenta);
    // The name uses a backslash, but the file still lands in the Bmp folder, and type 14 goes into
    // [Info].
    ASSERT_TRUE(WritePictureSet("Bmp\\Лифт.iml", false, {"Bmp\\Лифт_0.bmp", "Bmp\\Лифт_1.bmp"}, 14));
    // Windows-1251 INI text with CR LF lines.
    EXPECT_EQ(folder.Read("Bmp/Лифт.iml"),
              "[PictureList]\r\nTransparent=0\r\n"
              "Image0=Bmp\\\xcb\xe8\xf4\xf2_0.bmp\r\nImage1=Bmp\\\xcb\xe8\xf4\xf2_1.bmp\r\n"
              "[Info]\r\nType=14\r\n");

    NEWIMAGES cache;
    // Asking for exactly 2 pictures from a set of 2 succeeds. Width and height come from the 24x16
    // pictures, Tag 0 marks an opaque set, and the name is transliterated from the file name.
    const PixmapImageList* list = cache.Load(2, "Bmp\\Лифт.iml", true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Width(), 24);
    EXPECT_EQ(list->Height(), 16);
    EXPECT_EQ(list->Tag, 0);
    EXPECT_EQ(list->Name, "ImageListLift");
    EXPECT_EQ(Pixel(list, 0, 5, 5), qRgb(0, 128, 0));
    EXPECT_EQ(Pixel(list, 1, 5, 5), qRgb(0, 0, 128));
    EXPECT_EQ(Pixel(list, 1, 0, 15), Magenta); // not transparent: the corner stays
    // Asking for a picture past the end gives a null pixmap.
    EXPECT_TRUE(list->Picture(2).isNull());

    // Saved again with fewer pictures: no Image key beyond them, other keys kept.
    TFastIniFile extra(folder.File("Bmp/Лифт.iml"));
    extra.WriteString("PictureList", "Comment", "kept");
    ASSERT_TRUE(extra.Save());
    // No type is given here, so Type=14 stays from the earlier write.
    ASSERT_TRUE(WritePictureSet("Bmp/Лифт.iml", true, {"Bmp/Лифт_1.bmp"}));
    TFastIniFile reread(folder.File("Bmp/Лифт.iml"));
    EXPECT_TRUE(reread.ReadBool("PictureList", "Transparent", false));
    EXPECT_EQ(reread.ReadString("PictureList", "Image0", ""), "Bmp/Лифт_1.bmp");
    EXPECT_FALSE(reread.ValueExists("PictureList", "Image1"));
    EXPECT_EQ(reread.ReadString("PictureList", "Comment", ""), "kept");
    EXPECT_EQ(reread.ReadInteger("Info", "Type", 239), 14);

    // 257 picture names are refused, and no file is created.
    EXPECT_FALSE(WritePictureSet("big.iml", true, std::vector<std::string>(257, "x.bmp")));
    EXPECT_FALSE(folder.Exists("big.iml"));
}

// For an 8x8 picture the mask colour is read at (0,7). The fill of picture 0 is magenta but stays
// visible, because its own corner is blue; each picture is masked with its own corner colour.
TEST(PictureList, TransparentSetsMaskTheBottomLeftColour) {
    TempFolder folder;
    WriteBitmap(folder, "a.bmp", 8, 8, Magenta, qRgb(0, 0, 255)); // corner blue: blue is see-through
    WriteBitmap(folder, "b.bmp", 8, 8, qRgb(0, 200, 0), Magenta);
    struct Case {
        const char* Transparent; // the key's line, or none
        bool Masked;
    };
    // A set with no Transparent key is treated as transparent.
    const Case cases[] = {{"", true}, {"Transparent=1\r\n", true}, {"Transparent=0\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Transparent);
        folder.Write("set.iml",
                     std::string("[PictureList]\r\n") + c.Transparent + "Image0=a.bmp\r\nImage1=b.bmp\r\n");
        NEWIMAGES cache;
        const PixmapImageList* list = cache.Load(2, "set.iml", true);
        ASSERT_NE(list, nullptr);
        // Tag is 1 for a masked set and 0 for an opaque one.
        EXPECT_EQ(list->Tag, c.Masked ? 1 : 0);
        // Picture 0: its corner colour (blue) masked, magenta kept; picture 1: magenta masked.
        EXPECT_EQ(qAlpha(Pixel(list, 0, 0, 7)), c.Masked ? 0 : 255);
        EXPECT_EQ(Pixel(list, 0, 4, 4), Magenta);
        EXPECT_EQ(qAlpha(Pixel(list, 1, 0, 7)), c.Masked ? 0 : 255);
        EXPECT_EQ(Pixel(list, 1, 4, 4), qRgb(0, 200, 0));
        EXPECT_EQ(Pixel(list, 1, 0, 0), qRgb(255, 0, 0));
    }
}

TEST(PictureList, CountAndExactness) {
    TempFolder folder;
    const std::vector<std::string> names = WriteBitmaps(folder, 10);
    ASSERT_TRUE(WritePictureSet("ten.iml", true, names));
    struct Case {
        int Count;
        bool Exact;
        int Expected; // pictures, 0 for none
    };
    // With 10 pictures in the set, count is the least number needed; exact also caps the list at
    // count. So 6 exact gives 6, and 6 or 0 not exact gives all 10. 12 or 300 give nothing, exact
    // or not.
    const Case cases[] = {{6, true, 6},   {6, false, 10}, {10, true, 10}, {12, true, 0},
                          {12, false, 0}, {0, false, 10}, {300, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + (c.Exact ? " exact" : ""));
        NEWIMAGES cache;
        const PixmapImageList* list = cache.Load(c.Count, "ten.iml", c.Exact);
        EXPECT_EQ(list ? list->Count() : 0, c.Expected);
        // Find returns the same pointer Load gave, which is null when the load failed, so failures
        // are not cached.
        EXPECT_EQ(cache.Find("ten.iml"), list);
        if (list)
            EXPECT_EQ(qRed(Pixel(list, list->Count() - 1, 5, 5)), 10 * (list->Count() - 1));
    }
}

TEST(PictureList, CachedOnceFailuresReadAgain) {
    TempFolder folder;
    const std::vector<std::string> names = WriteBitmaps(folder, 6);
    ASSERT_TRUE(WritePictureSet("six.iml", true, names));
    NEWIMAGES cache;
    EXPECT_EQ(cache.Find("six.iml"), nullptr);

    EXPECT_EQ(cache.Load(28, "six.iml", true), nullptr); // too few: not cached
    EXPECT_EQ(cache.Find("six.iml"), nullptr);
    const PixmapImageList* six = cache.Load(6, "six.iml", true);
    ASSERT_NE(six, nullptr);
    // Later requests get the cached list whatever they ask, even after the file changed.
    ASSERT_TRUE(WritePictureSet("six.iml", true, {names[0]}));
    // The cached list is returned even though 28 is more than its 6 pictures, and even though the
    // file now lists one picture.
    EXPECT_EQ(cache.Load(28, "six.iml", true), six);
    EXPECT_EQ(cache.Load(1, "six.iml", false), six);
    EXPECT_EQ(six->Count(), 6);
    // The key is the name exactly as given.
    EXPECT_EQ(cache.Find("./six.iml"), nullptr);
    EXPECT_EQ(cache.Find("SIX.iml"), nullptr);
    // "./six.iml" is a different cache key, so it is loaded fresh from the changed file.
    const PixmapImageList* other = cache.Load(1, "./six.iml", true);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, six);

    // A set file that is gone yields nothing, cached or not.
    ::remove(folder.File("six.iml").c_str());
    // The file is checked before the cache is used, so deleting it ends cached access too.
    EXPECT_EQ(cache.Load(6, "six.iml", true), nullptr);
}

TEST(PictureList, PicturesEndAtTheFirstBadEntry) {
    TempFolder folder;
    WriteBitmaps(folder, 3);
    folder.Write("Bmp/broken.bmp", "BM\x10\x00 not really a bitmap");
    folder.Write("Bmp/empty.bmp", "");
    struct Case {
        const char* Name;
        std::string File;
        int Pictures; // with count 1, not exact; 0 for none
    };
    // Pictures are read as Image0, Image1 and so on until a key is missing or a file will not
    // load. If the first one fails, the load gives nothing. With count 1 and not exact, any number
    // of pictures is accepted. The last case shows that section and key names ignore letter case,
    // that LF line ends work, and that picture names resolve despite a backslash and different
    // letter case.
    const Case cases[] = {
        {"first picture missing", "[PictureList]\r\nImage0=Bmp/none.bmp\r\nImage1=Bmp/p1.bmp\r\n", 0},
        {"gap in the keys", "[PictureList]\r\nImage0=Bmp/p0.bmp\r\nImage2=Bmp/p2.bmp\r\n", 1},
        {"broken bitmap",
         "[PictureList]\r\nImage0=Bmp/p0.bmp\r\nImage1=Bmp/broken.bmp\r\nImage2=Bmp/p2.bmp\r\n", 1},
        {"empty bitmap file",
         "[PictureList]\r\nImage0=Bmp/p0.bmp\r\nImage1=Bmp/p1.bmp\r\nImage2=Bmp/empty.bmp\r\n", 2},
        {"empty value", "[PictureList]\r\nImage0=\r\n", 0},
        {"folder as picture", "[PictureList]\r\nImage0=Bmp\r\n", 0},
        {"other section", "[Pictures]\r\nImage0=Bmp/p0.bmp\r\n", 0},
        {"empty file", "", 0},
        {"not a text file", std::string("\x00\x01\xff\xfe[Pict", 9), 0},
        {"LF lines, letter case", "[picturelist]\nimage0=bmp\\P0.BMP\nIMAGE1=Bmp/p1.bmp\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        folder.Write("set.iml", c.File);
        NEWIMAGES cache;
        const PixmapImageList* list = cache.Load(1, "set.iml", false);
        EXPECT_EQ(list ? list->Count() : 0, c.Pictures);
    }
    NEWIMAGES cache;
    // A missing file, an empty name and a folder name all give nothing.
    EXPECT_EQ(cache.Load(1, "missing.iml", false), nullptr);
    EXPECT_EQ(cache.Load(1, "", false), nullptr);
    EXPECT_EQ(cache.Load(1, "Bmp", false), nullptr);
    EXPECT_FALSE(folder.Exists("missing.iml")); // asking never makes the file
}

// The later pictures are 40x40 and 20x20, and the first is 32x32; each picture is fitted to the
// first one's size.
TEST(PictureList, FirstPictureFixesTheSize) {
    TempFolder folder;
    WriteBitmap(folder, "first.bmp", 32, 32, qRgb(0, 0, 100), Magenta);
    WriteBitmap(folder, "big.bmp", 40, 40, qRgb(0, 100, 0), qRgb(1, 2, 3));
    WriteBitmap(folder, "small.bmp", 20, 20, qRgb(100, 0, 0), qRgb(1, 2, 3));
    folder.Write(
        "opaque.iml",
        "[PictureList]\r\nTransparent=0\r\nImage0=first.bmp\r\nImage1=big.bmp\r\nImage2=small.bmp\r\n");
    folder.Write("masked.iml", "[PictureList]\r\nImage0=first.bmp\r\nImage1=big.bmp\r\nImage2=small.bmp\r\n");

    NEWIMAGES cache;
    const PixmapImageList* list = cache.Load(3, "opaque.iml", true);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Picture(i).size(), QSize(32, 32));
    // Cut: top-left kept, the bottom-left corner of the big picture is gone.
    EXPECT_EQ(Pixel(list, 1, 0, 0), qRgb(255, 0, 0));
    // The big picture keeps its top-left 32x32 area, so its corner at row 39 is cut off and row 31
    // shows the fill.
    EXPECT_EQ(Pixel(list, 1, 0, 31), qRgb(0, 100, 0));
    // Extended: black beyond the small picture.
    EXPECT_EQ(Pixel(list, 2, 0, 19), qRgb(1, 2, 3));
    EXPECT_EQ(Pixel(list, 2, 19, 0), qRgb(100, 0, 0));
    EXPECT_EQ(Pixel(list, 2, 25, 25), qRgb(0, 0, 0));

    // Masked after fitting: the mask colour is the corner of the fitted picture.
    const PixmapImageList* masked = cache.Load(3, "masked.iml", true);
    ASSERT_NE(masked, nullptr);
    // After fitting, the big picture's corner at (0,31) is green, so every green pixel is masked.
    EXPECT_EQ(qAlpha(Pixel(masked, 1, 0, 31)), 0);  // green at the new corner
    EXPECT_EQ(qAlpha(Pixel(masked, 1, 10, 10)), 0); // all the green
    // The small picture's fitted corner at (0,31) lies in the black extension, so the black is
    // masked and its red stays.
    EXPECT_EQ(qAlpha(Pixel(masked, 2, 25, 25)), 0); // the black extension
    EXPECT_EQ(Pixel(masked, 2, 19, 0), qRgb(100, 0, 0));
}

TEST(PictureList, ComponentName) {
    struct Case {
        const char* File;
        const char* Name;
    };
    // The name is "ImageList" followed by the file name without folders or the final ".iml".
    // Cyrillic is transliterated, and other characters that are not letters or digits become
    // underscores. So "Лифт-1.набор" gives "Lift_1_nabor", the ъ in "Объект" and the Ё in "Ёлка"
    // each become "_", and the space in "no extension" does too. A bare ".iml" leaves just
    // "ImageList".
    const Case cases[] = {
        {"Bmp\\Zov_104x87.iml", "ImageListZov_104x87"},
        {"/opt/maps/Лифт-1.набор.iml", "ImageListLift_1_nabor"},
        {"Объект.iml", "ImageListOb_ekt"},
        {"Ёлка.iml", "ImageList_lka"},
        {"no extension", "ImageListno_extension"},
        {"Bmp/.iml", "ImageList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(ImageListComponentName(c.File), c.Name);
    }
}

TEST(PictureList, NamesThatLeaveTheProgramFolderAreRefused) {
    TempFolder folder;
    WriteBitmaps(folder, 2);
    // Image1 climbs out of the folder with "..", so set.iml should yield only its first picture.
    folder.Write("inside/set.iml", "[PictureList]\r\nImage0=Bmp\\p0.bmp\r\nImage1=..\\Bmp\\p1.bmp\r\n");
    folder.Write("inside/far.iml",
                 "[PictureList]\r\nImage0=" + folder.File("Bmp/p0.bmp") + "\r\nImage1=/etc/hostname\r\n");
    NEWIMAGES cache;
    // The set itself: a relative name with "..", or a full path elsewhere.
    EXPECT_EQ(cache.Load(1, "inside/../inside/set.iml", false), nullptr);
    EXPECT_EQ(cache.Load(1, "/etc/hostname", false), nullptr);
    // Its pictures end at the first one outside.
    const PixmapImageList* set = cache.Load(1, "inside\\set.iml", false);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Count(), 1);
    // A full path inside the program folder is accepted, both for the set and for its Image0.
    // /etc/hostname ends the list at one picture.
    const PixmapImageList* far = cache.Load(1, folder.File("inside/far.iml"), false);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Count(), 1);
}
