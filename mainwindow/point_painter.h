#pragma once
// Draws the device objects of the current map page onto the map canvas from their records: the state
// picture from the object's picture list, the intercom marker, the sound-off and local-talk icons, and
// the caption under the picture. Also answers the map's questions that need the caption font (caption
// rectangle, hit tests) and turns a record's redraw requests into invalidated canvas areas.
#include "core/map/point_geometry.h"
#include "core/record/graph_point.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <unordered_map>

class QPainter;
class QWidget;

// The canvas font at the caption font size (points; a size below 1 keeps the font's own).
QFont CaptionFontOf(const QFont& canvasFont, int fontSize);
// The map rectangle as the pixels it covers when drawn (Right and Bottom excluded).
QRect ToQRect(const TPointRect& r);

class TPointPainter {
public:
    TPointPainter();

    // The map page on view; changing it forgets where captions were painted.
    std::int32_t CurrentPage() const { return CurrentPage_; }
    void SetCurrentPage(std::int32_t page);

    // Font and text colour of the captions (the canvas font at the caption font size).
    const QFont& CaptionFont() const { return CaptionFont_; }
    void SetCaptionFont(const QFont& font, const QColor& textColor = Qt::black);

    // The main window's small icons; a null pixmap draws nothing.
    void SetImageNosound(const QPixmap& picture) { ImageNosound_ = picture; }
    void SetImageLocalSpeak(const QPixmap& picture) { ImageLocalSpeak_ = picture; }

    // Picture, markers and caption of one object; nothing for an object of another page, one not
    // shown, without a picture, owner or picture list. A picture index past the list draws the caption.
    void Draw(QPainter& painter, const TGraphPoint& p);
    // The caption alone, when it is shown and not empty.
    void DrawCaption(QPainter& painter, const TGraphPoint& p);

    // Caption text size in the caption font.
    QSize CaptionTextSize(const TGraphPoint& p) const;
    TPointRect CaptionRect(const TGraphPoint& p) const;
    bool HitPicture(const TGraphPoint& p, std::int32_t x, std::int32_t y) const;
    bool HitCaption(const TGraphPoint& p, std::int32_t x, std::int32_t y) const;
    bool IntersectsRect(const TGraphPoint& p, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2) const;

    // Marks the object's picture and caption for repainting on the canvas.
    void Invalidate(QWidget& canvas, const TGraphPoint& p);
    // Marks the caption, and where it was last painted, for repainting.
    void InvalidateCaption(QWidget& canvas, const TGraphPoint& p);
    // Takes the record's redraw request and invalidates what it names; returns the request.
    std::uint8_t ApplyRedrawRequest(QWidget& canvas, TGraphPoint& p);

private:
    bool Owned(const TGraphPoint& p) const { return p.Owner != HWND{}; }

    std::int32_t CurrentPage_ = 0;
    QFont CaptionFont_;
    QColor CaptionTextColor_ = Qt::black;
    QPixmap ImageNosound_;
    QPixmap ImageLocalSpeak_;
    // Caption rectangles as last painted, so that a changed or hidden caption leaves no trace.
    std::unordered_map<TPointId, QRect> PaintedCaptions_;
};
