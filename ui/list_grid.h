#pragma once
// The list grid every list window uses: a table with a colour per row, column widths kept in "Lift.ini",
// export to a text or CSV file and printing with the page header.
#include "ui/list_grid_dialogs.h"
#include "ui/list_grid_export.h"

#include <QTableWidget>

#include <cstdint>
#include <map>
#include <string>

class QPrinter;

class TListGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TListGrid(QWidget* parent = nullptr);

    // Sets a cell's text; the cell takes its row's colour.
    void SetCell(int row, int column, const std::string& text);
    std::string Cell(int row, int column) const;
    // The background of a row as a Windows colour value; rows without one keep the grid's colours.
    void SetRowColor(int row, std::int32_t colorValue);
    void ClearRowColor(int row);
    bool RowColor(int row, std::int32_t& colorValue) const;

    // Column widths in "Lift.ini", in the section named after the window that holds the grid.
    void LoadColumnWidths();
    void SaveColumnWidths();

    // The texts as exported and printed: the column headers first, then every row.
    GridRows Texts() const;

    // ExportGridToFile and PrintGrid for this grid, owned by its window.
    bool ExportToFile(bool csv, const TGridDialogs& dialogs = StandardGridDialogs());
    bool Print(const std::string& title, QPrinter* printer = nullptr,
               const TGridDialogs& dialogs = StandardGridDialogs());

private:
    // Colours belong to rows: they move with the rows when rows are inserted or removed above them.
    void RowsInserted(const QModelIndex& parent, int first, int last);
    void RowsRemoved(const QModelIndex& parent, int first, int last);
    void ApplyRowColor(int row);

    std::map<int, std::int32_t> RowColors_;
};

// Asks for a file and writes the grid's texts to it ("Экспорт данных в CSV файл" or "... в текстовый
// файл"), says so and offers to open it. True when written and opened; false when cancelled, not written
// (said in a message) or not opened.
bool ExportGridToFile(QWidget* owner, const TListGrid* grid, bool csv,
                      const TGridDialogs& dialogs = StandardGridDialogs());
