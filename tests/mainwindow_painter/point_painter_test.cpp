/*
 * Checks how the point painter draws map objects into a QImage and which geometry it reports. The
 * fixture sets the global display rights and builds a list of thirteen solid 40×30 pictures, each
 * a different colour. Because of that, one sampled pixel tells which picture, marker or icon
 * landed there. Objects added through the fixture are painted in insertion order over a grey
 * backdrop. The tests sample single pixels, compare caption rectangles with font metrics, and use
 * a recording widget to see what a name, caption-hidden or picture change invalidates.
 */
#include "core/map/point_geometry.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "mainwindow/point_painter.h"
#include "tests/support/settings_snapshot.h"
#include "ui/picture_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Any non-zero handle works as owner; the first test shows that an object with a zero owner is not
// drawn.
constexpr HWND Canvas = 7;
constexpr int PictureWidth = 40;
constexpr int PictureHeight = 30;
// Valid picture indices are 0 to 12: the lift uses 12, and another object uses 13, one past the
// end.
constexpr int PictureCount = 13;

// The backdrop and icon colours differ from every picture colour, so a sampled pixel identifies
// its source.
const QColor Backdrop(128, 128, 128);
const QColor Nosound(255, 0, 255);
const QColor LocalSpeak(0, 255, 255);

// Hue steps of 27 degrees keep the colours apart: picture 0 has hue 0 and picture 12 has hue 324,
// all at saturation 255 and value 200.
QColor PictureColour(int n) {
    return QColor::fromHsv(n * 27, 255, 200);
}

QImage Solid(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pixels are compared as "#rrggbb" strings so that failures print readable values.
std::string At(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y)).name().toStdString();
}
std::string Name(const QColor& colour) {
    return colour.name().toStdString();
}

// Caption text is detected by any pixel whose gray level is below 80; the backdrop's level of 128
// does not count.
bool HasDarkPixel(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                return true;
    return false;
}

// The image goes to the folder named by KAVLO_TEST_ARTIFACTS when that is set and non-empty,
// otherwise next to the test executable.
QString ArtifactPath(const char* name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    const QString dir =
        folder && *folder ? QString::fromLocal8Bit(folder) : QCoreApplication::applicationDirPath();
    return dir + "/" + name;
}

class PointPainterTest : public ::testing::Test {
protected:
    // These globals are shared by every test. MapMove and MapEditPoint start false, so a hidden
    // object stays undrawn until a test enables moving.
    void SetUp() override {
        ShowTK = true;
        ShowGoodTK = true;
        TestDB = 15;
        MapMove = false;
        MapEditPoint = false;

        List.SetSize(PictureWidth, PictureHeight);
        for (int n = 0; n < PictureCount; ++n)
            List.Add(Solid(PictureWidth, PictureHeight, PictureColour(n)));
        // Only objects on the current page are drawn or hit; Add puts every object on page 1.
        Painter.SetCurrentPage(1);
        Painter.SetCaptionFont(CaptionFontOf(QFont("DejaVu Sans"), 9));
        // The no-sound icon is a 12×12 square and the local-speech icon a 24×24 square, so their
        // painted extent can be probed at exact pixels.
        Painter.SetImageNosound(QPixmap::fromImage(Solid(12, 12, Nosound)));
        Painter.SetImageLocalSpeak(QPixmap::fromImage(Solid(24, 24, LocalSpeak)));
    }

    // A shown, switched-on object of the kind on page 1 with the test's picture list.
    TGraphPoint& Add(std::uint8_t kind, int left, int top, const char* name, HWND owner = Canvas) {
        // The 1 is the object's page, matching SetCurrentPage(1); left and top give the picture's
        // top-left corner.
        auto p = std::make_unique<TGraphPoint>(owner, left, 1, name, top);
        p->Attrib = AttribBit::Shown;
        p->SetType(kind);
        p->Images = &List;
        // Sound 1 and picture 0 are the plain case; the lift sets Sound to 0 to get the no-sound
        // icon.
        p->Sound = 1;
        p->PictureIndex = 0;
        Points.push_back(std::move(p));
        return *Points.back();
    }

