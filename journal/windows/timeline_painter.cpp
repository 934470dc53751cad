/*
 * Paints a strip in three layers: background, scale marks and intervals, each drawn over the one
 * before. Scheme 1 or 2 gives the dark look and any other value the light one. Gradient chooses
 * between vertical gradients and flat fills, and for intervals between gradient bands and plain
 * rectangles. Every x position comes from the caller's TimeToX, so the same code serves both the
 * day and the hour scale.
 */
#include "journal/windows/timeline_painter.h"

#include "ui/color_value.h"
#include "ui/gradient_band.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

// Only schemes 1 and 2 are dark; every other value, 0 included, draws the light look.
bool IsDark(int scheme) {
    return scheme == 1 || scheme == 2;
}

void Outline(QPainter& painter, int width, int height, const QColor& colour) {
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // The rectangle ends at width-1 and height-1 so the one-pixel outline stays inside the area.
    painter.drawRect(0, 0, width - 1, height - 1);
}

void PaintBackground(QPainter& painter, const TimelinePaint& p) {
    if (!IsDark(p.Scheme)) {
        if (p.Gradient) {
            PaintVerticalGradient(painter, p.Width, p.Height, p.TopColour, p.BottomColour);
        } else {
            painter.fillRect(0, 0, p.Width, p.Height, Qt::white);
        }
    } else {
        // Scheme 1 uses navy as its base and scheme 2 a pale green; in gradient mode either one
        // fades to black at the bottom.
        const QColor base = p.Scheme == 1 ? QColor(0, 0, 128) : QColor(192, 220, 192);
        if (p.Gradient) {
            PaintVerticalGradient(painter, p.Width, p.Height, base, Qt::black);
        } else {
            painter.fillRect(0, 0, p.Width, p.Height, p.Scheme == 1 ? QColor(Qt::black) : kGrey);
        }
    }
    // The outline is drawn last, over the border pixels that the gradient rows leave uncovered.
    Outline(painter, p.Width, p.Height, Qt::black);
}

// Scale marks: count cells of the strip, a mark at each inner boundary, a label at each labelled cell.
void PaintScale(QPainter& painter, const TimelinePaint& p) {
    const bool dark = IsDark(p.Scheme);
    // The hour scale has 12 cells of 300 seconds, and the day scale has 24 cells of one hour.
    // markTime returns day fractions, so cell 3 on the hour scale is 900/86400.
    const int cells = p.HourScale ? 12 : 24;
    auto markTime = [&](int i) { return p.HourScale ? i * 300 / 86400.0 : i / 24.0; };
    // The x of the first mark serves as the cell width when deciding whether a label fits.
    const int cellWidth = p.TimeToX(markTime(1));
    QFont font = painter.font();
    font.setPointSize(dark ? 6 : 8);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    // Only the dark hour scale gets a dot for each of the 59 inner minutes, on the top row and on
    // the bottom row.
    if (dark && p.HourScale) {
        painter.setPen(Qt::white);
        for (int m = 1; m < 60; ++m) {
            const int x = p.TimeToX(m * 60 / 86400.0);
            painter.drawPoint(x, 1);
            painter.drawPoint(x, p.Height - 1);
        }
    }
    // The loop starts at 1, so only inner boundaries get marks and the strip's edges are left to
    // the outline.
    for (int i = 1; i < cells; ++i) {
        const int x = p.TimeToX(markTime(i));
        if (dark) {
            painter.setPen(Qt::white);
            painter.drawLine(x, 0, x, 4);
            painter.drawLine(x, p.Height - 4, x, p.Height);
        } else {
            painter.setPen(QPen(kSilver, 1, Qt::DotLine));
            painter.drawLine(x, 1, x, p.Height - 1);
        }
    }
    painter.setPen(dark ? QColor(Qt::white) : kGrey);
    for (int i = 0; i < cells; ++i) {
        const QString label = QString::number(p.HourScale ? i * 5 : i);
        const int textWidth = metrics.horizontalAdvance(label);
        // A label as wide as its cell or wider is skipped, so narrow strips drop labels instead of
        // overlapping them.
        if (textWidth >= cellWidth)
            continue;
        const int x = p.TimeToX(markTime(i));
        if (dark) {
            painter.drawText(x + 4, 1 + metrics.ascent(), label);
        } else if (p.HourScale) {
            painter.drawText(x + 2, (p.Height - metrics.height()) / 2 + metrics.ascent(), label);
        } else {
            // On the light day scale the label is centred between this mark and the next. For
            // example, with x 100, next 136 and a text width of 12, the label starts at 112.
            const int next = p.TimeToX(markTime(i + 1));
            painter.drawText(x + (next - x - textWidth) / 2,
                             (p.Height - metrics.height()) / 2 + metrics.ascent(), label);
        }
    }
}

