#pragma once
// A colour swatch of the map dialogs: shows a stored colour value; a mouse press opens the colour dialog
// and OK gives the swatch the chosen colour.
#include <QFrame>

#include <cstdint>

class TColorShape : public QFrame {
    Q_OBJECT

public:
    explicit TColorShape(QWidget* owner = nullptr);

    std::uint32_t Color() const { return Color_; }
    void SetColor(std::uint32_t color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t Color_ = 0;
};