    // Objects are painted in the order they were added, so a later one would cover an earlier one;
    // the test positions keep them apart.
    QImage Paint() {
        QImage image(320, 160, QImage::Format_RGB32);
        image.fill(Backdrop);
        QPainter painter(&image);
        for (const auto& p : Points)
            Painter.Draw(painter, *p);
        return image;
    }

    SettingsSnapshot Settings;
    PixmapImageList List;
    TPointPainter Painter;
    std::vector<std::unique_ptr<TGraphPoint>> Points;
};

TEST_F(PointPainterTest, DrawsPicturesMarkersAndCaptions) {
    // A lift block with a machine-room call but no lift state, a faulty panel, sound off and local talk.
    TGraphPoint& lift = Add(0, 10, 10, "Лифт 1");
    // With these attributes and telemetry, the lift is painted with picture 1 instead of its
    // PictureIndex of 12, as the first check at (46, 38) shows.
    lift.Attrib = AttribBit::Shown | AttribBit::CarPanel | AttribBit::DigitalSound;
    lift.Panel1Level = 5;
    lift.KindArea.Telemetry = 0x80;
    lift.Sound = 0;
    lift.PictureIndex = 12;
    // A voice block with an unmeasured panel: yellow marker, no caption.
    TGraphPoint& voice = Add(5, 70, 10, "Блок");
    // A panel level of 255 is the unmeasured case that gets the yellow marker.
    voice.KindArea.PanelLevel = 255;
    // A parameter: framed white caption "---".
    TGraphPoint& parameter = Add(3, 130, 10, "Параметр");
    // A picture index equal to the count: only an opaque yellow caption without frame.
    TGraphPoint& past = Add(0, 190, 10, "-");
    // This index equals PictureCount, one past the last picture, so no picture is drawn and only
    // the caption remains.
    past.PictureIndex = PictureCount;
    past.CaptionTransparent = 0;
    // Read as 0x00BBGGRR, this value is yellow, which matches the #ffff00 the checks expect.
    past.CaptionColor = 0x00FFFF;
    // Nothing of these: another page, hidden, without owner.
    TGraphPoint& other = Add(0, 250, 10, "Другая");
    other.MapIndex = 2;
    // Kind 17 with Attrib 0 is hidden; it is drawn only after MapMove is set at the end.
    TGraphPoint& hidden = Add(17, 10, 100, "Скрытый");
    hidden.Attrib = 0;
    // A default HWND leaves this object without an owner, so it is never drawn.
    Add(0, 70, 100, "Без окна", HWND{});

    const QImage image = Paint();
    // A failed save counts as a failure, but the pixel checks still run.
    const QString artifact = ArtifactPath("point_painter.png");
    EXPECT_TRUE(image.save(artifact)) << artifact.toStdString();

    // Lift block: picture 1 for the machine-room call, marker, icons.
    EXPECT_EQ(At(image, 10 + 36, 10 + 28), Name(PictureColour(1)));
    // The marker spans x 10 to 17: black at both corners, red inside, and the picture shows again
    // at x 18.
    EXPECT_EQ(At(image, 10, 10), "#000000");
    EXPECT_EQ(At(image, 17, 17), "#000000");
    EXPECT_EQ(At(image, 13, 13), "#ff0000");
    EXPECT_EQ(At(image, 18, 11), Name(PictureColour(1)));
    // The no-sound icon starts at x 38, 12 pixels from the picture's right edge. The pixels at x
    // 37 and at row 22 are picture again, so the icon is 12×12.
    EXPECT_EQ(At(image, 10 + PictureWidth - 12, 10), Name(Nosound));
    EXPECT_EQ(At(image, 10 + PictureWidth - 13, 11), Name(PictureColour(1)));
    EXPECT_EQ(At(image, 10 + PictureWidth - 1, 10 + 12), Name(PictureColour(1)));
    // The local-speech icon covers (18, 13) to (41, 36), a 24×24 square, and (17, 37) is picture
    // again.
    EXPECT_EQ(At(image, 10 + 8, 10 + 3), Name(LocalSpeak));
    EXPECT_EQ(At(image, 10 + 31, 10 + 26), Name(LocalSpeak));
    EXPECT_EQ(At(image, 10 + 7, 10 + 27), Name(PictureColour(1)));
    // Its caption: transparent, dark text under the picture.
    const QRect liftCaption = ToQRect(Painter.CaptionRect(lift));
    // A transparent caption starts at the picture's left edge just below it, and the backdrop
    // stays visible at its corner.
    EXPECT_EQ(liftCaption.topLeft(), QPoint(10, 10 + PictureHeight));
    EXPECT_TRUE(HasDarkPixel(image, liftCaption));
    EXPECT_EQ(At(image, liftCaption.left(), liftCaption.top()), Name(Backdrop));

    // Voice block: yellow marker, its picture 0, sound on, no caption.
    EXPECT_EQ(At(image, 73, 13), "#ffff00");
    // The voice block keeps Sound 1, so where the lift had its no-sound icon, this block shows its
    // picture.
    EXPECT_EQ(At(image, 70 + PictureWidth - 6, 15), Name(PictureColour(0)));
    // This block has no caption, so the 50×15 area under its picture has no dark pixel.
    EXPECT_FALSE(HasDarkPixel(image, QRect(70, 10 + PictureHeight, 50, 15)));

    // Parameter: a black frame over the caption rectangle, white inside.
    const QRect frame = ToQRect(Painter.CaptionRect(parameter));
    EXPECT_EQ(At(image, 130 + 20, 20), Name(PictureColour(0)));
    // The frame lies on the caption rectangle's own corners: black there, white one pixel inside,
    // backdrop one pixel outside.
    EXPECT_EQ(At(image, frame.left(), frame.top()), "#000000");
    EXPECT_EQ(At(image, frame.right(), frame.bottom()), "#000000");
    EXPECT_EQ(At(image, frame.right() - 1, frame.top() + 1), "#ffffff");
    EXPECT_EQ(At(image, frame.right() + 1, frame.bottom() + 1), Name(Backdrop));
    EXPECT_TRUE(HasDarkPixel(image, frame.adjusted(1, 1, -1, -1)));

    // Past the list: no picture; the caption paints only the text's own cell.
    EXPECT_EQ(At(image, 190 + 20, 20), Name(Backdrop));
    // The yellow fill reaches (left+1, top+1) and (right-2, bottom-1) but leaves the rectangle's
    // own corners as backdrop.
    const QRect opaque = ToQRect(Painter.CaptionRect(past));
    EXPECT_EQ(opaque.topLeft(), QPoint(190, 10 + PictureHeight));
    EXPECT_EQ(At(image, opaque.left() + 1, opaque.top() + 1), "#ffff00");
    EXPECT_EQ(At(image, opaque.right() - 2, opaque.bottom() - 1), "#ffff00");
    EXPECT_EQ(At(image, opaque.left(), opaque.top()), Name(Backdrop));
    EXPECT_EQ(At(image, opaque.right(), opaque.bottom()), Name(Backdrop));

    // Nothing drawn for the other page, the hidden object and the object without owner.
    EXPECT_EQ(At(image, 260, 20), Name(Backdrop));
    // The other page's object leaves no caption text below its spot.
    EXPECT_FALSE(HasDarkPixel(image, QRect(250, 40, 60, 20)));
    EXPECT_EQ(At(image, 20, 110), Name(Backdrop));
    EXPECT_EQ(At(image, 80, 110), Name(Backdrop));

    // The operator who may move objects sees the hidden one.
    MapMove = true;
    EXPECT_EQ(At(Paint(), 20, 110), Name(PictureColour(0)));
}

