#pragma once
// The loop-number picker: the group "Шлейф" with a digits-only edit box and an up-down, and "OK".
#include <QDialog>

class QGroupBox;
class QSpinBox;

class TFormShNum : public QDialog {
    Q_OBJECT
public:
    explicit TFormShNum(QWidget* owner);

    // Caption "Шлейф (1..count)", range 1..count, position.
    void SetLoops(int count, int position);

    QGroupBox* Group = nullptr;
    // The edit box and its up-down.
    QSpinBox* UpDown = nullptr;
};
