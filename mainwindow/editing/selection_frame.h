#pragma once
// The selection frame ShapeSelect (a dotted blue outline, clear inside, the size-all cursor) and its four
// 9 x 9 corner handles, as children of the map canvas. They only report their mouse events; the map
// editing decides what they do.
#include <QWidget>

#include <functional>

class QMouseEvent;

class TSelectionFrame : public QWidget {
    Q_OBJECT

public:
    explicit TSelectionFrame(QWidget* canvas);

    // Press with the button, modifiers and the point in the frame; moves and the release while a button is
    // held, with the cursor in screen coordinates.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> Pressed;
    std::function<void(QPoint)> DraggedOver;
    std::function<void()> Dropped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TSelectionHandle : public QWidget {
    Q_OBJECT

public:
    TSelectionHandle(QWidget* canvas, int tag);
    int Tag() const { return Tag_; }

    // Press; moves with the point relative to the handle; release.
    std::function<void(int)> Pressed;
    std::function<void(int, QPoint)> Moved;
    std::function<void(int)> Released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Tag_;
};
