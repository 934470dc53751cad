/*
 * Shows the alarm intervals of one day or hour strip in a window with two tabs: a grid with one
 * row per interval, and the same list as text lines. The constructor builds the widgets, the menus
 * and the status panels, then restores the saved placement and grid font. Fill loads the rows, the
 * lines and a copy of the intervals, and remembers the strip they came from. A row click maps the
 * current row to the same index in that copy and asks the source strip to mark it. Closing the
 * window hides the mark and saves the placement and font. NewFormInfo keeps at most one window in
 * FormInfo, and the Fill and Show helpers build the details from a strip.
 */
#include "journal/windows/form_info.h"

#include "journal/intervals/alarm_display.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/alarm_cell.h"
#include "journal/windows/frame_hour_info.h"
#include "journal/windows/frame_info.h"
#include "journal/windows/map_object_service.h"
#include "ui/font_settings.h"
#include "ui/form_placement.h"
#include "ui/list_grid_print.h"
#include "ui/window_services.h"

#include <QCloseEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

// A QPointer, so it turns null once the window is deleted, whether by WA_DeleteOnClose, by
// NewFormInfo or with its owner.
QPointer<TFormInfo> FormInfo;

namespace {

constexpr const char* kSection = "FormInfo";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// There is no Qt parent, so the window is top level. Its lifetime is tied to the owner through the
// destroyed signal instead.
TFormInfo::TFormInfo(QWidget* owner) : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(kSection);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont tahoma("Tahoma");
    setFont(tahoma);
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, "Журнал");
    PageControl1->addTab(TabSheet2, "Текст");
    layout->addWidget(PageControl1);

    auto* gridLayout = new QVBoxLayout(TabSheet1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new TListGrid(TabSheet1);
    StringGrid1->setObjectName("StringGrid1");
    // Fill writes exactly EventDetailsColumns cells per row, and FormResize sizes six columns by
    // index.
    StringGrid1->setColumnCount(EventDetailsColumns);
    StringGrid1->setRowCount(1);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background: white; color: black; }");
    StringGrid1->setStyleSheet("QTableWidget { background: rgb(128, 128, 128); }");
    QFont arial("Arial");
    arial.setPixelSize(12);
    StringGrid1->setFont(arial);
    StringGrid1->setItemDelegate(new TAlarmCellDelegate(StringGrid1));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(StringGrid1);

    auto* textLayout = new QVBoxLayout(TabSheet2);
    textLayout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(TabSheet2);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    textLayout->addWidget(ListBox1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 holds the count, with a 200 px minimum and no stretch. Panel 1 holds the total and
    // takes the rest of the bar. StatusText reads them by this index.
    for (int i = 0; i < 2; ++i) {
        Panels_[i] = new QLabel(StatusBar1);
        Panels_[i]->setMinimumWidth(i == 0 ? 200 : 50);
        StatusBar1->addWidget(Panels_[i], i == 0 ? 0 : 1);
    }
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    pmShowPoint = PopupMenu1->addAction("Показать на карте", this, &TFormInfo::pmShowPointClick);
    PopupMenu1->addSeparator();
    pmPrint = PopupMenu1->addAction("Печать", this, [this] { pmPrintClick(); });
    pmExText = PopupMenu1->addAction("&Экспорт в текстовый файл", this, [this] { pmExTextClick(); });
    pmExcel = PopupMenu1->addAction("Экспорт в \"Open Office\" и \"Microsoft &Excel\"", this,
                                    [this] { pmExcelClick(); });
    PopupMenu1->addSeparator();
    pmFont = PopupMenu1->addAction("Шрифт", this, &TFormInfo::pmFontClick);
    PopupMenuText = new QMenu(this);
    pmCopy = PopupMenuText->addAction("Копировать", this, &TFormInfo::pmCopyClick);
    pmClose = PopupMenuText->addAction("Закрыть", this, &TFormInfo::pmCloseClick);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuText->popup(ListBox1->viewport()->mapToGlobal(at)); });
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this] { StringGrid1Click(); });

    // This is the default font dialog, and tests may replace it. It returns false on cancel and
    // leaves the font as it was, so pmFontClick changes nothing.
    FontDialog = [](QWidget* parent, QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    };

    // The saved placement overrides the default size. The font is loaded before FormResize because
    // the column widths are measured with the grid font.
    resize(600, 300);
    LoadFormPosition(this);
    LoadFont(StringGrid1, kSection, 9);
    FormResize();
}

