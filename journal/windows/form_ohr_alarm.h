#pragma once
// "Перечень сработавших охранных шлейфов": the security loops (and, when enabled, the smoke sensors) tripped
// now, with their trips since the program started. Stays on top; refills on WM_OHRANA_COUNT.
#include "core/record/graph_point.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "ui/list_grid_dialogs.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TListGrid;
class WindowHandle;

class TFOhrAlarm : public QWidget {
    Q_OBJECT
public:
    // programStartTime: when the program started, for the trip-count hint.
    explicit TFOhrAlarm(QWidget* owner = nullptr, TDateTime programStartTime = 0);
    ~TFOhrAlarm() override;

    // The hidden objects of a data row: the object and its trip count.
    struct TRowObject {
        TPointId Id = 0;
        std::weak_ptr<TGraphPoint> Point;
        int TripCount = 0;
        bool Smoke = false;
    };

    TDateTime ProgramStartTime = 0;
    // Grid column and row under the mouse; -1 when none.
    struct {
        int Column = -1;
        int Row = -1;
    } HoverCell;

    TListGrid* StringGrid1 = nullptr;
    QPushButton *BitBtnJournal = nullptr, *BitBtnPrint = nullptr, *BitBtnAlarms = nullptr,
                *BitBtnLogAlarm = nullptr, *BitBtnClose = nullptr;
    QLabel* ImageSmoke = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *pmJournal = nullptr, *pmExText = nullptr, *pmExcel = nullptr, *pmPrint = nullptr,
            *pmAutoUpdate = nullptr;

    // Posts WM_MAIN_COMMAND with the code and argument 0 to the main window.
    std::function<void(int code)> PostMain;
    TGridDialogs GridDialogs;

    HWND Handle() const;
    void FillTriggeredLoops();
    // The data row's object (row from 1); null on the empty row or when the object is gone.
    std::shared_ptr<TGraphPoint> RowObject(int r) const;
    const std::vector<TRowObject>& Rows() const { return Rows_; }
    int SelectedRow() const;
    void SelectRow(int r);
    // The grid's hint at the cell; empty outside column 3.
    QString HintAt(int column) const;

    void StringGrid1Click(int r);
    void BitBtnJournalClick();
    void BitBtnAlarmsClick();
    void BitBtnLogAlarmClick();
    void PrintClick();
    void pmAutoUpdateClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ColumnWidths();
    // Runs a dialog with the stay-on-top style dropped, so that the dialog comes above this window.
    void WithoutStayOnTop(const std::function<void()>& dialog);

    std::vector<TRowObject> Rows_; // index r - 1
    std::unique_ptr<WindowHandle> Handle_;
};

// The one open window; null when none.
extern QPointer<TFOhrAlarm> FOhrAlarm;
