#pragma once
// What the alarm journal windows and the trips window share: the page control with the grid of alarm rows
// and the day strips over a scroll box, the two-panel status bar, and laying them out.
#include "journal/alarm.h"
#include "journal/windows/alarm_cell.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TFrameInfo;
class TListGrid;
class TTimelineStrip;

struct TAlarmJournalParts {
    QTabWidget* PageControl1 = nullptr;
    TListGrid* StringGrid1 = nullptr; // page "Журнал"
    QScrollArea* ScrollBox = nullptr; // page "График"
    QWidget* StripArea = nullptr;     // the strips and the total inside the scroll box
    QLabel* LabelAll = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panels[2] = {nullptr, nullptr}; // 300 and 50 pixels

    // Makes the parts in the form and adds them to its layout.
    void Make(QWidget* form, QVBoxLayout* layout, TJournalText text);
    // The grid cut to its one empty row: number 1, white.
    void ClearRows();
    // Row r (from 1): number, name, start, end and duration of an ended alarm, text; red while active.
    void WriteRow(int r, const ALARM& alarm, const std::string& name, std::int32_t endedColour);
    // Strips for the days now, now - 1, …; the old strips are deleted.
    void MakeDayStrips(std::vector<TFrameInfo*>& strips, int days,
                       const std::function<void(TTimelineStrip*)>& onRightClick);
    // Stacks the strips across the scroll box's width, the total 12 pixels below them.
    void PlaceStrips(const std::vector<TFrameInfo*>& strips);
    // Hides the marks of every strip, then marks the alarm's interval on the strips that hold it and shows
    // the page "График" when one does.
    void MarkAlarm(const std::vector<TFrameInfo*>& strips, const ALARM& alarm);
    // "Итого: " and the duration in status panel 1 and the total label.
    void SetTotal(long long seconds);
    // Column 0 as wide as the text, the times as wide as a date and time, the rest 30 / 40 / 30 %.
    void ColumnWidths(const char* numberText);
    // Row height from the grid's font: its height + 8, at least the height of "Начало".
    void UpdateRowHeight();
    int SelectedRow() const;
    void SelectRow(int r);
};
