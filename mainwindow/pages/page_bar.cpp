/*
 * Keeps the page row at a fixed height and calls the window's relayout callback after each resize.
 */
#include "mainwindow/pages/page_bar.h"

TPageBar::TPageBar(QWidget* parent, std::function<void()> relayout)
    : QWidget(parent), Relayout_(std::move(relayout)) {
    setFixedHeight(RowHeight);
}

void TPageBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Relayout_)
        Relayout_();
}
