#pragma once
// Cell drawing of the alarm grids: a gradient band from the background colour and the text, centred in the
// number and time columns (0, 2, 3) and 4 pixels from the left in the others.
#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

class QPainter;
class TListGrid;

void DrawAlarmCell(QPainter& painter, int column, const QRect& rect, const QColor& background,
                   const QColor& textColour, const QString& text);

// Grid cells of the event details window: the row's colour, blue when selected; white text on a pure red
// row (red text when selected), else black (white when selected).
class TAlarmCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TAlarmCellDelegate(TListGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TListGrid* Grid_;
};

// Text colour of the alarm journal grids' non-selected data cells.
enum class TJournalText {
    White,      // lift alarms
    WhiteOnRed, // security trips: white on an active trip, black on an ended one
    Black,      // trips from the journal
};

// Grid cells of the alarm journal windows: the number column and the header white with black text;
// selected rows blue with red text on an active alarm, white otherwise; data cells the row's colour.
class TJournalCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TJournalCellDelegate(TListGrid* grid, TJournalText text);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TListGrid* Grid_;
    TJournalText Text_;
};
