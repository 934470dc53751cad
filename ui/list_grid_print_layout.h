#pragma once
// The pages of a printed list grid as plain drawing steps (texts and lines in printer pixels), laid out
// before anything is printed so the page count can be asked about first. A row taller than an empty
// page is printed clipped on a page of its own.
#include "ui/list_grid_export.h"
#include "ui/list_grid_wrap.h"

#include <string>
#include <vector>

struct GridPrintText {
    int X = 0, Y = 0; // top-left corner of the text line
    std::string Text;
};

struct GridPrintLine {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int Thickness = 1;
};

struct GridPrintPage {
    std::vector<GridPrintText> Texts;
    std::vector<GridPrintLine> Lines;
};

struct GridPrintInput {
    GridRows Rows;                 // row 0 the column headers
    std::vector<int> ColumnWidths; // on screen
    int GridAreaWidth = 0;         // width of the window's grid area on screen
    int PageWidth = 0, PageHeight = 0;
    std::string DispatcherName; // empty: no dispatch-room text
    std::string Title;
};

// Grids with more columns are refused.
inline constexpr int MaxPrintColumns = 20;

// lineHeight: text height of "№NA09ЩДЦ" + 4.
std::vector<GridPrintPage> LayoutGridPages(const GridPrintInput& input, int lineHeight,
                                           const TextWidthFunction& measure);
// The column starts and widths on the page.
void LayoutGridColumns(const GridPrintInput& input, const TextWidthFunction& measure,
                       std::vector<int>& starts, std::vector<int>& widths);
// "Действительно напечатать <n> страницу?" / "страницы?" / "страниц?"
std::string PrintPagesQuestion(int pages);
