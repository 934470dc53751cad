#pragma once
// The gradient band of list cells and header bands: line by line from the top, each line 3 darker.
#include <QColor>
#include <QRect>

class QPainter;

// Paints the rectangle (right and bottom edges excluded) one line at a time from the top, starting with
// the colour; after each line red, green and blue each fall by 3, not below 0.
void PaintGradientBand(QPainter& painter, const QRect& rect, const QColor& start);
