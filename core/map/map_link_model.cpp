/*
 * Keeps one map link's look and geometry in step with the two objects it joins. Setting either
 * object runs Default, which picks the line colour, text colour and text from the objects' kinds
 * and pages. Setting an end point runs UpdateBounds, which grows the control around the segment to
 * at least the measured text size. The hit tests read those bounds, so the text hit depends on
 * Width_ and Height_ from the last UpdateBounds. RefreshLinks resets every link given to it, then
 * turns red the text of links whose targets clash.
 */
#include "core/map/map_link_model.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"

#include <algorithm>
#include <cmath>

namespace {

// Kinds whose target carries a number in the first byte of its kind area.
bool HasNumber(std::uint8_t kind) {
    return kind == KindSecurityLoop || kind == KindVoiceBlock || kind == KindKeyReader;
}

int NumberOf(const TGraphPoint& target) {
    // The byte is stored 0-based and the shown number adds one, so a stored 0 reads as 1; SetValue
    // writes number - 1 back.
    return target.GetKindAreaByte(0) + 1;
}

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v >= low && v <= high;
}

// The span of one axis: the control's start and length.
void FitAxis(std::int32_t a, std::int32_t b, std::int32_t pen, std::int32_t minimum, std::int32_t& start,
             std::int32_t& length) {
    // Example: ends 10 and 50 with pen 1 give span 42 from low 9. With minimum 60 the span grows
    // to 60 and low moves back by 9 to 0, so start is -6 and length 72, a margin of six on each
    // side.
    std::int32_t span = std::max(a, b) - std::min(a, b) + 2 * pen;
    std::int32_t low = std::min(a, b) - pen;
    if (span < minimum) {
        low -= (minimum - span) / 2;
        span = minimum;
    }
    start = low - 6;
    length = span + 12;
}

} // namespace

bool AreLinkedBlocks(const TGraphPoint& a, const TGraphPoint& b) {
    if (!a.IsType(KindLiftBlock) || !b.IsType(KindLiftBlock))
        return false;
    // Compares addresses, so the linked block must be the very object passed, not one with equal
    // fields.
    return a.GetLinkedBlock().get() == &b || b.GetLinkedBlock().get() == &a;
}

std::shared_ptr<TGraphPoint> TMapLinkModel::GetFrom() const {
    auto p = From_.lock();
    // A locked pointer that IsValidPoint rejects also reads as none, so callers only need to test
    // for null.
    return IsValidPoint(p) ? p : nullptr;
}

std::shared_ptr<TGraphPoint> TMapLinkModel::GetTo() const {
    auto p = To_.lock();
    return IsValidPoint(p) ? p : nullptr;
}

void TMapLinkModel::SetFrom(const std::shared_ptr<TGraphPoint>& object) {
    From_ = object;
    Default();
}

void TMapLinkModel::SetTo(const std::shared_ptr<TGraphPoint>& object) {
    To_ = object;
    Default();
}

void TMapLinkModel::SetStart(TLinePoint point) {
    // An unchanged point skips the bounds work and BoundsChanged.
    if (point == Start_)
        return;
    Start_ = point;
    UpdateBounds();
}

void TMapLinkModel::SetEnd(TLinePoint point) {
    if (point == End_)
        return;
    End_ = point;
    UpdateBounds();
}

// Sets both ends before one recomputation of the bounds, even when neither end changed.
void TMapLinkModel::Set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    Start_ = {x1, y1};
    End_ = {x2, y2};
    UpdateBounds();
}

void TMapLinkModel::SetTextColor(std::uint32_t colour) {
    if (colour == TextColor_)
        return;
    TextColor_ = colour;
    LookChanged();
}

void TMapLinkModel::SetSelected(bool selected) {
    if (selected == Selected_)
        return;
    Selected_ = selected;
    LookChanged();
}

