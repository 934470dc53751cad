#pragma once
// The alarm journal window of a register: one row per alarm interval, a filter by object and by the
// shortest length, day strips of the last days, deletion into the CSV archive, printing, export and the
// days the register keeps. TFormLAlarms shows the lift alarms, TFormOhranaAlarms the security trips.
#include "core/record/graph_point.h"
#include "journal/alarms.h"
#include "journal/windows/alarm_journal_parts.h"
#include "ui/list_grid_dialogs.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QTimer;
class TFormAskNoAlarms;
class TFormLiftAlarmsReportStart;
class TFrameInfo;
class TListGrid;
class TTimelineStrip;

// What tells the lift window from the security window.
struct TAlarmJournalParams {
    ALARMS* Register = nullptr;
    const char* Section = ""; // placement, font, page, columns
    const char* Caption = "";
    const char* FilterCaption = "";
    int FilterWidth = 297;
    int DesignWidth = 786, DesignHeight = 483, MinWidth = 500;
    const char* NumberWidthText = "  0990  ";
    bool HelpContexts = true;
    std::atomic<std::int32_t>* KeptDays = nullptr;
    int KeptDaysBelowOne = 7;
    int WarnAbove = 2000;
    const char* WarnText = "";
    const char* StatusPrefix = "";
    int TimerRefillBelow = 1000; // 0: always
    bool FullNames = false;      // column 1 and the filter list: full names, objects from the list
    std::int32_t EndedColour = 0;
    bool BlackTextOnEnded = false;
    const char* AlarmFileExtension = ".alr";
    // Menu and dialog texts.
    const char* MinLenItem = "";
    const char* ShowOnMapItem = "";
    const char* DeleteOneItem = "";
    const char* DeleteEndedItem = "";
    const char* DeleteDisabledItem = "";
    const char* DaysPrefix = "";
    const char* NotEndedItem = "";
    const char* MinLenCaption = "";
    const char* MinLenLabel = "";
    const char* MinLenShownPrefix = "";
    const char* NoAlarmsLabel = "";
    const char* NoAlarmsButton = "";
    const char* DeleteOneAsk = "";
    const char* DeleteEndedAsk = "";
    const char* DeleteDisabledAsk = "";
};

const TAlarmJournalParams& LiftAlarmJournalParams();
const TAlarmJournalParams& SecurityAlarmJournalParams();

class TFormAlarmJournal : public QWidget {
    Q_OBJECT
public:
    TFormAlarmJournal(QWidget* owner, const TAlarmJournalParams& params);
    ~TFormAlarmJournal() override;

    const TAlarmJournalParams& Params;
    std::vector<TFrameInfo*> Strips;
    bool FirstFillDone = false;
    int InactiveTicks = 0;
    // The object whose alarms are listed, by Id; 0 = all.
    TPointId PointFilter = 0;
    int ListedCount = 0;
    QPointer<TFrameInfo> ClickedStrip;
    // Objects of the filter list's items, by Id (0 for "Все").
    std::vector<TPointId> ComboPoints;
    int HelpContext = 0;

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* LabelAlarmsMinLen = nullptr;
    QPushButton* BitBtnClose = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TListGrid* StringGrid1 = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* LabelAll = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction *pmAlarmsMinLen = nullptr, *pmShowJrn = nullptr, *pmFill = nullptr, *pmDelOne = nullptr,
            *pmDelEnded = nullptr, *pmDelDisabled = nullptr, *pmPrint = nullptr, *pmExText = nullptr,
            *pmExcel = nullptr, *pmDays = nullptr, *pmShowNotEndedTime = nullptr, *pmFont = nullptr;
    QAction *N8 = nullptr, *pmKind00 = nullptr, *pmKind11 = nullptr, *pmKind22 = nullptr,
            *pmGradient = nullptr;
    QAction *pmFullInfo = nullptr, *pmFull = nullptr, *pmAlrMin = nullptr, *pmKind0 = nullptr,
            *pmKind1 = nullptr, *pmKind2 = nullptr, *pmGradient3 = nullptr;

    // What the window asks the dispatcher; tests answer at once.
    std::function<bool(const QString& text)> Confirm;
    std::function<bool(int current, QString& typed)> AskDays;
    std::function<int(TFormLiftAlarmsReportStart& dialog)> RunMinLenDialog;
    std::function<int(TFormAskNoAlarms& dialog)> RunNoAlarmsDialog;
    std::function<void(QMenu* menu)> PopupAtMouse;
    TGridDialogs GridDialogs;

    void CreateDayStrips();
    void Fill();
    void WriteRow(int r, const ALARM& alarm);
    void UpdateRowHeight();
    void LoadGridColumns();
    void HideMarks();
    QString StatusText(int panel) const;
    // The grid row's copy of its alarm (row from 1); null on the empty row.
    std::shared_ptr<const ALARM> RowAlarm(int r) const;
    int SelectedRow() const;
    void SelectRow(int r);

    void Timer1Timer();
    void ShowOnMap();
    void ComboBox1Click(int index);
    void AlarmsMinLenClick();
    void DeleteSelected(bool withoutObjectToo);
    void DeleteCurrentAsked();
    void pmDelEndedClick();
    void pmDelDisabledClick();
    void pmDaysClick();
    void PopupMenu1Popup();
    void StripRightClick(TTimelineStrip* strip);
    void KindClick(int kind);
    void GradientClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceStrips();
    void SetTotal(long long seconds);
    void FillFilterList();
    void SetMinLen(int seconds);
    void ColumnWidths();

    struct RowEntry {
        const ALARM* Entry = nullptr;      // the register's entry when the row was written
        std::shared_ptr<const ALARM> Copy; // what the row shows
    };
    TAlarmJournalParts Parts_;
    std::vector<RowEntry> Rows_; // index r - 1
    int RepaintCounter_ = 10;
    bool Shown_ = false;
};

class TFormLAlarms : public TFormAlarmJournal {
    Q_OBJECT
public:
    explicit TFormLAlarms(QWidget* owner = nullptr);
};

class TFormOhranaAlarms : public TFormAlarmJournal {
    Q_OBJECT
public:
    explicit TFormOhranaAlarms(QWidget* owner = nullptr);
};

// The one open window of each kind; null when none.
extern QPointer<TFormLAlarms> FormLAlarms;
extern QPointer<TFormOhranaAlarms> FormOhranaAlarms;
