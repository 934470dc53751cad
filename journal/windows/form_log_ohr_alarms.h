#pragma once
// "Срабатывания": the security trips rebuilt from the main journal, of every security loop and smoke sensor
// of the map or of one object, as a grid and as day strips, with printing and export. No filters and no
// deletion: the window keeps its own register, refilled only by its openers.
#include "core/record/graph_point.h"
#include "journal/alarms.h"
#include "journal/windows/alarm_journal_parts.h"
#include "ui/list_grid_dialogs.h"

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
class QTabWidget;
class QTimer;
class TFrameInfo;
class TListGrid;
class TTimelineStrip;

class TFormLogOhrAlarms : public QWidget {
    Q_OBJECT
public:
    explicit TFormLogOhrAlarms(QWidget* owner = nullptr);
    ~TFormLogOhrAlarms() override;

    std::vector<TFrameInfo*> Strips;
    bool FirstFillDone = false;
    int InactiveTicks = 0;
    // The object shown, by Id; 0 for all objects.
    TPointId ShownPoint = 0;
    ALARMS TripRegister;
    int DayCount = 1;
    QPointer<TFrameInfo> ClickedStrip;

    TListGrid* StringGrid1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* LabelAll = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr; // grid
    QMenu* PopupMenu2 = nullptr; // page "График"
    QMenu* PopupMenu3 = nullptr; // strip
    QAction *pmPrint = nullptr, *pmExText = nullptr, *pmExcel = nullptr, *pmFont = nullptr;
    QAction* pmGradient = nullptr;
    QAction *pmFullInfo = nullptr, *pmFull = nullptr;

    // The wait message around the journal analysis; tests look at the text.
    std::function<void(const QString& text)> ShowWait;
    std::function<void()> CloseWait;
    std::function<void(QMenu* menu)> PopupAtMouse;
    TGridDialogs GridDialogs;

    // Rebuild from every security record of the main journal, or for one security loop or smoke sensor;
    // then fill.
    void ShowAllAlarms();
    void ShowPointAlarms(const std::shared_ptr<TGraphPoint>& point);
    void LoadGridColumns();

    void Fill();
    void CreateDayStrips();
    void HideMarks();
    void UpdateRowHeight();
    // The grid row's copy of its trip (row from 1); null on the empty row.
    std::shared_ptr<const ALARM> RowAlarm(int r) const;
    int SelectedRow() const;
    void SelectRow(int r);
    QString StatusText(int panel) const;

    // Double click on a row: the row's trip marked on the strips.
    void MarkRow(int r);
    void Timer1Timer();
    void StripRightClick(TTimelineStrip* strip);
    void GradientClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The register rebuilt and the window filled, with the wait message when a text is given.
    void Rebuild(const std::function<void()>& rebuild, const QString& waitText = {});
    void PlaceStrips();
    void ColumnWidths();
    void SetTotal(long long seconds);

    TAlarmJournalParts Parts_;
    std::vector<std::shared_ptr<const ALARM>> Rows_; // index r - 1
};

// The one open window; null when none.
extern QPointer<TFormLogOhrAlarms> FormLogOhrAlarms;
