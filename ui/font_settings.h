#pragma once
// Fonts kept in a section of an INI file: "FontName", "FontSize" (points), "FontBold", "FontItalic" and
// "FontColor" (a Windows colour value). Underline and strike-out are not kept.
#include "core/ini/fast_ini_file.h"

#include <QColor>
#include <QFont>

#include <string_view>

class QWidget;

// Writes the five keys, in that order.
void SaveFont(TFastIniFile& ini, std::string_view section, const QFont& font, const QColor& color);
// Reads the keys into the font and colour. Missing keys give "Arial", not bold, not italic, the given
// size and the colour as it is; other styles of the font stay.
void LoadFont(TFastIniFile& ini, QFont& font, QColor& color, std::string_view section, int defaultSize);

// The same in MainSettingsFile ("Lift.ini"); loading without the file gives the defaults.
void SaveFont(std::string_view section, const QFont& font, const QColor& color);
void LoadFont(QFont& font, QColor& color, std::string_view section, int defaultSize);

// A widget's font, its colour being the widget's text colour.
void SaveFont(TFastIniFile& ini, std::string_view section, const QWidget* widget);
void LoadFont(TFastIniFile& ini, QWidget* widget, std::string_view section, int defaultSize);
void SaveFont(std::string_view section, const QWidget* widget);
void LoadFont(QWidget* widget, std::string_view section, int defaultSize);
