#pragma once
// Colours as files and records keep them (a Windows colour value: red in the low byte, then green and
// blue; a value with the top byte set names a system colour by its index) and as windows draw them.
#include <QColor>

#include <cstdint>

// A system colour takes its value from the application's palette.
QColor ColorValueToQColor(std::int32_t value);
// The colour as red, green and blue in the low three bytes.
std::int32_t QColorToColorValue(const QColor& color);