std::int32_t TMapLinkModel::GetLen() const {
    const double dx = static_cast<double>(End_.X) - Start_.X;
    const double dy = static_cast<double>(End_.Y) - Start_.Y;
    // Works in double so the squares of large int32 differences cannot overflow; ends (0,0) and
    // (3,5) give sqrt(34) = 5.83, so 5.
    return static_cast<std::int32_t>(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

bool TMapLinkModel::GetValue(int& number) const {
    // Zeroed first, so a false return never leaves the caller's old value.
    number = 0;
    const auto to = GetTo();
    if (!to || !HasNumber(to->Type))
        return false;
    number = NumberOf(*to);
    return true;
}

bool TMapLinkModel::SetValue(int number) {
    const auto to = GetTo();
    if (!to) {
        // A missing target still resets the look, which gives a red line.
        Default();
        return false;
    }
    // The same number returns false without touching the target or the look.
    if (!HasNumber(to->Type) || number == NumberOf(*to))
        return false;
    // The cast keeps only the low byte of number - 1; GetMinMax gives the range the number is
    // offered in.
    to->SetKindAreaByte(0, static_cast<std::uint8_t>(number - 1));
    Default();
    return true;
}

bool TMapLinkModel::GetMinMax(int& minimum, int& maximum) const {
    minimum = 0;
    maximum = 0;
    const auto from = GetFrom();
    const auto to = GetTo();
    if (!from || !to)
        return false;
    const std::uint8_t source = from->Type;
    int top = 0;
    // The top depends on both kinds; a pair not listed leaves 0, and the call returns false with
    // both bounds 0.
    switch (to->Type) {
    case KindSecurityLoop:
        if (source == KindLiftBlock)
            top = 5;
        else if (source == KindConcentrator || source == KindAccessBlock || source == KindSensorConcentrator)
            top = 8;
        else if (source == KindEmergencyBlock)
            top = 3;
        break;
    case KindVoiceBlock:
        top = source == KindLiftBlock ? 3 : 0;
        break;
    case KindKeyReader:
        top = source == KindLiftBlock ? 5 : 0;
        break;
    default:
        break;
    }
    if (top == 0)
        return false;
    minimum = 1;
    maximum = top;
    return true;
}

std::string TMapLinkModel::GetDefaultText() const {
    const auto from = GetFrom();
    const auto to = GetTo();
    if (!from || !to)
        return {};
    // A linked lift-block pair is tested before the target kind, so its text wins over any kind
    // text.
    if (AreLinkedBlocks(*from, *to))
        return "А";
    switch (to->Type) {
    case KindSecurityLoop:
        // Numbered kinds append the 1-based number, so a stored byte 2 gives a 3 after the prefix.
        return "X" + std::to_string(NumberOf(*to));
    case KindVoiceBlock:
        return "ПУ" + std::to_string(NumberOf(*to));
    case KindTemperatureSensor:
        return "T";
    case KindLightingControl:
        return "У";
    case KindKeyReader:
        return "TM" + std::to_string(NumberOf(*to));
    default:
        return {};
    }
}

std::uint32_t TMapLinkModel::GetDefaultTextColor() const {
    const auto from = GetFrom();
    const auto to = GetTo();
    if (!from || !to)
        return Red;
    if (AreLinkedBlocks(*from, *to))
        return LinkedBlue;
    switch (to->Type) {
    case KindSecurityLoop:
        // CallShleif holds the called loop's 1-based number with 0 as none, so it compares
        // directly with NumberOf.
        if (from->IsType(KindLiftBlock) && from->CallShleif != 0 && from->CallShleif == NumberOf(*to))
            return Olive;
        return Lime;
    case KindVoiceBlock:
        return Aqua;
    case KindTemperatureSensor:
        return Peach;
    case KindLightingControl:
        return Pink;
    case KindKeyReader:
        return White;
    default:
        return Fuchsia;
    }
}

void TMapLinkModel::Default() {
    const auto from = GetFrom();
    const auto to = GetTo();
    LineWidth_ = 1;
    // No target, or a target whose MapIndex differs from the source's, gives a red line; a target
    // without a source gives black.
    LineColor_ = !to || (from && from->MapIndex != to->MapIndex) ? Red : Black;
    // SetTextColor may already fire LookChanged before Text_ is set; the last LookChanged covers
    // the new text too.
    SetTextColor(GetDefaultTextColor());
    Text_ = GetDefaultText();
    LookChanged();
}

void TMapLinkModel::UpdateBounds() {
    // Without a parent there is no window to measure text, so a fixed 32 by 16 minimum is used.
    if (!HasParent()) {
        SetWidthHeight(32, 16);
        return;
    }
    // An empty text is sized by SampleText, so the box has room for a number; the extra 2 matches
    // the text box of GetTextPoint and IsTextPointed.
    const TLinkSize text = MeasureText(Text_.empty() ? SampleText : std::string_view(Text_));
    SetWidthHeight(text.Width + 2, text.Height + 2);
}

void TMapLinkModel::SetWidthHeight(std::int32_t minWidth, std::int32_t minHeight) {
    FitAxis(Start_.X, End_.X, LineWidth_, minWidth, Left_, Width_);
    FitAxis(Start_.Y, End_.Y, LineWidth_, minHeight, Top_, Height_);
    BoundsChanged();
}

bool TMapLinkModel::IsStartPointed(std::int32_t x, std::int32_t y) const {
    // The square runs 6 before and 8 after the start on each axis, so a start at (100,100) is hit
    // for x and y from 94 to 108.
    return InRange(x, Start_.X - 6, Start_.X + 8) && InRange(y, Start_.Y - 6, Start_.Y + 8);
}

bool TMapLinkModel::IsLinkPointed(std::int32_t x, std::int32_t y) const {
    // The end's box runs 7 before to 5 after on x and 6 either side on y.
    return InRange(x, End_.X - 7, End_.X + 5) && InRange(y, End_.Y - 6, End_.Y + 6);
}

bool TMapLinkModel::TextBoxFits(TLinkSize text) const {
    // Either axis alone is enough: 24 of width or 16 of height beyond the text.
    return Width_ >= text.Width + 24 || Height_ >= text.Height + 16;
}

TLinePoint TMapLinkModel::GetTextPoint() const {
    const TLinkSize text = MeasureText(Text_);
    // Centres the text box, text size plus 2, in the bounds; Left 0, Width 72 and text width 30
    // give x 20.
    return {Left_ + (Width_ - text.Width - 2) / 2, Top_ + (Height_ - text.Height - 2) / 2};
}

bool TMapLinkModel::IsTextPointed(std::int32_t x, std::int32_t y) const {
    if (Text_.empty())
        return false;
    const TLinkSize text = MeasureText(Text_);
    // A box that is not shown cannot be hit, even where the point lies on its area.
    if (!TextBoxFits(text))
        return false;
    const TLinePoint box = GetTextPoint();
    return InRange(x, box.X, box.X + text.Width + 2) && InRange(y, box.Y, box.Y + text.Height + 2);
}

void TMapLinkModel::MouseDownFunction(std::int32_t x, std::int32_t y) {
    // A handler may move the link's ends; each test sees the link as the press found it.
    const bool start = IsStartPointed(x, y);
    const bool text = IsTextPointed(x, y);
    const bool end = IsLinkPointed(x, y);
    if (OnStartClick && start)
        OnStartClick(*this);
    if (OnTextClick && text)
        OnTextClick(*this);
    if (OnEndClick && end)
        OnEndClick(*this);
}

TLinkSize TMapLinkModel::MeasureText(std::string_view text) const {
    // Without a window: 6 pixels a character, 13 high.
    std::int32_t chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes, so a two-byte letter counts once and
    // adds 6 pixels.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++chars;
    return {chars * 6, 13};
}

void RefreshLinks(std::span<TMapLinkModel* const> links) {
    // Defaults come first, so only the clashes found in this pass stay red.
    for (TMapLinkModel* link : links)
        link->Default();
    // Each unordered pair is compared once, and both links of a clash turn red, so a link in
    // several clashes is set more than once.
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto a = links[i]->GetTo();
        if (!a)
            continue;
        for (std::size_t j = i + 1; j < links.size(); ++j) {
            const auto b = links[j]->GetTo();
            if (!b || b->Type != a->Type)
                continue;
            const std::uint8_t kind = a->Type;
            // Temperature sensors and lighting controls clash on kind alone, numbered kinds only
            // on equal numbers, and other kinds never clash.
            const bool clash = kind == KindTemperatureSensor || kind == KindLightingControl ||
                               (HasNumber(kind) && NumberOf(*a) == NumberOf(*b));
            if (clash) {
                links[i]->SetTextColor(TMapLinkModel::Red);
                links[j]->SetTextColor(TMapLinkModel::Red);
            }
        }
    }
}
