#pragma once
// A line of the map's links view as plain data: its two ends, the objects it joins (weakly held), the look
// derived from their kinds (text, colours), the number it edits in the target, and its bounds and hit
// tests for the text size the window measures. The window side draws it and routes the mouse.
#include "core/map/rubber_line.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TGraphPoint;

struct TLinkSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

class TMapLinkModel {
public:
    // Stored colour values, red in the low byte.
    static constexpr std::uint32_t Red = 0x0000FF;
    static constexpr std::uint32_t Black = 0x000000;
    static constexpr std::uint32_t Yellow = 0x00FFFF;
    static constexpr std::uint32_t LinkedBlue = 0xFF0000;
    static constexpr std::uint32_t Olive = 0x008080;
    static constexpr std::uint32_t Lime = 0x00FF00;
    static constexpr std::uint32_t Aqua = 0xFFFF00;
    static constexpr std::uint32_t Peach = 0x8CC6FF;
    static constexpr std::uint32_t Pink = 0xFBACFD;
    static constexpr std::uint32_t White = 0xFFFFFF;
    static constexpr std::uint32_t Fuchsia = 0xFF00FF;
    // The sample text that sizes a link without a text.
    static constexpr std::string_view SampleText = "-99,9";

    using Handler = std::function<void(TMapLinkModel&)>;

    TMapLinkModel() = default;
    virtual ~TMapLinkModel() = default;
    TMapLinkModel(const TMapLinkModel&) = delete;
    TMapLinkModel& operator=(const TMapLinkModel&) = delete;

    // The objects; a removed object reads as none.
    std::shared_ptr<TGraphPoint> GetFrom() const;
    std::shared_ptr<TGraphPoint> GetTo() const;
    // Store the object and apply the defaults.
    void SetFrom(const std::shared_ptr<TGraphPoint>& object);
    void SetTo(const std::shared_ptr<TGraphPoint>& object);

    TLinePoint GetStart() const { return Start_; }
    TLinePoint GetEnd() const { return End_; }
    // A changed point is stored and the bounds recomputed.
    void SetStart(TLinePoint point);
    void SetEnd(TLinePoint point);
    void Set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    std::uint32_t GetTextColor() const { return TextColor_; }
    void SetTextColor(std::uint32_t colour);
    bool GetSelected() const { return Selected_; }
    void SetSelected(bool selected);
    std::uint32_t GetLineColor() const { return LineColor_; }
    std::int32_t GetLineWidth() const { return LineWidth_; }
    const std::string& GetText() const { return Text_; }

    // Length of the segment, truncated toward zero.
    std::int32_t GetLen() const;

    // The target's number (1-based) and its range by the kinds of the two objects.
    bool GetValue(int& number) const;
    bool SetValue(int number);
    bool GetMinMax(int& minimum, int& maximum) const;

    std::string GetDefaultText() const;
    std::uint32_t GetDefaultTextColor() const;
    // Line width 1, red line when the target is missing or on another page, the default text colour
    // and text. The bounds stay.
    void Default();

    // Bounds of the control in map coordinates.
    std::int32_t Left() const { return Left_; }
    std::int32_t Top() const { return Top_; }
    std::int32_t Width() const { return Width_; }
    std::int32_t Height() const { return Height_; }
    void UpdateBounds();
    void SetWidthHeight(std::int32_t minWidth, std::int32_t minHeight);

    // Hit tests in map coordinates, bounds included.
    bool IsStartPointed(std::int32_t x, std::int32_t y) const;
    bool IsLinkPointed(std::int32_t x, std::int32_t y) const;
    bool IsTextPointed(std::int32_t x, std::int32_t y) const;
    bool IsPointed(std::int32_t x, std::int32_t y) const {
        return IsTextPointed(x, y) || IsLinkPointed(x, y);
    }
    // Top-left corner of the text box in map coordinates.
    TLinePoint GetTextPoint() const;
    // The box is shown for a text of that size (without the blanks of the label).
    bool TextBoxFits(TLinkSize text) const;

    // A press at (x, y) of the map: the start, text and end handlers, each when set and hit.
    void MouseDownFunction(std::int32_t x, std::int32_t y);

    Handler OnTextClick;
    Handler OnEndClick;
    Handler OnStartClick;

protected:
    // The size of a text in the link's font; the window measures it.
    virtual TLinkSize MeasureText(std::string_view text) const;
    // Whether the link has a parent to be drawn on.
    virtual bool HasParent() const { return false; }
    virtual void BoundsChanged() {}
    // The look changed: repaint at once.
    virtual void LookChanged() {}

private:
    std::weak_ptr<TGraphPoint> From_;
    std::weak_ptr<TGraphPoint> To_;
    TLinePoint Start_;
    TLinePoint End_;
    std::uint32_t TextColor_ = 0;
    bool Selected_ = false;
    std::uint32_t LineColor_ = 0;
    std::int32_t LineWidth_ = 0;
    std::string Text_;
    std::int32_t Left_ = 0, Top_ = 0, Width_ = 0, Height_ = 0;
};

// Both are lift blocks and one is the other's linked block.
bool AreLinkedBlocks(const TGraphPoint& a, const TGraphPoint& b);

// The defaults of every link, then red boxes on both links of every pair whose targets clash: security
// loops, voice panels or key readers of one kind with the same number, and any two temperature sensors or
// two lighting controls.
void RefreshLinks(std::span<TMapLinkModel* const> links);
