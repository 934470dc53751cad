#pragma once
// Printing of a list grid: the print dialog, the font and orientation kept in [Printer] of "Lift.ini",
// the pages with the dispatch room's header, and the question before the job goes out.
#include "ui/list_grid_dialogs.h"
#include "ui/list_grid_print_layout.h"

#include <string>

class QPainter;
class QPrinter;
class TListGrid;

// [Printer] Disp; by default the map file's name without folder and extension.
std::string GetDispatcherName();

// Prints the grid; gridWidth is the width of the window's grid area on screen. printer: the printer to
// use, null for the system's default. True when the pages went to the printer.
bool PrintGrid(QWidget* owner, const std::string& title, const TListGrid* grid, int gridWidth,
               QPrinter* printer = nullptr, const TGridDialogs& dialogs = StandardGridDialogs());

// Draws laid-out pages on a painter that has begun on the printer.
void DrawGridPage(QPainter& painter, const GridPrintPage& page);