TFormInfo::~TFormInfo() = default;

void TFormInfo::Fill(const EventDetails& details, TFrameInfo* dayStrip, TFrameHourInfo* hourStrip) {
    // The grid rows and Events_.Items share indexes (row r holds item r), and CurrentInterval
    // relies on this. An empty list leaves no rows at all.
    StringGrid1->clearContents();
    StringGrid1->setRowCount(static_cast<int>(details.Rows.size()));
    for (int r = 0; r < static_cast<int>(details.Rows.size()); ++r) {
        const EventDetailsRow& row = details.Rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < EventDetailsColumns; ++c)
            StringGrid1->SetCell(r, c, row.Cells[static_cast<std::size_t>(c)]);
        StringGrid1->SetRowColor(r, static_cast<std::int32_t>(row.Colour));
    }
    ListBox1->clear();
    for (const std::string& line : details.Lines)
        ListBox1->addItem(Q(line));
    // The Fill helpers set exactly one of these. Being QPointers, they turn null if the strip is
    // deleted, so a click or a close then skips it.
    SourceDayStrip_ = dayStrip;
    SourceHourStrip_ = hourStrip;
    Events_ = details.Events;
    Panels_[0]->setText(Q(details.CountText()));
    Panels_[1]->setText(Q(details.TotalText()));
}

QString TFormInfo::StatusText(int panel) const {
    return panel >= 0 && panel < 2 ? Panels_[panel]->text() : QString();
}

// There is no separator after the last line, and an empty list gives an empty string.
std::string TFormInfo::TextLines() const {
    std::string text;
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += ListBox1->item(i)->text().toStdString();
    }
    return text;
}

// Narrower than 400 px, the window is widened, and the resulting resizeEvent calls this again.
// Otherwise the number column and both time columns get fixed widths, and columns 1, 4 and 5 split
// the rest 30/40/30. Example: width 600, number 30 and time 130 give rest 600 − 16 − 30 − 260 =
// 294, so the columns get 88, 117 and 88.
void TFormInfo::FormResize() {
    if (width() < 400) {
        resize(400, height());
        return; // the resize comes back here
    }
    const auto& headers = EventDetailsHeaders();
    QStringList labels;
    for (const std::string& header : headers)
        labels << Q(header);
    StringGrid1->setHorizontalHeaderLabels(labels);
    const QFontMetrics metrics(StringGrid1->font());
    const int numberWidth = metrics.horizontalAdvance("0990");
    // The time width is measured on the current date and time in the grid's format, padded with
    // four spaces.
    const int timeWidth = metrics.horizontalAdvance(Q("    " + FormatDateTime("dd.mm.yyyy hh:nn:ss", Now())));
    const int rest = std::max(0, width() - 16 - numberWidth - 2 * timeWidth);
    StringGrid1->setColumnWidth(0, numberWidth);
    StringGrid1->setColumnWidth(1, rest * 30 / 100);
    StringGrid1->setColumnWidth(2, timeWidth);
    StringGrid1->setColumnWidth(3, timeWidth);
    StringGrid1->setColumnWidth(4, rest * 40 / 100);
    StringGrid1->setColumnWidth(5, rest * 30 / 100);
}

// Returns null when no row is current or the row lies past the copied intervals.
const OneEvent* TFormInfo::CurrentInterval() const {
    const int row = StringGrid1->currentRow();
    if (row < 0 || row >= static_cast<int>(Events_.Items.size()))
        return nullptr;
    return &Events_.Items[static_cast<std::size_t>(row)];
}

void TFormInfo::StringGrid1Click() {
    const OneEvent* interval = CurrentInterval();
    if (!interval)
        return;
    // The day strip takes precedence. Only one is ever set by the Fill helpers.
    if (SourceDayStrip_)
        SourceDayStrip_->ShowMark(*interval);
    else if (SourceHourStrip_)
        SourceHourStrip_->ShowMark(*interval);
}

