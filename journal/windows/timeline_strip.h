#pragma once
// What the day strip and the hour strip share: the frame with its caption, drawing area, total label and
// red interval mark, the intervals and the cursor time.
#include "journal/intervals/one_event.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QLabel;
class QMouseEvent;

// The drawing area of a strip; the strip draws and handles the mouse through the callbacks.
class TStripPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TStripPaintBox(QWidget* parent);

    std::function<void(QPainter&)> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TTimelineStrip : public QFrame {
    Q_OBJECT
public:
    // Strip height; owners stack strip i at y = i × StripHeight.
    static constexpr int StripHeight = 55;

    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    TStripPaintBox* PaintBox1 = nullptr;
    QLabel* LabelTime = nullptr;
    QWidget* ShapeMark = nullptr;

    EVENTLIST Events;
    TDateTime CursorTime = 0;
    QColor TopColour{255, 255, 255};
    QColor BottomColour{192, 192, 192};
    // Right press on the drawing area; the argument is the strip.
    std::function<void(TTimelineStrip*)> OnRightClick;

    virtual int TimeToX(TDateTime t) const = 0;
    virtual TDateTime XToTime(int x) const = 0;
    int TotalSeconds() const { return Events.TotalSeconds(); }
    // Puts the strip at row i of an owner's scroll area of the given width.
    void PlaceInRow(int row, int areaWidth);
    void HideMark();
    // The text of the drawing area's tooltip.
    QString HintText() const;
    // The strip as the dispatcher sees it, for tests and screenshots.
    void PaintTo(QPainter& painter);

protected:
    // rightMargin: from the drawing area's right edge to the strip's.
    TTimelineStrip(QWidget* owner, const char* namePrefix, int defaultWidth, int rightMargin);
    void resizeEvent(QResizeEvent* event) override;
    void LayoutChildren();
    void PaintBox1Paint(QPainter& painter);
    void SetMark(int x1, int x2);
    virtual bool HourScale() const = 0;
    virtual std::string HintAt(TDateTime t) const = 0;
    void UpdateHint();

private:
    int RightMargin_;
};

// Number of strips made so far; each strip's name ends with its number, so names never repeat.
extern int TimelineFrameCounter;
