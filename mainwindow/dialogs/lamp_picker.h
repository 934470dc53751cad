#pragma once
// TFormSelLed: the operator picks one of the seven lamps of a control-panel block when he links an object
// to the block; lamps already bound are shown in silver.
#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class TGraphPoint;

class TFormSelLed : public QDialog {
    Q_OBJECT

public:
    static constexpr int LampCount = 7;

    explicit TFormSelLed(QWidget* owner = nullptr);

    // A lamp is used when the block's entry for it has a mode.
    void SetUsed(const TGraphPoint& panel);
    bool Used(int lamp) const { return Used_[static_cast<std::size_t>(lamp)]; }
    QLabel* Lamp(int lamp) const { return Labels_[static_cast<std::size_t>(lamp)]; }
    // The chosen lamp 0..6, or -1.
    int Result() const { return Result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowLamp(int lamp, bool hovered);

    std::array<QLabel*, LampCount> Labels_{};
    std::array<bool, LampCount> Used_{};
    int Result_ = -1;
};