void TFormInfo::pmShowPointClick() {
    const OneEvent* interval = CurrentInterval();
    // Only an interval with an alarm whose point is set can be shown on the map.
    if (!interval || !interval->Alarm)
        return;
    if (const auto point = interval->Alarm->GetPoint())
        MapObjectService().ShowPointOnMap(point);
}

bool TFormInfo::pmPrintClick() {
    // A null Printer means the system printer. The result is whatever PrintGrid returns.
    return PrintGrid(this, windowTitle().toStdString(), StringGrid1, width(), Printer, Dialogs);
}

bool TFormInfo::pmExTextClick() {
    return StringGrid1->ExportToFile(false, Dialogs);
}

bool TFormInfo::pmExcelClick() {
    return StringGrid1->ExportToFile(true, Dialogs);
}

void TFormInfo::pmFontClick() {
    QFont font = StringGrid1->font();
    if (!FontDialog || !FontDialog(this, font))
        return;
    StringGrid1->setFont(font);
    const QFontMetrics metrics(font);
    // The row height is the larger of the pixel size plus 8 and the font's line height. Example:
    // 12 px with a line height of 15 gives 20. It applies to new rows by default and to every
    // existing row.
    const int height = std::max(std::abs(QFontInfo(font).pixelSize()) + 8, metrics.height());
    StringGrid1->verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        StringGrid1->setRowHeight(r, height);
    StringGrid1->viewport()->update();
}

void TFormInfo::pmCopyClick() {
    CopyTextToClipboard(TextLines());
}

void TFormInfo::pmCloseClick() {
    close();
}

void TFormInfo::closeEvent(QCloseEvent* event) {
    // Clears the mark this window put on its strip, so the strip no longer shows an interval for a
    // closed window.
    if (SourceDayStrip_)
        SourceDayStrip_->HideMark();
    if (SourceHourStrip_)
        SourceHourStrip_->HideMark();
    SaveFormPosition(this);
    // Saved under kSection, where the constructor loads it back.
    SaveFont(kSection, StringGrid1);
    event->accept();
}

void TFormInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

TFormInfo* NewFormInfo(QWidget* owner, const std::string& caption) {
    // Closing first lets the old window run its close handling (marks hidden, settings saved). The
    // delete then frees it at once; for a null pointer it does nothing.
    if (FormInfo)
        FormInfo->close();
    delete FormInfo.data(); // a hidden window that was never shown does not close itself
    auto* form = new TFormInfo(owner);
    form->setWindowTitle(Q(caption));
    FormInfo = form;
    return form;
}

void FillEventDetails(TFormInfo* form, TFrameInfo* strip, bool nearCursor) {
    if (!form || !strip)
        return;
    // The caption set by NewFormInfo is passed in, and the header notes it becomes the first text
    // line. Day strips use the fixed DayNearSeconds window; hour strips compute theirs from the
    // events and the cursor time.
    form->Fill(MakeEventDetails(form->windowTitle().toStdString(), strip->Events, nearCursor,
                                strip->CursorTime, DayNearSeconds, AlarmsMinLenFilter.load()),
               strip, nullptr);
}

void FillHourDetails(TFormInfo* form, TFrameHourInfo* strip, bool nearCursor) {
    if (!form || !strip)
        return;
    form->Fill(MakeEventDetails(form->windowTitle().toStdString(), strip->Events, nearCursor,
                                strip->CursorTime, HourNearSeconds(strip->Events, strip->CursorTime),
                                AlarmsMinLenFilter.load()),
               nullptr, strip);
}

void ShowHourDetails(QWidget* owner, TFrameHourInfo* strip, bool nearCursor) {
    // The strip is dereferenced, so it must not be null. NewFormInfo sets the caption before the
    // fill, as Fill requires.
    const TDateTime hour = strip->Events.Base;
    TFormInfo* form = NewFormInfo(owner, nearCursor ? HourCursorDetailsTitle(strip->CursorTime, hour)
                                                    : HourDetailsTitle(hour));
    FillHourDetails(form, strip, nearCursor);
    form->show();
}
