/*
 * Works out where a record's picture and caption lie, and the hit, selection and grid tests, from
 * Left, Top, the picture list's size and the displacements. A record without a picture list counts
 * as 0 by 0, so its rectangle shrinks to the point (Left, Top).
 */
#include "core/map/point_geometry.h"

#include "core/record/graph_point.h"
#include "core/record/image_list.h"
#include "core/record/point_bits.h"

#include <cstdint>
#include <limits>

bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2) {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

std::int32_t ImageWidth(const TGraphPoint& p) {
    // A null list means a size of 0, which keeps every rectangle and centre defined.
    const TImageList* images = p.Images;
    return images ? images->Width() : 0;
}

std::int32_t ImageHeight(const TGraphPoint& p) {
    const TImageList* images = p.Images;
    return images ? images->Height() : 0;
}

TPointRect PictureRect(const TGraphPoint& p) {
    const std::int32_t left = p.Left;
    const std::int32_t top = p.Top;
    return {left, top, left + ImageWidth(p), top + ImageHeight(p)};
}

bool HasValidPicture(const TGraphPoint& p) {
    const TImageList* images = p.Images;
    const std::int32_t index = p.PictureIndex;
    // The index must lie from 0 to Count() - 1; a negative index or a missing list means no valid
    // picture.
    return images && index >= 0 && index < images->Count();
}

std::int32_t CaptionX(const TGraphPoint& p) {
    return p.Left + p.Displacement;
}

std::int32_t CaptionY(const TGraphPoint& p) {
    return p.Top + ImageHeight(p) + p.DisplacementY;
}

TPointRect CaptionRect(const TGraphPoint& p, std::int32_t textWidth, std::int32_t textHeight) {
    if (p.Owner == HWND{})
        return {};
    const std::int32_t x = CaptionX(p);
    const std::int32_t y = CaptionY(p);
    // A 40 by 12 text whose caption starts at (10, 50) gives the rectangle (10, 50, 53, 64).
    return {x, y, x + textWidth + 3, y + textHeight + 2};
}

bool IsOnPage(const TGraphPoint& p, std::int32_t currentPage) {
    return p.MapIndex == currentPage;
}

bool HitPicture(const TGraphPoint& p, std::int32_t currentPage, std::int32_t x, std::int32_t y) {
    // A hidden record, a record on another page, or one whose picture index is out of range is
    // never hit.
    if (!IsOnPage(p, currentPage) || !p.IsShown() || !HasValidPicture(p))
        return false;
    const TPointRect r = PictureRect(p);
    return PointInRect(x, y, r.Left, r.Top, r.Right, r.Bottom);
}

bool HitCaption(const TGraphPoint& p, std::int32_t currentPage, const TPointRect& captionRect, std::int32_t x,
                std::int32_t y) {
    // A CaptionShown of 0 means the caption is hidden, so it cannot be hit.
    if (!IsOnPage(p, currentPage) || !p.IsShown() || p.CaptionShown == 0)
        return false;
    return PointInRect(x, y, captionRect.Left, captionRect.Top, captionRect.Right, captionRect.Bottom);
}

bool IntersectsRect(const TGraphPoint& p, std::int32_t currentPage, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2) {
    if (!IsOnPage(p, currentPage))
        return false;
    const TPointRect r = PictureRect(p);
    // Only the four corners are tested, so a band drawn wholly inside a picture selects nothing.
    return PointInRect(r.Left, r.Top, x1, y1, x2, y2) || PointInRect(r.Right, r.Top, x1, y1, x2, y2) ||
           PointInRect(r.Left, r.Bottom, x1, y1, x2, y2) || PointInRect(r.Right, r.Bottom, x1, y1, x2, y2);
}

std::int32_t CenterX(const TGraphPoint& p) {
    return p.Left + ImageWidth(p) / 2;
}

std::int32_t CenterY(const TGraphPoint& p) {
    return p.Top + ImageHeight(p) / 2;
}

std::int32_t SnapToGridValue(std::int32_t c, std::int32_t step) {
    if (step < 1)
        return c;
    // Division truncates toward zero, so a negative remainder is never above half the step and
    // negative values round toward zero: -17 with step 10 gives -10. Positive values round to the
    // nearest multiple: 17 gives 20, and 15 gives 10.
    const std::int32_t q = c / step;
    const std::int32_t r = c % step;
    // The value is computed in 64 bits so that rounding up can pass INT32_MAX. For example,
    // 2147483647 with step 10 would become 2147483650 and is brought back to 2147483640.
    std::int64_t snapped = std::int64_t{step} * q;
    if (r > step / 2)
        snapped += step;
    // The last multiple below the largest coordinate, should rounding up pass it.
    if (snapped > std::numeric_limits<std::int32_t>::max())
        snapped -= step;
    return static_cast<std::int32_t>(snapped);
}

void SnapToGrid(TGraphPoint& p, std::int32_t stepX, std::int32_t stepY) {
    p.SetPosition(SnapToGridValue(p.Left, stepX), SnapToGridValue(p.Top, stepY));
}

void ApplyCaptionHidden(TGraphPoint& p) {
    p.CaptionShown = (p.Attrib & AttribBit::CaptionHidden) == 0 ? 1 : 0;
}

bool SetImages(TGraphPoint& p, const TImageList* list) {
    // A null list or the same list leaves the record untouched, and false tells the caller to skip
    // the repaint.
    if (list == nullptr || p.Images == list)
        return false;
    p.Images = list;
    return true;
}
