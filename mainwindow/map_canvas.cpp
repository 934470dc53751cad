/*
 * Paints a map page: the stored background pixmap at the top-left corner, then each record in the
 * shared point list that is on the painter's current page and near the area being repainted,
 * counting how many were drawn.
 */
#include "mainwindow/map_canvas.h"

#include "core/record/image_list.h"
#include "core/record/point_list.h"

#include <QPaintEvent>
#include <QPainter>

TMapCanvas::TMapCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TMapCanvas::SetBackground(const QPixmap& background) {
    Background_ = background;
    update();
}

void TMapCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!Background_.isNull())
        painter.drawPixmap(0, 0, Background_);
    int painted = 0;
    const QRect area = event->rect();
    for (const auto& p : PointList.Snapshot()) {
        if (!p || p->MapIndex != Painter_.CurrentPage())
            continue;
        // An object without an image list counts as a 1 x 1 box at its corner.
        const QRect where(p->Left, p->Top, p->Images ? p->Images.load()->Width() : 1,
                          p->Images ? p->Images.load()->Height() : 1);
        // The box is widened by 200 pixels left and right, 4 above and 40 below. An object at
        // (100, 50) with 32 x 32 images is tested as x -100..331, y 46..121, so a repaint just
        // outside its images still draws it.
        if (!area.intersects(where.adjusted(-200, -4, 200, 40)))
            continue;
        Painter_.Draw(painter, *p);
        ++painted;
    }
    // Only the last paint's count is kept; each paint overwrites it.
    PaintedObjects_ = painted;
}
