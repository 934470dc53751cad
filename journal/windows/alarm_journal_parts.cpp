/*
 * Builds and drives the widgets that the alarm journal windows share. Make must run first, since
 * every other method goes through the pointers it sets. Rows are numbered from 1 in this API and
 * from 0 in the grid. WriteRow grows the grid as needed, and ClearRows leaves a single white row
 * numbered 1. The day strips live inside StripArea in the scroll box: MakeDayStrips replaces them,
 * and PlaceStrips stacks them and puts the total label below.
 */
#include "journal/windows/alarm_journal_parts.h"

#include "journal/intervals/duration.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/frame_info.h"
#include "ui/list_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Row colour of an active alarm, the value the cell delegates test for as red.
constexpr std::int32_t Red = 0x0000FF;
constexpr std::int32_t White = 0xFFFFFF;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void TAlarmJournalParts::Make(QWidget* form, QVBoxLayout* layout, TJournalText text) {
    PageControl1 = new QTabWidget(form);
    StringGrid1 = new TListGrid;
    StringGrid1->setObjectName("StringGrid1");
    // WriteRow and ColumnWidths rely on these six columns in this order.
    StringGrid1->setColumnCount(6);
    StringGrid1->setHorizontalHeaderLabels(
        {"№", "Название", "Начало", "Окончание", "Описание", "Длительность"});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setStyleSheet("QTableWidget { background: rgb(128, 128, 128); }");
    // The delegate is parented to the grid, so the grid frees it.
    StringGrid1->setItemDelegate(new TJournalCellDelegate(StringGrid1, text));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PageControl1->addTab(StringGrid1, "Журнал");
    ScrollBox = new QScrollArea;
    // Not resizable: PlaceStrips sets the area's size itself, and the scroll box scrolls when the
    // strips are taller than it.
    ScrollBox->setWidgetResizable(false);
    StripArea = new QWidget;
    ScrollBox->setWidget(StripArea);
    ScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    LabelAll = new QLabel("Итого:", StripArea);
    LabelAll->setAlignment(Qt::AlignCenter);
    LabelAll->setStyleSheet("QLabel { color: white; }");
    LabelAll->resize(200, 20);
    PageControl1->addTab(ScrollBox, "График");
    layout->addWidget(PageControl1, 1);
    StatusBar1 = new QStatusBar(form);
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 keeps its 300 pixels and panel 1 takes the stretch.
    for (int i = 0; i < 2; ++i) {
        Panels[i] = new QLabel(StatusBar1);
        Panels[i]->setMinimumWidth(i == 0 ? 300 : 50);
        StatusBar1->addWidget(Panels[i], i == 0 ? 0 : 1);
    }
    layout->addWidget(StatusBar1);
}

void TAlarmJournalParts::ClearRows() {
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
    StringGrid1->SetCell(0, 0, "1");
    StringGrid1->SetRowColor(0, White);
}

void TAlarmJournalParts::WriteRow(int r, const ALARM& alarm, const std::string& name,
                                  std::int32_t endedColour) {
    // Grows the grid but never shrinks it. Rows left from an earlier, longer fill stay, so callers
    // run ClearRows first.
    if (StringGrid1->rowCount() < r)
        StringGrid1->setRowCount(r);
    const int row = r - 1;
    StringGrid1->SetCell(row, 0, std::to_string(r));
    StringGrid1->SetCell(row, 1, name);
    StringGrid1->SetCell(row, 2, FormatAlarmTime(alarm.Start));
    // An active alarm has no end and no duration yet, so both cells stay empty.
    StringGrid1->SetCell(row, 3, alarm.IsActive() ? std::string() : FormatAlarmTime(alarm.End));
    StringGrid1->SetCell(row, 4, alarm.Text);
    StringGrid1->SetCell(row, 5,
                         alarm.IsActive() ? std::string() : FormatDurationText(alarm.DurationSeconds()));
    StringGrid1->SetRowColor(row, alarm.IsActive() ? Red : endedColour);
}

