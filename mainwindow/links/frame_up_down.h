#pragma once
// TFrameUpDown: the small in-place number editor shown over the map at a link's number box: an edit box
// with its up-down and a button that applies the number; Enter applies it too.
#include <QFrame>

#include <functional>

class QPushButton;
class QSpinBox;

class TFrameUpDown : public QFrame {
    Q_OBJECT

public:
    explicit TFrameUpDown(QWidget* owner = nullptr);

    void SetRange(int minimum, int maximum);

    // The edit box and its up-down.
    QSpinBox* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;
    // Enter in the editor.
    std::function<void()> OnEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
