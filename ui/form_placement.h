#pragma once
// Window placement and grid column widths kept in an INI file.
//
// Placement: "Left", "Top", "Width", "Height" in the section given, or in the section named after the
// form (its objectName). Columns: "<grid name>_col<n>", n from 1, in the section given or in the
// section named after the window that holds the grid.
#include "core/fast_ini_file.h"

#include <string_view>

class QTableView;
class QWidget;

// Sets the form's position and size when the section exists and holds "Left"; a missing key keeps
// the form's current value. Otherwise, or without a form, nothing changes.
void LoadFormPlacement(TFastIniFile& ini, std::string_view section, QWidget* form);
void LoadFormPlacement(TFastIniFile& ini, QWidget* form);
// Writes the form's current position and size.
void SaveFormPlacement(TFastIniFile& ini, std::string_view section, QWidget* form);
void SaveFormPlacement(TFastIniFile& ini, QWidget* form);

// Sets each column's width when the section exists; a missing key keeps the column's width.
void LoadGridColumns(TFastIniFile& ini, std::string_view section, QTableView* grid);
void LoadGridColumns(TFastIniFile& ini, QTableView* grid);
// Writes every column's width.
void SaveGridColumns(TFastIniFile& ini, std::string_view section, QTableView* grid);
void SaveGridColumns(TFastIniFile& ini, QTableView* grid);

// ini << form saves its placement; ini << grid saves and ini >> grid loads its columns, in the
// sections named after them.
TFastIniFile& operator<<(TFastIniFile& ini, QWidget* form);
TFastIniFile& operator<<(TFastIniFile& ini, QTableView* grid);
TFastIniFile& operator>>(TFastIniFile& ini, QTableView* grid);