void TAlarmJournalParts::MakeDayStrips(std::vector<TFrameInfo*>& strips, int days,
                                       const std::function<void(TTimelineStrip*)>& onRightClick) {
    // The caller's vector owns the strips, so they are deleted here before the new ones are made.
    for (TFrameInfo* strip : strips)
        delete strip;
    strips.clear();
    for (int i = 0; i < days; ++i) {
        auto* strip = new TFrameInfo(StripArea);
        // Strip i gets the day Now() - i, so strip 0 shows the current day.
        strip->SetDay(Now() - i);
        strip->OnRightClick = onRightClick;
        strip->show();
        strips.push_back(strip);
    }
    PlaceStrips(strips);
}

void TAlarmJournalParts::PlaceStrips(const std::vector<TFrameInfo*>& strips) {
    // A window not shown yet has no laid-out scroll box: its width follows from the window's.
    const int areaWidth = ScrollBox->isVisible()
                              ? ScrollBox->viewport()->width()
                              : ScrollBox->window()->width() - 2 * ScrollBox->frameWidth() -
                                    ScrollBox->verticalScrollBar()->sizeHint().width();
    for (std::size_t i = 0; i < strips.size(); ++i)
        strips[i]->PlaceInRow(static_cast<int>(i), areaWidth);
    // With 3 strips the total sits at 3 * StripHeight + 12, and the area reaches 8 pixels below
    // the label.
    const int bottom = static_cast<int>(strips.size()) * TTimelineStrip::StripHeight + 12;
    StripArea->resize(areaWidth, bottom + LabelAll->height() + 8);
    // Right-aligned with an 8-pixel margin. A 600-pixel area and the 200-pixel label put the label
    // at x 392.
    LabelAll->move(areaWidth - 8 - LabelAll->width(), bottom);
}

void TAlarmJournalParts::MarkAlarm(const std::vector<TFrameInfo*>& strips, const ALARM& alarm) {
    for (TFrameInfo* strip : strips)
        strip->HideMark();
    // Every strip that holds the alarm gets a mark, and any match switches to the page "График".
    for (TFrameInfo* strip : strips)
        if (const OneEvent* interval = strip->Events.FindEventOfAlarm(alarm)) {
            PageControl1->setCurrentIndex(1);
            strip->ShowMark(*interval);
        }
}

void TAlarmJournalParts::SetTotal(long long seconds) {
    // The sum is clamped to INT32_MAX before the cast to int, so a very large total does not wrap
    // negative.
    const QString text =
        Q("Итого: " + FormatDurationText(seconds > INT32_MAX ? INT32_MAX : static_cast<int>(seconds)));
    Panels[1]->setText(text);
    LabelAll->setText(text);
}

void TAlarmJournalParts::ColumnWidths(const char* numberText) {
    const QFontMetrics metrics(StringGrid1->font());
    const int number = metrics.horizontalAdvance(numberText);
    // The time columns fit the current date and time plus four spaces of padding.
    const int time = metrics.horizontalAdvance(Q("    " + FormatDateTime("dd.mm.yyyy hh:nn:ss", Now())));
    StringGrid1->setColumnWidth(0, number);
    StringGrid1->setColumnWidth(2, time);
    StringGrid1->setColumnWidth(3, time);
    // Takes what remains after the number, the two times and 16 pixels. A 900-pixel viewport with
    // number 30 and times 150 leaves 554, split into 166, 221 and 166.
    const int rest = std::max(0, StringGrid1->viewport()->width() - number - 2 * time - 16);
    StringGrid1->setColumnWidth(1, rest * 30 / 100);
    StringGrid1->setColumnWidth(4, rest * 40 / 100);
    StringGrid1->setColumnWidth(5, rest * 30 / 100);
}

void TAlarmJournalParts::UpdateRowHeight() {
    const QFontMetrics metrics(StringGrid1->font());
    // The row is the font height + 8, or the height of "Начало" if that is taller.
    const int height = std::max(metrics.height() + 8, metrics.boundingRect("Начало").height());
    StringGrid1->verticalHeader()->setDefaultSectionSize(height);
}

int TAlarmJournalParts::SelectedRow() const {
    // currentRow is -1 with no current cell, so a result of 0 means nothing is selected.
    return StringGrid1->currentRow() + 1;
}

void TAlarmJournalParts::SelectRow(int r) {
    // Takes a row from 1, as everywhere in this API; the grid counts from 0.
    StringGrid1->setCurrentCell(r - 1, 0);
    StringGrid1->selectRow(r - 1);
}
