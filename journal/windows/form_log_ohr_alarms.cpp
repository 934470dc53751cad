/*
 * Rebuilds the security trips of the main journal into a register owned by this window, and shows
 * them as a grid and as day strips. ShowAllAlarms and ShowPointAlarms set the caption and hand a
 * rebuild to Rebuild. Rebuild installs ServeMessages on the register so the long journal read
 * keeps the message loop turning, then calls Fill. Fill copies every trip into the grid and into
 * Rows_, sizes the day strips to the span of the trips and loads every trip into each strip. A
 * non-null ServeMessages marks a running rebuild: the show methods, Rebuild, the timer and
 * closeEvent all test it. A one-second timer closes the window after it has stayed inactive long
 * enough.
 */
#include "journal/windows/form_log_ohr_alarms.h"

#include "core/settings/settings.h"
#include "journal/intervals/alarm_display.h"
#include "journal/intervals/alarm_journal_view.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/form_hour_alarms.h"
#include "journal/windows/frame_info.h"
#include "ui/dialogs/form_mess.h"
#include "ui/font_settings.h"
#include "ui/form_placement.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// A QPointer, so it turns null when the window is freed. closeEvent also clears it early.
QPointer<TFormLogOhrAlarms> FormLogOhrAlarms;

namespace {

constexpr const char* Section = "FormLogOhrAlarms";
constexpr std::int32_t PaleRed = 0xDFDFFF;
// Counted in Timer1 ticks, one per second; see Timer1Timer.
constexpr int InactiveLimit = 180;
// Journal records read between two turns of the message loop while the register is rebuilt.
constexpr int RecordsPerServe = 256;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Unlike the details window, this one is a Qt child of its owner.
TFormLogOhrAlarms::TFormLogOhrAlarms(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(Section);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Срабатывания");
    setMinimumWidth(400);
    TripRegister.SetTitle("Срабатывания");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Parts_ builds the tabs, grid, scroll box, label and status bar, and the members below alias
    // them.
    Parts_.Make(this, layout, TJournalText::Black);
    PageControl1 = Parts_.PageControl1;
    StringGrid1 = Parts_.StringGrid1;
    ScrollBox = Parts_.ScrollBox;
    LabelAll = Parts_.LabelAll;
    StatusBar1 = Parts_.StatusBar1;
    // The viewport can change size separately from the window, so its resizes also recompute the
    // column widths.
    StringGrid1->viewport()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    pmPrint = PopupMenu1->addAction("Печать", this, [this] {
        PrintGrid(this, windowTitle().toStdString(), StringGrid1, width(), nullptr, GridDialogs);
    });
    pmExText = PopupMenu1->addAction("&Экспорт в текстовый файл", this,
                                     [this] { ExportGridToFile(this, StringGrid1, false, GridDialogs); });
    pmExcel = PopupMenu1->addAction("Экспорт в CSV файл", this,
                                    [this] { ExportGridToFile(this, StringGrid1, true, GridDialogs); });
    PopupMenu1->addSeparator();
    pmFont = PopupMenu1->addAction("Шрифт", this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, StringGrid1->font(), this);
        if (ok)
            StringGrid1->setFont(font);
        UpdateRowHeight();
    });
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    // The signal gives a 0-based row, while MarkRow and RowAlarm count from 1.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { MarkRow(row + 1); });

    PopupMenu2 = new QMenu(this);
    pmGradient = PopupMenu2->addAction("Градиентная заливка", this, &TFormLogOhrAlarms::GradientClick);
    pmGradient->setCheckable(true);
    connect(ScrollBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ScrollBox->mapToGlobal(at)); });

    PopupMenu3 = new QMenu(this);
    pmFullInfo = PopupMenu3->addAction("Подробно за сутки", this, [this] {
        // ClickedStrip is a QPointer, so a strip deleted since the right click reads as null. It
        // is cleared after use.
        if (ClickedStrip)
            ShowDayDetails(this, ClickedStrip);
        ClickedStrip = nullptr;
    });
    pmFull = PopupMenu3->addAction("Подробно", this, [this] {
        if (ClickedStrip)
            ShowDetailsAtCursor(this, ClickedStrip);
        ClickedStrip = nullptr;
    });

    // The wait message is a TFormMess child, and CloseWait deletes every direct TFormMess child.
    // Tests replace both.
    ShowWait = [this](const QString& text) {
        auto* notice = new TFormMess(this, text);
        notice->setObjectName("FormMess");
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->ShowNow();
    };
    CloseWait = [this] {
        for (auto* notice : findChildren<TFormMess*>(Qt::FindDirectChildrenOnly))
            delete notice;
    };
    PopupAtMouse = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    GridDialogs = StandardGridDialogs();

    resize(784, 402);
    LoadFormPosition(this);
    LoadFont(StringGrid1, Section, 9);
    // Without a settings file, the display settings and the page stay at their defaults.
    if (MainSettingsFile) {
        LoadAlarmDisplaySettings(*MainSettingsFile);
        PageControl1->setCurrentIndex(MainSettingsFile->ReadInteger(Section, "Page", 0) == 1 ? 1 : 0);
    }
    pmGradient->setChecked(AlarmsGradient.load());
    UpdateRowHeight();
    CreateDayStrips();
    // Starts with an empty grid. Nothing is read from the journal until an opener calls a show
    // method.
    Parts_.ClearRows();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormLogOhrAlarms::Timer1Timer);
    Timer1->start();
}

