#pragma once
// The row of page buttons along the bottom of the main window: the buttons are placed by the window, which
// lays them out again whenever the row changes size.
#include <QWidget>

#include <functional>

class TPageBar : public QWidget {
public:
    TPageBar(QWidget* parent, std::function<void()> relayout);

    static constexpr int RowHeight = 24;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> Relayout_;
};
