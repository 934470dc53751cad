/*
 * A clickable framed swatch: SetColor stores a colour value and repaints, paintEvent fills the
 * inside of the frame with that value converted by ColorValueToQColor, and a mouse press lets the
 * user pick a new colour.
 */
#include "mainwindow/dialogs/color_shape.h"

#include "ui/color_value.h"

#include <QColorDialog>
#include <QPainter>

TColorShape::TColorShape(QWidget* owner) : QFrame(owner) {
    setFrameShape(QFrame::Box);
    setMinimumSize(40, 20);
    setCursor(Qt::PointingHandCursor);
}

void TColorShape::SetColor(std::uint32_t color) {
    Color_ = color;
    update();
}

void TColorShape::mousePressEvent(QMouseEvent*) {
    const QColor chosen = QColorDialog::getColor(ColorValueToQColor(static_cast<std::int32_t>(Color_)), this,
                                                 QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, so the swatch keeps its value.
    if (chosen.isValid())
        SetColor(static_cast<std::uint32_t>(QColorToColorValue(chosen)));
}

void TColorShape::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(contentsRect(), ColorValueToQColor(static_cast<std::int32_t>(Color_)));
    p.end();
    // The fill covers only the contents rectangle; the frame's box border is then drawn around it.
    QFrame::paintEvent(event);
}