TEST_F(PointPainterTest, CaptionRectangleAndHitsFollowTheCaptionFont) {
    // The expected size of 12 shows that the point size comes from CaptionFontOf's second
    // argument, not from the 30-point font.
    Painter.SetCaptionFont(CaptionFontOf(QFont("DejaVu Sans", 30), 12));
    EXPECT_EQ(Painter.CaptionFont().pointSize(), 12);
    TGraphPoint& p = Add(0, 20, 30, "Лифт 12");
    p.Displacement = -4;
    p.DisplacementY = 2;
    const QFontMetrics metrics(Painter.CaptionFont());
    // The caption's left is the picture's left plus Displacement (20 - 4 = 16). Its top is the top
    // plus picture height plus DisplacementY (30 + 30 + 2 = 62). Its width is the text advance
    // plus 3, and its height is the line height plus 2.
    const TPointRect r = Painter.CaptionRect(p);
    EXPECT_EQ(r,
              (TPointRect{16, 62, 16 + metrics.horizontalAdvance("Лифт 12") + 3, 62 + metrics.height() + 2}));

    // HitCaption includes the right and bottom edges; one pixel further right misses.
    EXPECT_TRUE(Painter.HitCaption(p, r.Right, r.Bottom));
    EXPECT_FALSE(Painter.HitCaption(p, r.Right + 1, r.Bottom));
    // HitPicture also includes the far corner (20 + 40, 30 + 30). IntersectsRect holds for (0, 0,
    // 20, 30), whose far corner is the picture's top-left.
    EXPECT_TRUE(Painter.HitPicture(p, 20 + PictureWidth, 30 + PictureHeight));
    EXPECT_TRUE(Painter.IntersectsRect(p, 0, 0, 20, 30));
    // On page 2, all three tests fail for this page-1 object, even at points that hit before.
    Painter.SetCurrentPage(2);
    EXPECT_FALSE(Painter.HitCaption(p, r.Left, r.Top));
    EXPECT_FALSE(Painter.HitPicture(p, 20, 30));
    EXPECT_FALSE(Painter.IntersectsRect(p, 0, 0, 20, 30));
}

