#pragma once
// Window placement and grid column widths kept in an INI file.
//
// Placement: "Left", "Top", "Width", "Height" in the section given, or in the section named after the
// form (its objectName). Columns: "<grid name>_col<n>", n from 1, in the section given or in the
// section named after the window that holds the grid.
#include "core/ini/fast_ini_file.h"

#include <QRect>

#include <string_view>

class QTableView;
class QWidget;

// The desktop: the union of all monitors' rectangles; (0, 0, 0, 0) when there is no monitor.
QRect GetDesktopRect();
// Keeps the form's top-left corner on the desktop: a left edge left of the desktop or at or beyond its
// right edge becomes 0, a top edge above it or at or beyond its bottom becomes 0. The size stays, and a
// form that starts on the desktop stays where it is even when it overlaps a border.
void KeepFormOnScreen(QWidget* form, const QRect& desktop);
void KeepFormOnScreen(QWidget* form);

// Placement in MainSettingsFile ("Lift.ini") under the form's name. Loading restores the placement
// when the section holds "Left" and then keeps the form on the screen; without the file only the
// latter. Windows load it when they are made and save it when they close.
void LoadFormPosition(QWidget* form);
void SaveFormPosition(QWidget* form);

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