TFormLogOhrAlarms::~TFormLogOhrAlarms() {
    // The strips and the hourly window are children; the register goes with this window.
    TripRegister.ServeMessages = nullptr;
}

void TFormLogOhrAlarms::Rebuild(const std::function<void()>& rebuild, const QString& waitText) {
    // A rebuild serves the message loop, the wait message too while it is painted: a second request
    // meanwhile (the same command posted again) would clear the register under the running one, and a close
    // would free the window under it, so both wait for the rebuild to end.
    if (TripRegister.ServeMessages)
        return;
    int records = 0;
    // The counter lives on this stack frame, and the hook is reset before Rebuild returns. The
    // loop turns on every 256th record (the 256th, the 512th and so on), and user input is
    // excluded.
    TripRegister.ServeMessages = [&records] {
        if (++records % RecordsPerServe == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait message appears only when a text is given and ShowWait is set. ShowPointAlarms
    // passes no text, so it shows none.
    const bool wait = !waitText.isEmpty() && ShowWait;
    if (wait)
        ShowWait(waitText);
    rebuild();
    TripRegister.ServeMessages = nullptr;
    Fill();
    QApplication::restoreOverrideCursor();
    if (wait && CloseWait)
        CloseWait();
}

void TFormLogOhrAlarms::ShowAllAlarms() {
    if (TripRegister.ServeMessages)
        return;
    // 0 means all objects.
    ShownPoint = 0;
    const QString caption = "Срабатывания охранных и дымовых датчиков";
    setWindowTitle(caption);
    TripRegister.SetTitle(caption.toStdString());
    Rebuild([this] { TripRegister.RebuildFromJournal(); }, "Ждите! Анализ журнала...");
}

void TFormLogOhrAlarms::ShowPointAlarms(const std::shared_ptr<TGraphPoint>& point) {
    if (TripRegister.ServeMessages)
        return;
    // A null point, or an empty caption, keeps the previous title.
    ShownPoint = point ? point->Id : 0;
    const std::string caption = point ? TripsCaption(*point) : std::string();
    if (!caption.empty()) {
        setWindowTitle(Q(caption));
        TripRegister.SetTitle(caption);
    }
    Rebuild([this, point] { TripRegister.RebuildForPoint(point); });
}

void TFormLogOhrAlarms::LoadGridColumns() {
    if (MainSettingsFile)
        ::LoadGridColumns(*MainSettingsFile, Section, StringGrid1);
}

void TFormLogOhrAlarms::CreateDayStrips() {
    Parts_.MakeDayStrips(Strips, DayCount, [this](TTimelineStrip* s) { StripRightClick(s); });
    for (TFrameInfo* strip : Strips)
        strip->Register = &TripRegister;
}

void TFormLogOhrAlarms::PlaceStrips() {
    Parts_.PlaceStrips(Strips);
}

void TFormLogOhrAlarms::SetTotal(long long seconds) {
    Parts_.SetTotal(seconds);
}

void TFormLogOhrAlarms::Fill() {
    // The selection is read before the rows are cleared so it can be restored below.
    const int remembered = SelectedRow();
    Parts_.ClearRows();
    Rows_.clear();
    for (int i = 0; i < TripRegister.Count(); ++i) {
        const ALARM& alarm = *TripRegister.Get(i);
        Parts_.WriteRow(i + 1, alarm, alarm.GetName(), PaleRed);
        // Rows hold their own copies, so RowAlarm stays valid whatever later happens to the
        // register.
        Rows_.push_back(std::make_shared<const ALARM>(alarm));
    }
    const int count = static_cast<int>(Rows_.size());
    Parts_.Panels[0]->setText(Q("Срабатываний: " + std::to_string(count)));
    // This returns before FirstFillDone is set, so the first fill that finds trips still selects
    // the last row.
    if (count == 0) {
        // Nothing found: empty strips and a zero total.
        for (TFrameInfo* strip : Strips) {
            strip->Events.Clear();
            strip->update();
        }
        SetTotal(0);
        return;
    }
    // After the first fill, the previous row is kept while it still exists. The very first fill
    // selects the last row.
    if (FirstFillDone && remembered >= 1 && remembered <= StringGrid1->rowCount())
        SelectRow(remembered);
    else if (!FirstFillDone) {
        SelectRow(StringGrid1->rowCount());
        FirstFillDone = true;
    }
    // The number of days comes from now and the Start of the first row. The strips are remade only
    // when that number changes.
    DayCount = TripDayCount(Now(), Rows_.front()->Start);
    if (static_cast<int>(Strips.size()) != DayCount)
        CreateDayStrips();
    long long total = 0;
    for (TFrameInfo* strip : Strips) {
        strip->Events.Clear();
        strip->Register = &TripRegister;
        strip->PointFilter.reset();
        // Each strip is given every trip, and the total is the sum of the strips' TotalSeconds.
        for (const auto& row : Rows_)
            strip->AddAlarm(*row);
        strip->update();
        total += strip->TotalSeconds();
    }
    SetTotal(total);
}

std::shared_ptr<const ALARM> TFormLogOhrAlarms::RowAlarm(int r) const {
    if (r < 1 || r > static_cast<int>(Rows_.size()))
        return nullptr;
    return Rows_[static_cast<std::size_t>(r - 1)];
}

int TFormLogOhrAlarms::SelectedRow() const {
    return Parts_.SelectedRow();
}

void TFormLogOhrAlarms::SelectRow(int r) {
    Parts_.SelectRow(r);
}

QString TFormLogOhrAlarms::StatusText(int panel) const {
    return panel >= 0 && panel < 2 ? Parts_.Panels[panel]->text() : QString();
}

void TFormLogOhrAlarms::UpdateRowHeight() {
    Parts_.UpdateRowHeight();
}

void TFormLogOhrAlarms::HideMarks() {
    for (TFrameInfo* strip : Strips)
        strip->HideMark();
}

void TFormLogOhrAlarms::MarkRow(int r) {
    const auto alarm = RowAlarm(r);
    if (alarm)
        Parts_.MarkAlarm(Strips, *alarm);
}

void TFormLogOhrAlarms::Timer1Timer() {
    // Example: the counter is compared before it is incremented, so the close comes on the 182nd
    // inactive tick in a row, about three minutes. Activity or a running rebuild resets it.
    if (isActiveWindow() || TripRegister.ServeMessages) {
        InactiveTicks = 0;
    } else if (InactiveTicks++ > InactiveLimit) {
        close();
    }
}

void TFormLogOhrAlarms::StripRightClick(TTimelineStrip* strip) {
    // Right clicks on strips that are not TFrameInfo are ignored.
    ClickedStrip = qobject_cast<TFrameInfo*>(strip);
    if (!ClickedStrip)
        return;
    pmFull->setText(Q("Подробно в " + FormatDateTime("hh:nn", ClickedStrip->CursorTime)));
    if (PopupAtMouse)
        PopupAtMouse(PopupMenu3);
}

void TFormLogOhrAlarms::GradientClick() {
    // Toggles the shared AlarmsGradient flag and repaints each strip so the new fill shows at
    // once.
    AlarmsGradient = !AlarmsGradient.load();
    pmGradient->setChecked(AlarmsGradient.load());
    for (TFrameInfo* strip : Strips)
        strip->update();
}

void TFormLogOhrAlarms::ColumnWidths() {
    Parts_.ColumnWidths("0990");
}

void TFormLogOhrAlarms::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ColumnWidths();
    PlaceStrips();
}

bool TFormLogOhrAlarms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize)
        ColumnWidths();
    return QWidget::eventFilter(watched, event);
}

void TFormLogOhrAlarms::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceStrips();
}

void TFormLogOhrAlarms::closeEvent(QCloseEvent* event) {
    // A rebuild in progress finishes first; the window closes with the next request.
    if (TripRegister.ServeMessages) {
        event->ignore();
        return;
    }
    // The hourly window is freed directly, not closed.
    delete FormHourAlarms.data();
    SaveFormPosition(this);
    SaveFont(Section, StringGrid1);
    if (MainSettingsFile) {
        SaveAlarmDisplaySettings(*MainSettingsFile);
        MainSettingsFile->WriteInteger(Section, "Page", PageControl1->currentIndex());
        SaveGridColumns(*MainSettingsFile, Section, StringGrid1);
    }
    // The window frees itself with the next turn of the loop: a request meanwhile makes a new one.
    if (FormLogOhrAlarms == this)
        FormLogOhrAlarms = nullptr;
    event->accept();
}

void TFormLogOhrAlarms::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
