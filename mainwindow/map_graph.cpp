#include "mainwindow/map_graph.h"

#include "ui/color_value.h"

#include <QPainter>

TGraph::TGraph(QWidget* owner) : QWidget(owner) {
    setGeometry(10, 10, 150, 100);
    hide();
}

TGraphFields TGraph::Fields() const {
    TGraphFields fields = Fields_;
    fields.Left = x();
    fields.Top = y();
    fields.Width = width();
    fields.Height = height();
    fields.Shown = isVisible();
    return fields;
}

void TGraph::SetFields(const TGraphFields& fields) {
    Fields_ = fields;
    setGeometry(fields.Left, fields.Top, fields.Width, fields.Height);
    SetPeriod(fields.Period);
    update();
}

void TGraph::SetPeriod(std::int32_t seconds) {
    Fields_.Period = seconds;
}

void TGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorValueToQColor(static_cast<std::int32_t>(Fields_.BColor)));
    painter.setPen(ColorValueToQColor(static_cast<std::int32_t>(Fields_.AColor)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int lines = std::max(0, Fields_.QHL);
    for (int n = 1; n <= lines; ++n) {
        const int y = height() * n / (lines + 1);
        painter.drawLine(0, y, width(), y);
    }
    painter.setPen(ColorValueToQColor(static_cast<std::int32_t>(Fields_.TColor)));
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(Fields_.ParName));
}
