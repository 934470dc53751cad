// The main window's resize: status panels 0 and 1 share the width left beside the channel lamps and the
// fixed panel 2 half and half less a tenth, the page buttons follow the new width.
#include "mainwindow/channel_lamps.h"
#include "mainwindow/lift_main.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

void TLiftMain::FormResize() {
    if (!Panels_[0] || !Lamps_)
        return;
    const int w = std::max(0, width() - Lamps_->width() - 80);
    Panels_[0]->setFixedWidth(w * 5 / 10);
    Panels_[1]->setFixedWidth(w * 4 / 10);
    Panels_[2]->setFixedWidth(80);
    if (!MapPageList_.empty())
        LayoutPageButtons();
    BackgroundNeedsReload = true;
}

void TLiftMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}
