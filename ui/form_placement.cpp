/*
 * Saves and restores window geometry and grid column widths in a TFastIniFile. Default sections
 * come from objectName: the form's own name for placement, and the enclosing window's name for a
 * grid. The MainSettingsFile wrappers add a check that the window's corner lies on the desktop.
 * KeepFormOnScreen measures the desktop as the union of all screens.
 */
#include "ui/form_placement.h"

#include "core/settings/settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <string>

namespace {

std::string NameOf(const QWidget* widget) {
    return widget->objectName().toStdString();
}

// The section of a grid's columns: the name of the window holding it.
std::string GridSection(const QTableView* grid) {
    return NameOf(grid->window());
}

// For example, a grid named "Grid1" and n = 2 give "Grid1_col2"; n counts from 1 while columns
// count from 0.
std::string ColumnKey(const QTableView* grid, int n) {
    return NameOf(grid) + "_col" + std::to_string(n);
}

} // namespace

void LoadFormPlacement(TFastIniFile& ini, std::string_view section, QWidget* form) {
    // Only "Left" is checked. If it is present, each missing key falls back to the form's current
    // value.
    if (!form || !ini.ValueExists(section, "Left"))
        return;
    const int left = ini.ReadInteger(section, "Left", form->x());
    const int top = ini.ReadInteger(section, "Top", form->y());
    const int width = ini.ReadInteger(section, "Width", form->width());
    const int height = ini.ReadInteger(section, "Height", form->height());
    form->move(left, top);
    form->resize(width, height);
}

void LoadFormPlacement(TFastIniFile& ini, QWidget* form) {
    if (form)
        LoadFormPlacement(ini, NameOf(form), form);
}

void SaveFormPlacement(TFastIniFile& ini, std::string_view section, QWidget* form) {
    if (!form)
        return;
    ini.WriteInteger(section, "Left", form->x());
    ini.WriteInteger(section, "Top", form->y());
    ini.WriteInteger(section, "Width", form->width());
    ini.WriteInteger(section, "Height", form->height());
}

void SaveFormPlacement(TFastIniFile& ini, QWidget* form) {
    if (form)
        SaveFormPlacement(ini, NameOf(form), form);
}

void LoadGridColumns(TFastIniFile& ini, std::string_view section, QTableView* grid) {
    if (!grid || !ini.SectionExists(section))
        return;
    // The header count includes hidden columns, so their widths are read and written as well.
    const int count = grid->horizontalHeader()->count();
    for (int i = 0; i < count; ++i) {
        grid->setColumnWidth(i, ini.ReadInteger(section, ColumnKey(grid, i + 1), grid->columnWidth(i)));
    }
}

void LoadGridColumns(TFastIniFile& ini, QTableView* grid) {
    if (grid)
        LoadGridColumns(ini, GridSection(grid), grid);
}

void SaveGridColumns(TFastIniFile& ini, std::string_view section, QTableView* grid) {
    if (!grid)
        return;
    const int count = grid->horizontalHeader()->count();
    for (int i = 0; i < count; ++i)
        ini.WriteInteger(section, ColumnKey(grid, i + 1), grid->columnWidth(i));
}

void SaveGridColumns(TFastIniFile& ini, QTableView* grid) {
    if (grid)
        SaveGridColumns(ini, GridSection(grid), grid);
}

QRect GetDesktopRect() {
    QRect desktop;
    // QGuiApplication::screens needs a running application; without one the desktop stays empty.
    if (QGuiApplication::instance()) {
        for (const QScreen* screen : QGuiApplication::screens())
            desktop = desktop.united(screen->geometry());
    }
    // With no screens the union stays a null rectangle, which is not valid, and the explicit zero
    // rectangle is returned.
    return desktop.isValid() ? desktop : QRect(0, 0, 0, 0);
}

void KeepFormOnScreen(QWidget* form, const QRect& desktop) {
    if (!form)
        return;
    // Right and bottom as the first pixel past the desktop.
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    int left = form->x();
    int top = form->y();
    // For example, with a desktop of (0, 0, 1920, 1080), x = 1920 or x = -5 becomes 0, while x =
    // 1900 stays even though the form runs off the edge.
    if (left < desktop.x() || left >= right)
        left = 0;
    if (top < desktop.y() || top >= bottom)
        top = 0;
    // Moving only on a change avoids a needless move of a form that is already on the desktop.
    if (left != form->x() || top != form->y())
        form->move(left, top);
}

void KeepFormOnScreen(QWidget* form) {
    KeepFormOnScreen(form, GetDesktopRect());
}

void LoadFormPosition(QWidget* form) {
    if (!form)
        return;
    if (MainSettingsFile)
        LoadFormPlacement(*MainSettingsFile, form);
    // This runs even when nothing was loaded, so a form made off-screen is still pulled back.
    KeepFormOnScreen(form);
}

void SaveFormPosition(QWidget* form) {
    if (MainSettingsFile)
        SaveFormPlacement(*MainSettingsFile, form);
}

TFastIniFile& operator<<(TFastIniFile& ini, QWidget* form) {
    SaveFormPlacement(ini, form);
    return ini;
}

TFastIniFile& operator<<(TFastIniFile& ini, QTableView* grid) {
    SaveGridColumns(ini, grid);
    return ini;
}

TFastIniFile& operator>>(TFastIniFile& ini, QTableView* grid) {
    LoadGridColumns(ini, grid);
    return ini;
}
