/*
 * Keeps a map text's label in the map file's terms on top of QLabel. Each setter stores the file
 * value, then ApplyAlignment, ApplyColors or ApplyFont turns it into a Qt alignment, palette or
 * font, and the label is resized to its text while AutoSize is on. The font height and point size
 * are kept in step at a fixed 96 pixels to the inch. TText owns its label and guards its three
 * strings with one mutex, truncating each to its size constant. ApplyTextFields and TextFieldsOf
 * move all of this to and from the map file's field record.
 */
#include "mainwindow/map_text_label.h"

#include "platform/codec.h"
#include "ui/color_value.h"

#include <QFont>
#include <QPalette>

#include <cmath>
#include <utility>

namespace {

// A fixed conversion rate, independent of the screen's real resolution.
constexpr int PixelsPerInch = 96;

// Rounded a * b / c, as the window system's helper does.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    // Computed in double and rounded half away from zero, so 16 points * 96 / 72 = 21.33 gives 21.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(a) * b / c));
}

QColor ToQColor(std::uint32_t color) {
    return ColorValueToQColor(static_cast<std::int32_t>(color));
}

} // namespace

// TMapLabel

TMapLabel::TMapLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // A font set in pixels has no point size, so its pixel size is converted instead: 16 pixels
    // give 12 points.
    FontSize_ = font().pointSize() > 0 ? font().pointSize() : MulDiv(font().pixelSize(), 72, PixelsPerInch);
    // Stored negative, as a character height: 12 points give -16.
    FontHeight_ = -MulDiv(FontSize_, PixelsPerInch, 72);
    ApplyAlignment();
    ApplyColors();
    // AutoSize_ starts true, so the new label fits its caption at once.
    if (AutoSize_)
        adjustSize();
}

void TMapLabel::SetCaption(const QString& caption) {
    setText(caption);
    if (AutoSize_)
        adjustSize();
}

void TMapLabel::SetAlignment(std::int32_t value) {
    Alignment_ = value;
    ApplyAlignment();
}

void TMapLabel::SetLayout(std::int32_t value) {
    Layout_ = value;
    ApplyAlignment();
}

void TMapLabel::SetAutoSize(bool on) {
    AutoSize_ = on;
    if (on)
        adjustSize();
}

void TMapLabel::SetTransparent(bool on) {
    Transparent_ = on;
    ApplyColors();
}

void TMapLabel::SetWordWrap(bool on) {
    setWordWrap(on);
    if (AutoSize_)
        adjustSize();
}

void TMapLabel::SetColor(std::uint32_t color) {
    Color_ = color;
    ApplyColors();
}

void TMapLabel::SetFontColor(std::uint32_t color) {
    FontColor_ = color;
    ApplyColors();
}

std::int32_t TMapLabel::FontHeight() const {
    return FontHeight_;
}

void TMapLabel::SetFontHeight(std::int32_t height) {
    // A height of 0 is ignored and changes nothing.
    if (height == 0)
        return;
    FontHeight_ = height;
    // The sign only survives in FontHeight_: -16 and 16 both set a 16-pixel font and a size of 12
    // points.
    const std::int32_t pixels = height < 0 ? -height : height;
    FontSize_ = MulDiv(pixels, 72, PixelsPerInch);
    QFont f = font();
    f.setPixelSize(pixels);
    ApplyFont(f);
}

void TMapLabel::SetFontSize(std::int32_t points) {
    // Zero or negative sizes are ignored; 12 points set the height to -16.
    if (points <= 0)
        return;
    FontSize_ = points;
    FontHeight_ = -MulDiv(points, PixelsPerInch, 72);
    QFont f = font();
    f.setPointSize(points);
    ApplyFont(f);
}

std::string TMapLabel::FontName() const {
    return font().family().toStdString();
}

void TMapLabel::SetFontName(std::string_view name) {
    QFont f = font();
    f.setFamily(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    ApplyFont(f);
}

void TMapLabel::SetBold(bool on) {
    QFont f = font();
    f.setBold(on);
    ApplyFont(f);
}

void TMapLabel::SetItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    ApplyFont(f);
}

void TMapLabel::SetUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    ApplyFont(f);
}

void TMapLabel::SetStrikeOut(bool on) {
    QFont f = font();
    f.setStrikeOut(on);
    ApplyFont(f);
}

void TMapLabel::SetPitch(std::int32_t pitch) {
    Pitch_ = pitch;
    QFont f = font();
    // Only PitchFixed turns on fixed pitch; the default and variable pitches both clear it.
    f.setFixedPitch(pitch == PitchFixed);
    ApplyFont(f);
}

