#pragma once
// Drawing of the day and hour strips: the background of the colour scheme, the scale and the intervals.
#include "journal/intervals/one_event.h"

#include <QColor>

#include <functional>

class QPainter;

struct TimelinePaint {
    int Width = 0;
    int Height = 0;
    bool HourScale = false; // minutes of one hour; else hours of one day
    int Scheme = 0;         // AlarmsKind
    bool Gradient = true;   // AlarmsGradient
    QColor TopColour{255, 255, 255};
    QColor BottomColour{192, 192, 192};
    std::function<int(TDateTime)> TimeToX;
};

// Rows 1 … H−2 between x = 1 and W−1, each channel top + y × (bottom − top) / H.
void PaintVerticalGradient(QPainter& painter, int width, int height, const QColor& top, const QColor& bottom);
// Paints a whole strip on a painter of the drawing area's size.
void PaintTimeline(QPainter& painter, const TimelinePaint& paint, const EVENTLIST& events);
