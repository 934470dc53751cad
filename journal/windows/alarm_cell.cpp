/*
 * Paints the cells of the alarm grids. DrawAlarmCell lays a gradient band of the background colour
 * and draws the text vertically centred and clipped to the cell. The two delegates choose the
 * colours from the grid's row colour and the selection state. They then call DrawAlarmCell between
 * a save and a restore of the painter, so the font they set stays local to one cell.
 */
#include "journal/windows/alarm_cell.h"

#include "ui/color_value.h"
#include "ui/gradient_band.h"
#include "ui/list_grid.h"

#include <QPainter>

#include <algorithm>

void DrawAlarmCell(QPainter& painter, int column, const QRect& rect, const QColor& background,
                   const QColor& textColour, const QString& text) {
    PaintGradientBand(painter, rect, background);
    const QFontMetrics metrics(painter.font());
    // Centres vertically, at least 1 pixel from the top. A 20-pixel row with a 14-pixel font
    // height puts the text at top + 3.
    const int y = rect.top() + std::max(1, (rect.height() - metrics.height()) / 2);
    int x = rect.left() + 4;
    if (column == 0 || column == 2 || column == 3)
        x = rect.left() + std::max(1, (rect.width() - metrics.horizontalAdvance(text)) / 2);
    painter.save();
    painter.setPen(textColour);
    painter.setClipRect(rect);
    // drawText takes the baseline, hence the ascent added to the top of the text.
    painter.drawText(x, y + metrics.ascent(), text);
    painter.restore();
}

TAlarmCellDelegate::TAlarmCellDelegate(TListGrid* grid) : QStyledItemDelegate(grid), Grid_(grid) {}

void TAlarmCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    std::int32_t value = 0xFFFFFF;
    // A row without a colour paints white.
    if (!Grid_->RowColor(index.row(), value))
        value = 0xFFFFFF;
    // Only the low 24 bits are compared, so bits above them do not stop a pure red row from
    // matching.
    const bool pureRed = (value & 0xFFFFFF) == 0x0000FF;
    QColor background = ColorValueToQColor(value);
    QColor text = pureRed ? QColor(Qt::white) : QColor(Qt::black);
    if (option.state & QStyle::State_Selected) {
        background = QColor(0, 0, 255);
        text = pureRed ? QColor(Qt::red) : QColor(Qt::white);
    }
    painter->save();
    painter->setFont(option.font);
    DrawAlarmCell(*painter, index.column(), option.rect, background, text, index.data().toString());
    painter->restore();
}

TJournalCellDelegate::TJournalCellDelegate(TListGrid* grid, TJournalText text)
    : QStyledItemDelegate(grid), Grid_(grid), Text_(text) {}

void TJournalCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    std::int32_t value = 0xFFFFFF;
    const bool hasColour = Grid_->RowColor(index.row(), value);
    // Here the whole value must equal red, with no 24-bit mask as in TAlarmCellDelegate.
    const bool red = hasColour && value == 0x0000FF;
    QColor background = Qt::white, text = Qt::black;
    if (option.state & QStyle::State_Selected) {
        background = QColor(0, 0, 255);
        text = red ? QColor(255, 0, 0) : QColor(Qt::white);
    } else if (index.column() > 0 && hasColour) {
        background = ColorValueToQColor(value);
        // WhiteOnRed gives white text only on red rows, that is active alarms, and black on the
        // others.
        const bool white = Text_ == TJournalText::White || (Text_ == TJournalText::WhiteOnRed && red);
        text = white ? QColor(Qt::white) : QColor(Qt::black);
    }
    painter->save();
    painter->setFont(option.font);
    DrawAlarmCell(*painter, index.column(), option.rect, background, text, index.data().toString());
    painter->restore();
}