void TMapLabel::SetChosenFont(const QFont& chosen) {
    SetFontName(chosen.family().toStdString());
    // A font chosen in pixels has no point size and leaves the current size unchanged.
    if (chosen.pointSize() > 0)
        SetFontSize(chosen.pointSize());
    SetBold(chosen.bold());
    SetItalic(chosen.italic());
    SetUnderline(chosen.underline());
    SetStrikeOut(chosen.strikeOut());
}

void TMapLabel::ApplyAlignment() {
    // Unknown alignment and layout values fall back to left and top.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (Alignment_ == AlignRight)
        horizontal = Qt::AlignRight;
    else if (Alignment_ == AlignCenter)
        horizontal = Qt::AlignHCenter;
    Qt::Alignment vertical = Qt::AlignTop;
    if (Layout_ == LayoutCenter)
        vertical = Qt::AlignVCenter;
    else if (Layout_ == LayoutBottom)
        vertical = Qt::AlignBottom;
    setAlignment(horizontal | vertical);
}

void TMapLabel::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Color_));
    p.setColor(QPalette::WindowText, ToQColor(FontColor_));
    setPalette(p);
    // A transparent label does not fill its background, so the parent shows through; the palette
    // still takes both colours.
    setAutoFillBackground(!Transparent_);
}

void TMapLabel::ApplyFont(const QFont& f) {
    setFont(f);
    if (AutoSize_)
        adjustSize();
}

// TText

TText::TText(QWidget* owner, std::int32_t x, std::int32_t y, const QString& text)
    : Owner_(owner), Label_(new TMapLabel(text)) {
    // The label has no parent yet; each setter below resizes it to the caption, because AutoSize
    // is on.
    Label_->move(x, y);
    Label_->SetColor(0xFFFFFF);
    Label_->SetFontName("Tahoma");
    Label_->SetFontSize(16);
    Label_->SetFontColor(0);
    Label_->SetTransparent(false);
}

TText::TText(const TText& source)
    : Owner_(source.Owner_), Label_(new TMapLabel(source.Label_ ? source.Label_->Caption() : QString())) {
    Label_->move(0, 0);
    if (const TMapLabel* from = source.Label_) {
        TMapLabel& to = *Label_;
        // The size is copied before AutoSize; when AutoSize is on, the following setters resize
        // the copy to its text again.
        to.resize(from->width(), from->height());
        to.SetAlignment(from->Alignment());
        to.SetLayout(from->Layout());
        to.SetAutoSize(from->AutoSize());
        to.SetTransparent(from->Transparent());
        to.SetWordWrap(from->WordWrap());
        to.SetColor(from->Color());
        to.SetFontColor(from->FontColor());
        to.SetFontHeight(from->FontHeight());
        to.SetFontName(from->FontName());
        // The font size is set after the height and wins, recomputing the height.
        to.SetFontSize(from->FontSize());
        to.SetBold(from->Bold());
        to.SetItalic(from->Italic());
        to.SetUnderline(from->Underline());
        to.SetStrikeOut(from->StrikeOut());
        to.SetCharset(from->Charset());
        to.SetPitch(from->Pitch());
    }
    // The shared numbers are read one by one; they are not a single consistent snapshot.
    Visible = source.Visible.load();
    MapIndex = source.MapIndex.load();
    Action = source.Action.load();
    ActionParam = source.ActionParam.load();
    // Only the source's lock is taken for the strings; the new object is not yet visible to any
    // other thread.
    std::lock_guard lock(source.TextLock_);
    Basic_ = source.Basic_;
    VideoTag_ = source.VideoTag_;
}

TText::~TText() {
    // If the label was already destroyed elsewhere, the QPointer is null, and deleting null does
    // nothing.
    delete Label_.data();
}

std::string TText::GetProgName() const {
    std::lock_guard lock(TextLock_);
    return ProgName_;
}

void TText::SetProgName(std::string_view text) {
    // Truncated before the lock is taken, so the lock only covers the move.
    std::string value = Utf8Truncate(text, ProgNameSize - 1);
    std::lock_guard lock(TextLock_);
    ProgName_ = std::move(value);
}

std::string TText::GetBasic() const {
    std::lock_guard lock(TextLock_);
    return Basic_;
}

void TText::SetBasic(std::string_view text) {
    std::string value = Utf8Truncate(text, BasicSize - 1);
    std::lock_guard lock(TextLock_);
    Basic_ = std::move(value);
}

