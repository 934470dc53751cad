#pragma once
// The map canvas: the current page's background and its device objects, painted from their records; map
// texts, graphs and plug-in objects are its child widgets.
#include "mainwindow/point_painter.h"

#include <QPixmap>
#include <QWidget>

class TMapCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TMapCanvas(QWidget* parent = nullptr);

    TPointPainter& Painter() { return Painter_; }
    void SetBackground(const QPixmap& background);
    const QPixmap& Background() const { return Background_; }
    // Objects painted by the last paint, for tests and the benchmark.
    int PaintedObjects() const { return PaintedObjects_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPointPainter Painter_;
    QPixmap Background_;
    int PaintedObjects_ = 0;
};
