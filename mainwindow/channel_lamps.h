#pragma once
// The fourth panel of the main window's status bar: one lamp per polling line showing its activity.
#include <QColor>
#include <QWidget>

#include <vector>

class TChannelLampPanel : public QWidget {
    Q_OBJECT

public:
    explicit TChannelLampPanel(QWidget* parent = nullptr);

    // (lines x 16 + 24) pixels wide with every lamp grey when shown, else 24 pixels and no lamp.
    void Layout(int lines, bool showLamps);
    // Paints the lamp of the channel; nothing for a channel past the lamps or before the first paint.
    void DrawChannelLamp(int channel, const QColor& colour);
    // Left edge of the lamps (panel left + 3), known once the panel was painted; 0 until then.
    int ChannelLampLeft() const { return ChannelLampLeft_; }
    QColor LampColour(int channel) const;
    // The lamp's rectangle in the panel.
    QRect LampRect(int channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QColor> Lamps_;
    int ChannelLampLeft_ = 0;
};
