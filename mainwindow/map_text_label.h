#pragma once
// Free texts of the map: a label with the look that the map file stores, and the text record that owns it
// with its program name, page and click action.
#include "core/map/map_page_text.h"
#include "core/record/shared_value.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// The visible label of a map text. Colours are stored colour values (red in the low byte).
class TMapLabel : public QLabel {
    Q_OBJECT

public:
    enum : std::int32_t { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
    enum : std::int32_t { LayoutTop = 0, LayoutCenter = 1, LayoutBottom = 2 };
    enum : std::int32_t { PitchDefault = 0, PitchVariable = 1, PitchFixed = 2 };

    // Auto-sized, not transparent, left and top aligned, without word wrap, in the default font.
    explicit TMapLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    std::int32_t Alignment() const { return Alignment_; }
    void SetAlignment(std::int32_t value);
    std::int32_t Layout() const { return Layout_; }
    void SetLayout(std::int32_t value);
    bool AutoSize() const { return AutoSize_; }
    void SetAutoSize(bool on);
    bool Transparent() const { return Transparent_; }
    void SetTransparent(bool on);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool on);
    std::uint32_t Color() const { return Color_; }
    void SetColor(std::uint32_t color);
    std::uint32_t FontColor() const { return FontColor_; }
    void SetFontColor(std::uint32_t color);

    // Font height as the map file keeps it: negative, the characters' height in pixels; positive, the cell
    // height. Setting the height sets the size and the other way round (96 pixels to the inch).
    std::int32_t FontHeight() const;
    void SetFontHeight(std::int32_t height);
    std::int32_t FontSize() const { return FontSize_; }
    void SetFontSize(std::int32_t points);
    std::string FontName() const;
    void SetFontName(std::string_view name);
    bool Bold() const { return font().bold(); }
    void SetBold(bool on);
    bool Italic() const { return font().italic(); }
    void SetItalic(bool on);
    bool Underline() const { return font().underline(); }
    void SetUnderline(bool on);
    bool StrikeOut() const { return font().strikeOut(); }
    void SetStrikeOut(bool on);
    // Kept for the map file; the text is Unicode whatever it says.
    std::uint8_t Charset() const { return Charset_; }
    void SetCharset(std::uint8_t charset) { Charset_ = charset; }
    std::int32_t Pitch() const { return Pitch_; }
    void SetPitch(std::int32_t pitch);
    // Takes the family, point size (when it has one) and styles of a font chosen in the font dialog.
    void SetChosenFont(const QFont& font);

private:
    void ApplyAlignment();
    void ApplyColors();
    void ApplyFont(const QFont& font);

    std::int32_t Alignment_ = AlignLeft;
    std::int32_t Layout_ = LayoutTop;
    bool AutoSize_ = true;
    bool Transparent_ = false;
    std::uint32_t Color_ = 0xFFFFFF;
    std::uint32_t FontColor_ = 0;
    std::int32_t FontHeight_ = 0;
    std::int32_t FontSize_ = 0;
    std::uint8_t Charset_ = 1; // default character set
    std::int32_t Pitch_ = PitchDefault;
};

// Click actions of a map text.
enum : std::int32_t {
    TextActionNone = 0,
    TextActionGoToPage = 1,
    TextActionShowWindow = 2,
    TextActionSaveMaps = 3,
    TextActionExit = 4,
    TextActionRunProgram = 5,
    TextActionShowParameter = 6,
    TextActionShowCamera = 7,
};

// One free text of a map page. The numbers may be read from any thread; the texts are behind a lock.
class TText {
public:
    static constexpr std::size_t ProgNameSize = 32; // 31 characters
    static constexpr std::size_t BasicSize = 128;   // 127 characters
    static constexpr std::size_t VideoTagSize = 128;

    // A label on the owner at (x, y) with the text: white background, black 16-point Tahoma, not
    // transparent; shown, page 0, no action. The caller gives the label its parent.
    TText(QWidget* owner, std::int32_t x, std::int32_t y, const QString& text);
    // A copy of the source's label and settings at (0, 0) on the source's owner, without its program
    // name and not selected.
    TText(const TText& source);
    ~TText();
    TText& operator=(const TText&) = delete;

    TMapLabel* Label() const { return Label_; }
    QWidget* Owner() const { return Owner_; }

    std::string GetProgName() const;
    void SetProgName(std::string_view text);
    std::string GetBasic() const;
    void SetBasic(std::string_view text);
    std::string GetVideoTag() const;
    void SetVideoTag(std::string_view text);

    SharedValue<std::int32_t> MapIndex = 0;
    SharedValue<bool> Visible = true;
    SharedValue<std::int32_t> Action = TextActionNone;
    SharedValue<std::int32_t> ActionParam = 0;

    // The point lies in the label, edges included, and the text is on the current page.
    bool HitTest(std::int32_t x, std::int32_t y, std::int32_t currentPage) const;
    bool Selected() const { return Selected_; }
    // Shows the text selected (colours swapped) / as it is.
    void Select();
    void Deselect();
    // Exchanges background and font colour.
    void SwapColors();

private:
    QPointer<QWidget> Owner_;
    QPointer<TMapLabel> Label_;
    mutable std::mutex TextLock_;
    std::string ProgName_, Basic_, VideoTag_;
    bool Selected_ = false;
};

// Gives the text and its label the fields read from a map file, in the file's order: the font size comes
// after the font height and wins, each style is set or cleared. The label's parent and visibility stay the
// caller's.
void ApplyTextFields(TText& text, const TTextFields& fields);
// The fields of the text and its label as the map file stores them.
TTextFields TextFieldsOf(const TText& text);