void PaintIntervals(QPainter& painter, const TimelinePaint& p, const EVENTLIST& events) {
    const bool dark = IsDark(p.Scheme);
    // On the dark look, thin intervals run from 1 to height-1 and bands start at y 14, below the
    // top labels. On the light look they use 2 to height-2 and 5.
    const int lineTop = dark ? 1 : 2;
    const int lineBottom = dark ? p.Height - 1 : p.Height - 2;
    const int bandTop = dark ? 14 : 5;
    const int bandBottom = dark ? p.Height - 3 : p.Height - 5;
    for (const OneEvent& event : events.Items) {
        const int x1 = p.TimeToX(event.Start);
        const int x2 = p.TimeToX(event.End);
        const QColor colour = ColorValueToQColor(static_cast<std::int32_t>(event.Colour()));
        // A span no more than 3 pixels wide is drawn as a vertical line at each column from x1 to
        // x2, so short intervals stay visible. For example, x1 40 and x2 42 give three lines.
        if (x2 - x1 <= 3) {
            painter.setPen(colour);
            for (int x = x1; x <= x2; ++x)
                painter.drawLine(x, lineTop, x, lineBottom);
            continue;
        }
        const QRect band(QPoint(x1, bandTop), QPoint(x2 - 1, bandBottom - 1));
        if (p.Gradient) {
            PaintGradientBand(painter, band, colour);
            // Only the light look outlines gradient bands in black; the dark look leaves them
            // without a border.
            if (!dark) {
                painter.setPen(Qt::black);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(band.adjusted(0, 0, -1, -1));
            }
        } else {
            painter.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
            painter.setBrush(colour);
            painter.drawRect(band.adjusted(0, 0, -1, -1));
            painter.setBrush(Qt::NoBrush);
        }
    }
}

} // namespace

void PaintVerticalGradient(QPainter& painter, int width, int height, const QColor& top,
                           const QColor& bottom) {
    // The guard keeps the division by height below from seeing zero.
    if (height <= 0)
        return;
    for (int y = 1; y <= height - 2; ++y) {
        // Each channel moves from top toward bottom in proportion to y over height. For example,
        // red 255 to 192 at y 25 of 50 gives 255 + 25 × (−63) / 50, which truncates to 255 − 31 =
        // 224. Because y stops at height-2, the bottom colour is never fully reached.
        const QColor row(top.red() + y * (bottom.red() - top.red()) / height,
                         top.green() + y * (bottom.green() - top.green()) / height,
                         top.blue() + y * (bottom.blue() - top.blue()) / height);
        painter.setPen(row);
        painter.drawLine(1, y, width - 1, y);
    }
}

void PaintTimeline(QPainter& painter, const TimelinePaint& paint, const EVENTLIST& events) {
    // Every position depends on TimeToX, so nothing is drawn when it is empty or when the area has
    // no size.
    if (paint.Width <= 0 || paint.Height <= 0 || !paint.TimeToX)
        return;
    PaintBackground(painter, paint);
    PaintScale(painter, paint);
    PaintIntervals(painter, paint, events);
}
