#include "journal/windows/form_log_ohr_alarms.h"

#include "core/settings/settings.h"
#include "journal/intervals/alarm_display.h"
#include "journal/intervals/alarm_journal_view.h"
#include "journal/intervals/duration.h"
#include "journal/intervals/one_event.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/point_access.h"
#include "journal/windows/alarm_cell.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TFormLogOhrAlarms> FormLogOhrAlarms;

namespace {

constexpr const char* Section = "FormLogOhrAlarms";
constexpr std::int32_t Red = 0x0000FF;
constexpr std::int32_t PaleRed = 0xDFDFFF;
constexpr std::int32_t White = 0xFFFFFF;
constexpr int InactiveLimit = 180;
// Journal records read between two turns of the message loop while the register is rebuilt.
constexpr int RecordsPerServe = 256;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFormLogOhrAlarms::TFormLogOhrAlarms(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(Section);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Срабатывания");
    setMinimumWidth(400);
    TripRegister.SetTitle("Срабатывания");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControl1 = new QTabWidget(this);
    StringGrid1 = new TListGrid;
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setColumnCount(6);
    StringGrid1->setHorizontalHeaderLabels(
        {"№", "Название", "Начало", "Окончание", "Описание", "Длительность"});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setStyleSheet("QTableWidget { background: rgb(128, 128, 128); }");
    StringGrid1->setItemDelegate(new TJournalCellDelegate(StringGrid1, TJournalText::Black));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->viewport()->installEventFilter(this);
    PageControl1->addTab(StringGrid1, "Журнал");
    ScrollBox = new QScrollArea;
    ScrollBox->setWidgetResizable(false);
    StripArea_ = new QWidget;
    ScrollBox->setWidget(StripArea_);
    ScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    LabelAll = new QLabel("Итого:", StripArea_);
    LabelAll->setAlignment(Qt::AlignCenter);
    LabelAll->setStyleSheet("QLabel { color: white; }");
    LabelAll->resize(200, 20);
    PageControl1->addTab(ScrollBox, "График");
    layout->addWidget(PageControl1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        Panels_[i] = new QLabel(StatusBar1);
        Panels_[i]->setMinimumWidth(i == 0 ? 300 : 50);
        StatusBar1->addWidget(Panels_[i], i == 0 ? 0 : 1);
    }
    layout->addWidget(StatusBar1);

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
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { MarkRow(row + 1); });

    PopupMenu2 = new QMenu(this);
    pmGradient = PopupMenu2->addAction("Градиентная заливка", this, &TFormLogOhrAlarms::GradientClick);
    pmGradient->setCheckable(true);
    connect(ScrollBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ScrollBox->mapToGlobal(at)); });

    PopupMenu3 = new QMenu(this);
    pmFullInfo = PopupMenu3->addAction("Подробно за сутки", this, [this] {
        if (ClickedStrip)
            ShowDayDetails(this, ClickedStrip);
        ClickedStrip = nullptr;
    });
    pmFull = PopupMenu3->addAction("Подробно", this, [this] {
        if (ClickedStrip)
            ShowDetailsAtCursor(this, ClickedStrip);
        ClickedStrip = nullptr;
    });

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
    if (MainSettingsFile) {
        LoadAlarmDisplaySettings(*MainSettingsFile);
        PageControl1->setCurrentIndex(MainSettingsFile->ReadInteger(Section, "Page", 0) == 1 ? 1 : 0);
    }
    pmGradient->setChecked(AlarmsGradient.load());
    UpdateRowHeight();
    CreateDayStrips();
    StringGrid1->setRowCount(1);
    StringGrid1->SetCell(0, 0, "1");
    StringGrid1->SetRowColor(0, White);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormLogOhrAlarms::Timer1Timer);
    Timer1->start();
}

TFormLogOhrAlarms::~TFormLogOhrAlarms() {
    // The strips and the hourly window are children; the register goes with this window.
    TripRegister.ServeMessages = nullptr;
}

