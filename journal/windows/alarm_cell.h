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