std::string TText::GetVideoTag() const {
    std::lock_guard lock(TextLock_);
    return VideoTag_;
}

void TText::SetVideoTag(std::string_view text) {
    std::string value = Utf8Truncate(text, VideoTagSize - 1);
    std::lock_guard lock(TextLock_);
    VideoTag_ = std::move(value);
}

bool TText::HitTest(std::int32_t x, std::int32_t y, std::int32_t currentPage) const {
    if (MapIndex != currentPage || !Label_)
        return false;
    // Held in 64-bit, so left + width cannot overflow.
    const std::int64_t left = Label_->x(), top = Label_->y();
    return left <= x && x <= left + Label_->width() && top <= y && y <= top + Label_->height();
}

void TText::Select() {
    // The flag makes Select and Deselect idempotent, so a second call does not swap the colours
    // back.
    if (Selected_)
        return;
    SwapColors();
    Selected_ = true;
}

void TText::Deselect() {
    if (!Selected_)
        return;
    SwapColors();
    Selected_ = false;
}

void TText::SwapColors() {
    // Without a label nothing swaps, but Select and Deselect still change the flag.
    if (!Label_)
        return;
    const std::uint32_t color = Label_->Color();
    Label_->SetColor(Label_->FontColor());
    Label_->SetFontColor(color);
}

// Map file fields

void ApplyTextFields(TText& text, const TTextFields& fields) {
    // The record fields come first; without a label, nothing else is applied.
    text.Visible = fields.Visible;
    text.MapIndex = fields.MapIndex;
    text.SetProgName(fields.ProgName);
    text.Action = fields.Action;
    text.ActionParam = fields.ActionParam;
    text.SetBasic(fields.Basic);
    text.SetVideoTag(fields.VideoTag);
    TMapLabel* label = text.Label();
    if (!label)
        return;
    // The caption is set before the geometry, so the stored size overrides the auto-size from the
    // caption; SetAutoSize below may resize it again.
    label->SetCaption(QString::fromStdString(fields.Text));
    label->setGeometry(fields.Left, fields.Top, fields.Width, fields.Height);
    label->SetAlignment(fields.Alignment);
    label->SetLayout(fields.Layout);
    label->SetAutoSize(fields.AutoSize);
    label->SetTransparent(fields.Transparent);
    label->SetWordWrap(fields.WordWrap);
    label->SetColor(fields.Color);
    label->SetFontColor(fields.FontColor);
    // The font height comes before the size and is overridden by it.
    label->SetFontHeight(fields.FontHeight);
    label->SetFontName(fields.FontName);
    label->SetFontSize(fields.FontSize);
    label->SetBold(fields.Bold);
    label->SetItalic(fields.Italic);
    label->SetUnderline(fields.Underline);
    label->SetStrikeOut(fields.StrikeOut);
    label->SetCharset(fields.Charset);
    label->SetPitch(fields.Pitch);
}

TTextFields TextFieldsOf(const TText& text) {
    TTextFields fields;
    // The record fields are always filled; the label fields stay at their defaults when the label
    // is gone.
    fields.Visible = text.Visible;
    fields.MapIndex = text.MapIndex;
    fields.ProgName = text.GetProgName();
    fields.Action = text.Action;
    fields.ActionParam = text.ActionParam;
    fields.Basic = text.GetBasic();
    fields.VideoTag = text.GetVideoTag();
    const TMapLabel* label = text.Label();
    if (!label)
        return fields;
    fields.Text = label->Caption().toStdString();
    // isVisible is false while the label's parent is hidden, even if the label itself is not.
    fields.Shown = label->isVisible();
    fields.Top = label->y();
    fields.Left = label->x();
    fields.Width = label->width();
    fields.Height = label->height();
    fields.Alignment = label->Alignment();
    fields.Layout = label->Layout();
    fields.AutoSize = label->AutoSize();
    fields.Transparent = label->Transparent();
    fields.WordWrap = label->WordWrap();
    fields.Color = label->Color();
    fields.FontColor = label->FontColor();
    fields.FontHeight = label->FontHeight();
    fields.FontName = label->FontName();
    fields.FontSize = label->FontSize();
    fields.Bold = label->Bold();
    fields.Italic = label->Italic();
    fields.Underline = label->Underline();
    fields.StrikeOut = label->StrikeOut();
    fields.Charset = label->Charset();
    fields.Pitch = label->Pitch();
    return fields;
}
