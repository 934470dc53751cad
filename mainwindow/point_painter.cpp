/*
 * Paints device objects and their captions on the canvas, and remembers for each object the
 * caption rectangle it last painted, so that invalidation covers both the old place and the new
 * one. Draw and DrawCaption skip objects of other pages and objects without an owner. Hit tests
 * and geometry go to the free functions of the same names, with the current page and the caption
 * size measured in the caption font. ApplyRedrawRequest turns a record's request into Invalidate
 * or InvalidateCaption.
 */
#include "mainwindow/point_painter.h"

#include "devicestate/picture_state.h"
#include "ui/color_value.h"
#include "ui/picture_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

// Side in pixels of the marker square drawn at the picture's top-left corner.
constexpr int MarkerSize = 8;
// The sound-off icon starts this many pixels left of the picture's right edge.
constexpr int NosoundInset = 12;
// The local-talk icon is centred as a square of this side: a 32×32 picture puts it at (32 − 24) /
// 2 = 4 pixels in from the left and top.
constexpr int LocalSpeakSize = 24;

QString CaptionString(const TGraphPoint& p) {
    return QString::fromStdString(p.GetCaptionText());
}

// A rectangle outlined in a 1-pixel black pen over (Left, Top) .. (Right - 1, Bottom - 1), filled with
// the painter's brush.
void DrawFramedRect(QPainter& painter, const QRect& cover) {
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Without the shrink, a 1-pixel pen would outline one pixel past the right and bottom;
    // QRect(0, 0, 8, 8) is outlined over pixels 0..7.
    painter.drawRect(cover.adjusted(0, 0, -1, -1));
}

} // namespace

QFont CaptionFontOf(const QFont& canvasFont, int fontSize) {
    QFont font = canvasFont;
    // A size of 0 or below keeps the canvas font's own size.
    if (fontSize >= 1)
        font.setPointSize(fontSize);
    return font;
}

