#pragma once
// "Подробно за 6 часов": the alarms of a register on hour strips, the newest hour on top, with each hour's
// total and the total of all hours. Opened by a click on an hour of a day strip.
#include "journal/alarms.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class TFrameHourInfo;
class TGraphPoint;
class TTimelineStrip;

class TFormHourAlarms : public QWidget {
    Q_OBJECT
public:
    // owner: the alarm window whose day strip was clicked; latestHour: start of the newest hour. The window
    // is destroyed with its owner.
    TFormHourAlarms(QWidget* owner, TDateTime latestHour);
    ~TFormHourAlarms() override;

    std::vector<TFrameHourInfo*> Strips;
    TDateTime LatestHour = 0;
    int HourCount = 6;
    // The register shown; the owner keeps it alive as long as this window.
    ALARMS* ShownRegister = nullptr;
    std::weak_ptr<TGraphPoint> ShownObject;
    QPointer<TFrameHourInfo> ClickedStrip;

    QScrollArea* ScrollBox = nullptr;
    QLabel* LabelAll = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenuHour = nullptr;
    QAction* pmClose = nullptr;
    QAction* pmShowHours = nullptr;
    QAction* pmFullHourInfo = nullptr;
    QAction* pmFullHour = nullptr;

    // The number of hours asked of the dispatcher; false when cancelled. Tests answer at once.
    std::function<bool(QWidget* owner, int current, int& hours)> AskHours;
    // Pops the strip menu up at the mouse; tests replace it.
    std::function<void(QMenu* menu)> PopupAtMouse;

    void ShowAlarms(ALARMS* alarms, const std::shared_ptr<TGraphPoint>& object);
    void LayoutHourFrames();
    QString StatusText(int panel) const;

    void StripRightClick(TTimelineStrip* strip);
    void pmShowHoursClick();
    void pmFullHourInfoClick();
    void pmFullHourClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Stacks the strips across the scroll box's width with the total below them.
    void PlaceStrips();

    QWidget* StripArea_ = nullptr;
    QLabel* Panels_[2] = {nullptr, nullptr};
};

// The one open hourly window; null when none.
extern QPointer<TFormHourAlarms> FormHourAlarms;
