/*
 * Keeps one colour per polling line and paints each as a filled 14-pixel-wide rectangle, 16 pixels
 * apart. The first paint sets ChannelLampLeft_, and DrawChannelLamp uses it to decide whether to
 * ask for a partial repaint.
 */
#include "mainwindow/channel_lamps.h"

#include <QPainter>

namespace {
constexpr int LampStep = 16;
const QColor LampGrey(0x80, 0x80, 0x80);
} // namespace

TChannelLampPanel::TChannelLampPanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(24, 20);
}

void TChannelLampPanel::Layout(int lines, bool showLamps) {
    // A negative count is treated as zero. Five shown lines give five grey lamps and a width of
    // 104.
    Lamps_.assign(showLamps ? static_cast<std::size_t>(std::max(0, lines)) : 0u, LampGrey);
    setFixedWidth(showLamps ? std::max(0, lines) * LampStep + 24 : 24);
    update();
}

void TChannelLampPanel::DrawChannelLamp(int channel, const QColor& colour) {
    if (channel < 0 || channel >= static_cast<int>(Lamps_.size()))
        return;
    Lamps_[static_cast<std::size_t>(channel)] = colour;
    // Before the first paint, the colour is only stored; that first paint shows it.
    if (ChannelLampLeft_ != 0)
        update(LampRect(channel));
}

QColor TChannelLampPanel::LampColour(int channel) const {
    return channel >= 0 && channel < static_cast<int>(Lamps_.size())
               ? Lamps_[static_cast<std::size_t>(channel)]
               : QColor();
}

QRect TChannelLampPanel::LampRect(int channel) const {
    // The left edge is 3 + 16 × channel + 3, so channel 2 starts at x 38. The inclusive corners
    // make the lamp span x 38 to 51 and y 6 to 13.
    const int left = (ChannelLampLeft_ != 0 ? ChannelLampLeft_ : 3) + LampStep * channel + 3;
    return QRect(QPoint(left, 6), QPoint(left + 14 - 1, 14 - 1));
}

void TChannelLampPanel::paintEvent(QPaintEvent*) {
    // The value matches the fallback used before painting, so lamp rectangles do not move once it
    // is set.
    ChannelLampLeft_ = 3;
    QPainter painter(this);
    for (int n = 0; n < static_cast<int>(Lamps_.size()); ++n)
        painter.fillRect(LampRect(n), Lamps_[static_cast<std::size_t>(n)]);
}
