/*
 * Reads and writes a font and a text colour as five keys in an INI section. Every overload funnels
 * into LoadFromSection or the first SaveFont. Widget overloads take the colour from the widget's
 * foreground role and write it back into three palette roles. Overloads without a file use
 * MainSettingsFile: saving does nothing when it is absent, while loading falls back to an empty
 * file so the defaults apply.
 */
#include "ui/font_settings.h"

#include "core/settings/settings.h"
#include "ui/color_value.h"

#include <QFontInfo>
#include <QPalette>
#include <QWidget>

namespace {

int PointSizeOf(const QFont& font) {
    // pointSize() is -1 for a font sized in pixels, so QFontInfo supplies the resolved point size
    // instead.
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

void LoadFromSection(TFastIniFile* ini, QFont& font, QColor& color, std::string_view section,
                     int defaultSize) {
    // Without a file every key is missing.
    TFastIniFile empty(std::string(), true);
    TFastIniFile& file = ini ? *ini : empty;
    font.setFamily(QString::fromStdString(file.ReadString(section, "FontName", "Arial")));
    font.setBold(file.ReadBool(section, "FontBold", false));
    font.setItalic(file.ReadBool(section, "FontItalic", false));
    const int size = file.ReadInteger(section, "FontSize", defaultSize);
    // A size of zero or less leaves the font's current size as it was.
    if (size > 0)
        font.setPointSize(size);
    // The current colour is the fallback, so a missing "FontColor" leaves the colour unchanged.
    color = ColorValueToQColor(file.ReadInteger(section, "FontColor", QColorToColorValue(color)));
}

QColor TextColorOf(const QWidget* widget) {
    // The foreground role differs by widget type, so this reads the colour the widget actually
    // draws text in.
    return widget->palette().color(widget->foregroundRole());
}

void SetTextColor(QWidget* widget, const QColor& color) {
    // Labels use WindowText, edits use Text and buttons use ButtonText; setting all three colours
    // every kind of widget.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

void SaveFont(TFastIniFile& ini, std::string_view section, const QFont& font, const QColor& color) {
    ini.WriteString(section, "FontName", font.family().toStdString());
    ini.WriteInteger(section, "FontSize", PointSizeOf(font));
    ini.WriteBool(section, "FontBold", font.bold());
    ini.WriteBool(section, "FontItalic", font.italic());
    ini.WriteInteger(section, "FontColor", QColorToColorValue(color));
}

void LoadFont(TFastIniFile& ini, QFont& font, QColor& color, std::string_view section, int defaultSize) {
    LoadFromSection(&ini, font, color, section, defaultSize);
}

void SaveFont(std::string_view section, const QFont& font, const QColor& color) {
    if (MainSettingsFile)
        SaveFont(*MainSettingsFile, section, font, color);
}

void LoadFont(QFont& font, QColor& color, std::string_view section, int defaultSize) {
    LoadFromSection(MainSettingsFile, font, color, section, defaultSize);
}

void SaveFont(TFastIniFile& ini, std::string_view section, const QWidget* widget) {
    if (widget)
        SaveFont(ini, section, widget->font(), TextColorOf(widget));
}

void LoadFont(TFastIniFile& ini, QWidget* widget, std::string_view section, int defaultSize) {
    if (!widget)
        return;
    QFont font = widget->font();
    QColor color = TextColorOf(widget);
    LoadFont(ini, font, color, section, defaultSize);
    widget->setFont(font);
    SetTextColor(widget, color);
}

void SaveFont(std::string_view section, const QWidget* widget) {
    if (MainSettingsFile && widget)
        SaveFont(*MainSettingsFile, section, widget);
}

void LoadFont(QWidget* widget, std::string_view section, int defaultSize) {
    if (!widget)
        return;
    // Without MainSettingsFile, loading still resets the widget to the defaults rather than
    // leaving it untouched.
    TFastIniFile empty(std::string(), true);
    LoadFont(MainSettingsFile ? *MainSettingsFile : empty, widget, section, defaultSize);
}
