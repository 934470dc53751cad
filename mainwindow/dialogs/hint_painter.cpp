/*
 * Paints the map's hover hint. SetCaption trims the text and NewCaption measures it, sizing the
 * widget by HintBoxSize for the current HintStyle; paintEvent then draws that style's box and the
 * lines. The style and colour steps are read from the settings at each paint, so a change shows on
 * the next update, while the size follows only after NewCaption. The widget lets mouse events pass
 * through it.
 */
#include "mainwindow/dialogs/hint_painter.h"

#include "core/settings/settings.h"
#include "mainwindow/dialogs/hint_style.h"
#include "mainwindow/dialogs/hint_window.h"
#include "ui/color_value.h"
#include "ui/font_settings.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int CaptionLimit = 255;
constexpr const char* FontSection = "HintFont";

QColor BoxColor() {
    return ColorValueToQColor(static_cast<std::int32_t>(HintBoxColor));
}

} // namespace

THint::THint(QWidget* owner) : QWidget(owner), FontColor_(Qt::black), BrushColor_(BoxColor()) {
    hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    LoadFont(Font_, FontColor_, FontSection, 18);
}

void THint::SetCaption(const QString& text) {
    // Text beyond 255 characters is dropped; an empty caption also keeps WidestLine_ and
    // LineCount_ from the previous caption.
    Caption_ = text.left(CaptionLimit);
    if (!Caption_.isEmpty())
        NewCaption();
}

void THint::NewCaption() {
    const QFontMetrics metrics(Font_);
    const QStringList lines = Caption_.split('\n');
    int widest = 0;
    int widestChars = 0;
    for (const QString& line : lines) {
        // Width is measured in the font's pixels while widestChars counts characters; only the
        // pixel width sizes the box.
        const int width = metrics.horizontalAdvance(line);
        if (width > widest)
            widest = width;
        widestChars = std::max(widestChars, static_cast<int>(line.size()));
    }
    // The height is one font line height per line, without the extra pixel paintEvent adds between
    // lines: three lines at height 20 give 60 + 12 = 72, or 76 for the shadow and rounded styles.
    const THintSize size =
        HintBoxSize(widest, metrics.height() * static_cast<int>(lines.size()), HintStyle.load());
    resize(size.Width, size.Height);
    // At least 1, so a caption made only of empty lines still paints.
    WidestLine_ = std::max(widestChars, 1);
    LineCount_ = static_cast<int>(lines.size());
}

void THint::SetFont(const QFont& font) {
    Font_ = font;
    if (!Caption_.isEmpty())
        NewCaption();
    update();
}

void THint::SaveFont() const {
    ::SaveFont(FontSection, Font_, FontColor_);
}

void THint::paintEvent(QPaintEvent*) {
    // Nothing is drawn before the first measured caption or while the hint has no parent.
    if (WidestLine_ == 0 || !parentWidget())
        return;
    const int w = width();
    const int h = height();
    const QColor hintColor =
        ColorValueToQColor(static_cast<std::int32_t>(HintColor(HintR.load(), HintG.load(), HintB.load())));
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    switch (HintStyle.load()) {
    case HintStylePlain:
        // BrushColor_ keeps the last fill colour, which the picture style falls back to when it
        // has no picture.
        BrushColor_ = hintColor;
        p.setBrush(BrushColor_);
        p.drawRect(0, 0, w - 1, h - 1);
        break;
    case HintStyleShadow:
        BrushColor_ = hintColor;
        p.setBrush(BrushColor_);
        // The box leaves HintShadowSize pixels free at the right and bottom for the shadow strips.
        p.drawRect(0, 0, w - HintShadowSize - 1, h - HintShadowSize - 1);
        // The shadow darkens what lies below it: destination and not grey.
        p.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        // The bottom strip runs from x = 4 to the right edge and the right strip from y = 4 down
        // to the bottom strip, so the shadow is offset by the same 4 pixels both ways.
        for (int y = h - HintShadowSize; y < h; ++y)
            p.drawLine(HintShadowSize, y, w, y);
        for (int x = w - HintShadowSize; x < w; ++x)
            p.drawLine(x, HintShadowSize, x, h - HintShadowSize);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(Qt::black, 1));
        break;
    case HintStyleRounded:
        p.setRenderHint(QPainter::Antialiasing);
        BrushColor_ = hintColor;
        p.setBrush(BrushColor_);
        // The hint colour is drawn 4 pixels down and to the right as a shadow. The box colour then
        // covers it, ending 5 pixels short of the far edges.
        p.drawRoundedRect(QRectF(4, 4, w - 5, h - 5), 6, 6);
        BrushColor_ = BoxColor();
        p.setBrush(BrushColor_);
        p.drawRoundedRect(QRectF(0, 0, w - 5, h - 5), 6, 6);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    case HintStyleGradient: {
        BrushColor_ = BoxColor();
        p.setBrush(BrushColor_);
        p.drawRect(0, 0, w - 1, h - 1);
        // Fewer lines give a steeper fade. Starting from white, each pixel row lowers every
        // channel by its step times the factor until it reaches the floor. For example, with one
        // line and HintR 2, red goes 255, 249, 243 and so on, and holds at 33.
        const THintGradient pace = HintGradientFor(LineCount_);
        int r = 255, g = 255, b = 255;
        for (int y = 1; y <= h - 2; ++y) {
            p.setPen(QColor(r, g, b));
            p.drawLine(1, y, w - 2, y);
            r = NextGradientChannel(r, HintR.load(), pace);
            g = NextGradientChannel(g, HintG.load(), pace);
            b = NextGradientChannel(b, HintB.load(), pace);
        }
        p.setPen(QPen(Qt::black, 1));
        break;
    }
    case HintStylePicture: {
        // Without FormHint or a loaded picture, the box takes the last brush colour.
        const QPixmap* picture = FormHint ? &FormHint->Picture() : nullptr;
        if (picture && !picture->isNull())
            p.fillRect(0, 0, w, h, QBrush(*picture));
        else
            p.fillRect(0, 0, w, h, BrushColor_);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w - 1, h - 1);
        break;
    }
    default:
        break;
    }
    // Text: no background, each line 7 pixels from the left, the next one a line height + 1 lower.
    p.setFont(Font_);
    p.setPen(FontColor_);
    const QFontMetrics metrics(Font_);
    const QStringList lines = Caption_.split('\n');
    int y = HintTextTop;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A trailing line feed leaves an empty last line, which is skipped; empty lines elsewhere
        // still take up their height.
        if (i + 1 == lines.size() && lines[i].isEmpty())
            break;
        // drawText places text on its baseline, so the ascent is added to the line's top.
        p.drawText(HintTextLeft, y + metrics.ascent(), lines[i]);
        y += metrics.height() + 1;
    }
}
