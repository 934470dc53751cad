/*
 * Provides a QTableWidget that stores a background colour per row in RowColors_ and paints it into
 * that row's items. Model insert and remove signals shift the stored colours so each one stays
 * with its row. Texts flattens the header and cells into rows for the export and print helpers;
 * all dialogs those helpers need come through a TGridDialogs.
 */
#include "ui/list_grid.h"

#include "core/settings/settings.h"
#include "ui/color_value.h"
#include "ui/form_placement.h"
#include "ui/list_grid_print.h"

#include <QFileInfo>
#include <QHeaderView>

TListGrid::TListGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // These connections keep RowColors_ keyed by current row numbers; without them, a colour would
    // stay on a row number after rows shift.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TListGrid::RowsInserted);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TListGrid::RowsRemoved);
}

void TListGrid::SetCell(int row, int column, const std::string& text) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(QString::fromStdString(text));
    // Only a row with a stored colour gets a background; otherwise the item keeps its own.
    const auto color = RowColors_.find(row);
    if (color != RowColors_.end())
        cell->setBackground(ColorValueToQColor(color->second));
}

std::string TListGrid::Cell(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text().toStdString() : std::string();
}

void TListGrid::ApplyRowColor(int row) {
    const auto color = RowColors_.find(row);
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem* cell = item(row, column);
        // Empty items are created so that a row with no text yet still shows its colour across
        // every column.
        if (!cell) {
            cell = new QTableWidgetItem;
            setItem(row, column, cell);
        }
        // A default QBrush clears the background when the row's colour has been removed.
        cell->setBackground(color != RowColors_.end() ? QBrush(ColorValueToQColor(color->second)) : QBrush());
    }
}

void TListGrid::SetRowColor(int row, std::int32_t colorValue) {
    // Rows outside the table are ignored, so no colour is stored for a row that does not exist.
    if (row < 0 || row >= rowCount())
        return;
    RowColors_[row] = colorValue;
    ApplyRowColor(row);
}

void TListGrid::ClearRowColor(int row) {
    // erase returns the number of entries removed, so a row without a colour is left untouched.
    if (RowColors_.erase(row))
        ApplyRowColor(row);
}

bool TListGrid::RowColor(int row, std::int32_t& colorValue) const {
    const auto color = RowColors_.find(row);
    if (color == RowColors_.end())
        return false;
    colorValue = color->second;
    return true;
}

void TListGrid::RowsInserted(const QModelIndex&, int first, int last) {
    std::map<int, std::int32_t> moved;
    for (const auto& [row, color] : RowColors_)
        moved[row < first ? row : row + (last - first + 1)] = color;
    RowColors_ = std::move(moved);
}

void TListGrid::RowsRemoved(const QModelIndex&, int first, int last) {
    std::map<int, std::int32_t> moved;
    // For example, with colours on rows 2, 3 and 5, removing rows 3..4 keeps 2, drops 3, and moves
    // 5 to 3.
    for (const auto& [row, color] : RowColors_) {
        if (row < first)
            moved[row] = color;
        else if (row > last)
            moved[row - (last - first + 1)] = color;
    }
    RowColors_ = std::move(moved);
}

void TListGrid::LoadColumnWidths() {
    if (MainSettingsFile && window())
        LoadGridColumns(*MainSettingsFile, window()->objectName().toStdString(), this);
}

void TListGrid::SaveColumnWidths() {
    if (MainSettingsFile && window())
        SaveGridColumns(*MainSettingsFile, window()->objectName().toStdString(), this);
}

GridRows TListGrid::Texts() const {
    GridRows rows;
    // The header row comes first; a column without a header item is named by its 1-based number.
    auto& header = rows.emplace_back();
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* cell = horizontalHeaderItem(column);
        header.push_back(cell ? cell->text().toStdString() : std::to_string(column + 1));
    }
    for (int row = 0; row < rowCount(); ++row) {
        auto& line = rows.emplace_back();
        for (int column = 0; column < columnCount(); ++column)
            line.push_back(Cell(row, column));
    }
    return rows;
}

bool TListGrid::ExportToFile(bool csv, const TGridDialogs& dialogs) {
    return ExportGridToFile(window(), this, csv, dialogs);
}

bool TListGrid::Print(const std::string& title, QPrinter* printer, const TGridDialogs& dialogs) {
    return PrintGrid(window(), title, this, viewport()->width(), printer, dialogs);
}

bool ExportGridToFile(QWidget* owner, const TListGrid* grid, bool csv, const TGridDialogs& dialogs) {
    if (!grid)
        return false;
    const std::string fileName =
        csv ? dialogs.SaveFileName(owner, "Экспорт данных в CSV файл", "Файл экспорта (*.csv)", "csv")
            : dialogs.SaveFileName(owner, "Экспорт данных в текстовый файл", "Текстовый файл (*.txt)", "txt");
    // An empty name means the save dialog was cancelled, and nothing is written or shown.
    if (fileName.empty())
        return false;
    if (!WriteGridExport(fileName, grid->Texts(), csv)) {
        dialogs.Message(owner, "Не удалось записать файл " + QString::fromStdString(fileName), "Ошибка",
                        QMessageBox::Warning);
        return false;
    }
    dialogs.Message(owner,
                    csv ? "Отчет сохранен в виде файла \nдля Open Office или Microsoft Excel..."
                        : "Отчет сохранен в виде текстового файла...",
                    "Сообщение", QMessageBox::NoIcon);
    const QString fullName = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
    // Answering No still leaves the file written, yet the result is false.
    if (!dialogs.Ask(owner, "Открыть сохраненный файл ?", fullName))
        return false;
    dialogs.OpenFile(fullName.toStdString());
    return true;
}