void TFormLogOhrAlarms::Rebuild(const std::function<void()>& rebuild) {
    // A rebuild serves the message loop: a second request meanwhile (the same command posted again) would
    // clear the register under the running one, so it is dropped.
    if (TripRegister.ServeMessages)
        return;
    int records = 0;
    TripRegister.ServeMessages = [&records] {
        if (++records % RecordsPerServe == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rebuild();
    TripRegister.ServeMessages = nullptr;
    Fill();
    QApplication::restoreOverrideCursor();
}

void TFormLogOhrAlarms::ShowAllAlarms() {
    if (TripRegister.ServeMessages)
        return;
    ShownPoint = 0;
    const QString caption = "Срабатывания охранных и дымовых датчиков";
    setWindowTitle(caption);
    TripRegister.SetTitle(caption.toStdString());
    if (ShowWait)
        ShowWait("Ждите! Анализ журнала...");
    Rebuild([this] { TripRegister.RebuildFromJournal(); });
    if (CloseWait)
        CloseWait();
}

void TFormLogOhrAlarms::ShowPointAlarms(const std::shared_ptr<TGraphPoint>& point) {
    if (TripRegister.ServeMessages)
        return;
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
    for (TFrameInfo* strip : Strips)
        delete strip;
    Strips.clear();
    for (int i = 0; i < DayCount; ++i) {
        auto* strip = new TFrameInfo(StripArea_);
        strip->SetDay(Now() - i);
        strip->Register = &TripRegister;
        strip->OnRightClick = [this](TTimelineStrip* s) { StripRightClick(s); };
        strip->show();
        Strips.push_back(strip);
    }
    PlaceStrips();
}

void TFormLogOhrAlarms::PlaceStrips() {
    const int areaWidth = ScrollBox->isVisible() ? ScrollBox->viewport()->width()
                                                 : width() - 2 * ScrollBox->frameWidth() -
                                                       ScrollBox->verticalScrollBar()->sizeHint().width();
    for (std::size_t i = 0; i < Strips.size(); ++i)
        Strips[i]->PlaceInRow(static_cast<int>(i), areaWidth);
    const int bottom = static_cast<int>(Strips.size()) * TTimelineStrip::StripHeight + 12;
    StripArea_->resize(areaWidth, bottom + LabelAll->height() + 8);
    LabelAll->move(areaWidth - 8 - LabelAll->width(), bottom);
}

void TFormLogOhrAlarms::SetTotal(long long seconds) {
    const QString text =
        Q("Итого: " + FormatDurationText(seconds > INT32_MAX ? INT32_MAX : static_cast<int>(seconds)));
    Panels_[1]->setText(text);
    LabelAll->setText(text);
}

void TFormLogOhrAlarms::Fill() {
    const int remembered = SelectedRow();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
    StringGrid1->SetCell(0, 0, "1");
    StringGrid1->SetRowColor(0, White);
    Rows_.clear();
    for (int i = 0; i < TripRegister.Count(); ++i) {
        const ALARM& alarm = *TripRegister.Get(i);
        const int r = i + 1;
        if (StringGrid1->rowCount() < r)
            StringGrid1->setRowCount(r);
        StringGrid1->SetCell(i, 0, std::to_string(r));
        StringGrid1->SetCell(i, 1, alarm.GetName());
        StringGrid1->SetCell(i, 2, FormatAlarmTime(alarm.Start));
        StringGrid1->SetCell(i, 3, alarm.IsActive() ? std::string() : FormatAlarmTime(alarm.End));
        StringGrid1->SetCell(i, 4, alarm.Text);
        StringGrid1->SetCell(i, 5,
                             alarm.IsActive() ? std::string() : FormatDurationText(alarm.DurationSeconds()));
        StringGrid1->SetRowColor(i, alarm.IsActive() ? Red : PaleRed);
        Rows_.push_back(std::make_shared<const ALARM>(alarm));
    }
    const int count = static_cast<int>(Rows_.size());
    Panels_[0]->setText(Q("Срабатываний: " + std::to_string(count)));
    if (count == 0) {
        // Nothing found: empty strips and a zero total.
        for (TFrameInfo* strip : Strips) {
            strip->Events.Clear();
            strip->update();
        }
        SetTotal(0);
        return;
    }
    if (FirstFillDone && remembered >= 1 && remembered <= StringGrid1->rowCount())
        SelectRow(remembered);
    else if (!FirstFillDone) {
        SelectRow(StringGrid1->rowCount());
        FirstFillDone = true;
    }
    DayCount = TripDayCount(Now(), Rows_.front()->Start);
    if (static_cast<int>(Strips.size()) != DayCount)
        CreateDayStrips();
    long long total = 0;
    for (TFrameInfo* strip : Strips) {
        strip->Events.Clear();
        strip->Register = &TripRegister;
        strip->PointFilter.reset();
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
    return StringGrid1->currentRow() + 1;
}

void TFormLogOhrAlarms::SelectRow(int r) {
    StringGrid1->setCurrentCell(r - 1, 0);
    StringGrid1->selectRow(r - 1);
}

QString TFormLogOhrAlarms::StatusText(int panel) const {
    return panel >= 0 && panel < 2 ? Panels_[panel]->text() : QString();
}

void TFormLogOhrAlarms::UpdateRowHeight() {
    const QFontMetrics metrics(StringGrid1->font());
    const int height = std::max(metrics.height() + 8, metrics.boundingRect("Начало").height());
    StringGrid1->verticalHeader()->setDefaultSectionSize(height);
}

void TFormLogOhrAlarms::HideMarks() {
    for (TFrameInfo* strip : Strips)
        strip->HideMark();
}

void TFormLogOhrAlarms::MarkRow(int r) {
    const auto alarm = RowAlarm(r);
    if (!alarm)
        return;
    HideMarks();
    for (TFrameInfo* strip : Strips)
        if (const OneEvent* interval = strip->Events.FindEventOfAlarm(*alarm)) {
            PageControl1->setCurrentIndex(1);
            strip->ShowMark(*interval);
        }
}

void TFormLogOhrAlarms::Timer1Timer() {
    if (isActiveWindow() || TripRegister.ServeMessages) {
        InactiveTicks = 0;
    } else if (InactiveTicks++ > InactiveLimit) {
        close();
    }
}

void TFormLogOhrAlarms::StripRightClick(TTimelineStrip* strip) {
    ClickedStrip = qobject_cast<TFrameInfo*>(strip);
    if (!ClickedStrip)
        return;
    pmFull->setText(Q("Подробно в " + FormatDateTime("hh:nn", ClickedStrip->CursorTime)));
    if (PopupAtMouse)
        PopupAtMouse(PopupMenu3);
}

void TFormLogOhrAlarms::GradientClick() {
    AlarmsGradient = !AlarmsGradient.load();
    pmGradient->setChecked(AlarmsGradient.load());
    for (TFrameInfo* strip : Strips)
        strip->update();
}

void TFormLogOhrAlarms::ColumnWidths() {
    const QFontMetrics metrics(StringGrid1->font());
    const int number = metrics.horizontalAdvance("0990");
    const int time = metrics.horizontalAdvance(Q("    " + FormatDateTime("dd.mm.yyyy hh:nn:ss", Now())));
    StringGrid1->setColumnWidth(0, number);
    StringGrid1->setColumnWidth(2, time);
    StringGrid1->setColumnWidth(3, time);
    const int rest = std::max(0, StringGrid1->viewport()->width() - number - 2 * time - 16);
    StringGrid1->setColumnWidth(1, rest * 30 / 100);
    StringGrid1->setColumnWidth(4, rest * 40 / 100);
    StringGrid1->setColumnWidth(5, rest * 30 / 100);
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
    delete FormHourAlarms.data();
    SaveFormPosition(this);
    SaveFont(Section, StringGrid1);
    if (MainSettingsFile) {
        SaveAlarmDisplaySettings(*MainSettingsFile);
        MainSettingsFile->WriteInteger(Section, "Page", PageControl1->currentIndex());
        SaveGridColumns(*MainSettingsFile, Section, StringGrid1);
    }
    event->accept();
}

void TFormLogOhrAlarms::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
