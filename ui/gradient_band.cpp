#include "ui/gradient_band.h"

#include <QPainter>

#include <algorithm>

// Fills the rectangle row by row, each pixel row 3 darker than the one above. For example, a red
// of 10 goes 10, 7, 4, 1, 0, 0.
void PaintGradientBand(QPainter& painter, const QRect& rect, const QColor& start) {
    int r = start.red(), g = start.green(), b = start.blue();
    painter.save();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        painter.setPen(QColor(r, g, b));
        painter.drawLine(rect.left(), y, rect.right(), y);
        r = std::max(0, r - 3);
        g = std::max(0, g - 3);
        b = std::max(0, b - 3);
    }
    painter.restore();
}