// A canvas that paints its objects and records what it was asked to repaint.
class RecordingCanvas : public QWidget {
public:
    // The widget is resized to the same 320×160 as the test image, so both caption positions fit.
    RecordingCanvas(TPointPainter& painter, TGraphPoint& p) : Painter_(painter), P_(p) { resize(320, 160); }
    QRegion Painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Regions are accumulated, so a test can clear Painted, act, and then see everything
        // repainted since.
        Painted += event->region();
        QPainter painter(this);
        painter.fillRect(rect(), Backdrop);
        Painter_.Draw(painter, P_);
    }

private:
    TPointPainter& Painter_;
    TGraphPoint& P_;
};

TEST_F(PointPainterTest, ChangedCaptionRepaintsWhereTheOldOneWas) {
    // A long name makes the first caption wider than the one after renaming.
    TGraphPoint& p = Add(0, 20, 20, "Очень длинное имя лифта");
    RecordingCanvas canvas(Painter, p);
    canvas.show();
    QApplication::processEvents();
    ASSERT_FALSE(canvas.Painted.isEmpty());
    const QRect longCaption = ToQRect(Painter.CaptionRect(p));

    canvas.Painted = QRegion();
    // Taking the pending request first leaves only the request caused by SetName.
    p.TakeRedrawRequest();
    p.SetName("Л");
    // The invalidated region must cover the old, longer caption, not just the new one, while the
    // far point (300, 150) stays unpainted.
    EXPECT_EQ(Painter.ApplyRedrawRequest(canvas, p), TGraphPoint::RedrawCaption);
    QApplication::processEvents();
    EXPECT_TRUE(canvas.Painted.contains(longCaption));
    EXPECT_FALSE(canvas.Painted.contains(QPoint(300, 150)));

    // A caption being hidden clears where it was painted.
    canvas.Painted = QRegion();
    // The short caption's rectangle is taken before it is hidden, because that is the area that
    // must be cleared.
    const QRect shortCaption = ToQRect(Painter.CaptionRect(p));
    p.Attrib.fetch_or(1u << 14);
    ApplyCaptionHidden(p);
    Painter.InvalidateCaption(canvas, p);
    QApplication::processEvents();
    EXPECT_TRUE(canvas.Painted.contains(shortCaption));

    // A new picture repaints the picture rectangle.
    canvas.Painted = QRegion();
    // A new picture requests a picture redraw, which covers the 40×30 rectangle at (20, 20).
    p.SetPicture(3);
    EXPECT_EQ(Painter.ApplyRedrawRequest(canvas, p), TGraphPoint::RedrawPicture);
    QApplication::processEvents();
    EXPECT_TRUE(canvas.Painted.contains(QRect(20, 20, PictureWidth, PictureHeight)));
}

} // namespace