QRect ToQRect(const TPointRect& r) {
    // Right and Bottom are exclusive: Left 10 and Right 42 give a width of 32.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

TPointPainter::TPointPainter() = default;

void TPointPainter::SetCurrentPage(std::int32_t page) {
    // Remembered rectangles belong to the old page, so they are forgotten only on a real page
    // change.
    if (page != CurrentPage_)
        PaintedCaptions_.clear();
    CurrentPage_ = page;
}

void TPointPainter::SetCaptionFont(const QFont& font, const QColor& textColor) {
    CaptionFont_ = font;
    CaptionTextColor_ = textColor;
}

void TPointPainter::Draw(QPainter& painter, const TGraphPoint& p) {
    const TImageList* images = p.Images;
    // A negative picture index returns here, so the caption is not drawn either.
    if (!IsOnPage(p, CurrentPage_) || !p.IsShown() || p.PictureIndex < 0 || !Owned(p) || !images)
        return;

    // An index past the list skips the picture, markers and icons, but the caption is still drawn
    // below.
    if (p.PictureIndex < images->Count()) {
        const TPictureState state = PointPictureState(p);
        const int left = p.Left;
        const int top = p.Top;
        const int width = images->Width();
        const int height = images->Height();

        painter.save();
        // Only a PixmapImageList has pictures drawn here; other list types get markers and icons
        // only.
        if (const auto* pixmaps = dynamic_cast<const PixmapImageList*>(images)) {
            const QPixmap& picture = pixmaps->Picture(state.Picture);
            if (!picture.isNull())
                painter.drawPixmap(left, top, picture);
        }
        if (state.PanelMarker) {
            painter.setBrush(ColorValueToQColor(static_cast<std::int32_t>(*state.PanelMarker)));
            DrawFramedRect(painter, QRect(left, top, MarkerSize, MarkerSize));
        }
        if (state.SoundOff && !ImageNosound_.isNull())
            painter.drawPixmap(left + width - NosoundInset, top, ImageNosound_);
        if (state.LocalTalk && !ImageLocalSpeak_.isNull())
            painter.drawPixmap(left + (width - LocalSpeakSize) / 2, top + (height - LocalSpeakSize) / 2,
                               ImageLocalSpeak_);
        // Restoring keeps this object's pen and brush from carrying over to the next object.
        painter.restore();
    }
    DrawCaption(painter, p);
}

void TPointPainter::DrawCaption(QPainter& painter, const TGraphPoint& p) {
    if (!IsOnPage(p, CurrentPage_) || p.CaptionShown == 0 || !Owned(p))
        return;
    const QString text = CaptionString(p);
    if (text.isEmpty())
        return;

    const QFontMetrics metrics(CaptionFont_);
    const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRect rect = ToQRect(::CaptionRect(p, textSize.width(), textSize.height()));
    const bool transparent = p.CaptionTransparent != 0;
    const QColor background = ColorValueToQColor(static_cast<std::int32_t>(p.CaptionColor.load()));
    // The text sits one pixel inside the rectangle's top-left, inside the frame line.
    const QRect textCell(rect.left() + 1, rect.top() + 1, textSize.width(), textSize.height());

    painter.save();
    if (p.CaptionFrame != 0) {
        // A transparent framed caption gets only its outline; an opaque one fills the whole
        // rectangle.
        painter.setBrush(transparent ? QBrush(Qt::NoBrush) : QBrush(background));
        DrawFramedRect(painter, rect);
    } else if (!transparent) {
        // The text's own background, as an opaque text out paints it.
        painter.fillRect(textCell, background);
    }
    painter.setFont(CaptionFont_);
    painter.setPen(CaptionTextColor_);
    // drawText takes the baseline, so the cell's top is moved down by the font's ascent.
    painter.drawText(QPoint(textCell.left(), textCell.top() + metrics.ascent()), text);
    painter.restore();
    // Stored after painting, so that a later invalidation clears this spot even if the caption
    // moves, shrinks or is hidden.
    PaintedCaptions_[p.Id] = rect;
}

QSize TPointPainter::CaptionTextSize(const TGraphPoint& p) const {
    const QFontMetrics metrics(CaptionFont_);
    return QSize(metrics.horizontalAdvance(CaptionString(p)), metrics.height());
}

TPointRect TPointPainter::CaptionRect(const TGraphPoint& p) const {
    // An object without an owner gets an empty rectangle.
    if (!Owned(p))
        return {};
    const QSize size = CaptionTextSize(p);
    return ::CaptionRect(p, size.width(), size.height());
}

bool TPointPainter::HitPicture(const TGraphPoint& p, std::int32_t x, std::int32_t y) const {
    return ::HitPicture(p, CurrentPage_, x, y);
}

bool TPointPainter::HitCaption(const TGraphPoint& p, std::int32_t x, std::int32_t y) const {
    // A hidden caption is never hit, whatever its rectangle would be.
    if (!IsOnPage(p, CurrentPage_) || p.CaptionShown == 0)
        return false;
    return ::HitCaption(p, CurrentPage_, CaptionRect(p), x, y);
}

bool TPointPainter::IntersectsRect(const TGraphPoint& p, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2) const {
    return ::IntersectsRect(p, CurrentPage_, x1, y1, x2, y2);
}

void TPointPainter::Invalidate(QWidget& canvas, const TGraphPoint& p) {
    if (!IsOnPage(p, CurrentPage_) || !Owned(p))
        return;
    canvas.update(ToQRect(PictureRect(p)));
    InvalidateCaption(canvas, p);
}

void TPointPainter::InvalidateCaption(QWidget& canvas, const TGraphPoint& p) {
    if (!IsOnPage(p, CurrentPage_) || !Owned(p))
        return;
    // The last painted rectangle is repainted once and forgotten; the current one is added after
    // it when the caption is shown.
    if (const auto painted = PaintedCaptions_.find(p.Id); painted != PaintedCaptions_.end()) {
        canvas.update(painted->second);
        PaintedCaptions_.erase(painted);
    }
    if (p.CaptionShown != 0)
        canvas.update(ToQRect(CaptionRect(p)));
}

std::uint8_t TPointPainter::ApplyRedrawRequest(QWidget& canvas, TGraphPoint& p) {
    const std::uint8_t request = p.TakeRedrawRequest();
    // Invalidate already covers the caption, so a picture request does not check the caption bit.
    if (request & TGraphPoint::RedrawPicture)
        Invalidate(canvas, p);
    else if (request & TGraphPoint::RedrawCaption)
        InvalidateCaption(canvas, p);
    return request;
}
