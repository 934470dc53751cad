#include "ui/color_value.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The palette role standing in for a system colour index.
QPalette::ColorRole SystemColorRole(std::uint32_t index) {
    switch (index) {
    case 5: // window
        return QPalette::Base;
    case 7:  // menu text
    case 9:  // caption text
    case 19: // inactive caption text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 13: // highlight
        return QPalette::Highlight;
    case 14: // highlighted text
        return QPalette::HighlightedText;
    case 15: // button face
        return QPalette::Button;
    case 16: // button shadow
        return QPalette::Dark;
    case 18: // button text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 23: // tooltip text
        return QPalette::ToolTipText;
    case 24: // tooltip background
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ColorValueToQColor(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits & 0xFF000000u) {
        const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
        return palette.color(QPalette::Active, SystemColorRole(bits & 0xFFu));
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t QColorToColorValue(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                     (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                     (static_cast<std::uint32_t>(rgb.blue()) << 16));
}
