#pragma once
// Where a map object lies on its page: its picture and caption rectangles, its centre, the map editor's
// hit tests, rubber-band selection and grid snapping. The caption's text size comes from the window side
// (the caption font), so everything here is plain arithmetic on the record.
#include <cstdint>

class TGraphPoint;
class TImageList;

// A rectangle as the map keeps it: Right and Bottom are one past the last pixel when drawn, but the hit
// tests count them in.
struct TPointRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    bool operator==(const TPointRect&) const = default;
};

// x1 <= x <= x2 and y1 <= y <= y2.
bool PointInRect(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2);

// Size of one picture of the record's list; 0 without a list.
std::int32_t ImageWidth(const TGraphPoint& p);
std::int32_t ImageHeight(const TGraphPoint& p);
// (Left, Top, Left + picture width, Top + picture height).
TPointRect PictureRect(const TGraphPoint& p);
// The record's picture index names a picture of its list.
bool HasValidPicture(const TGraphPoint& p);

// Caption position: Left + Displacement; Top + picture height + DisplacementY.
std::int32_t CaptionX(const TGraphPoint& p);
std::int32_t CaptionY(const TGraphPoint& p);
// The caption rectangle for a caption text of the given size in the caption font: 3 pixels wider and
// 2 higher than the text; the empty rectangle for a record without an owner window.
TPointRect CaptionRect(const TGraphPoint& p, std::int32_t textWidth, std::int32_t textHeight);

// The record's page is the current page.
bool IsOnPage(const TGraphPoint& p, std::int32_t currentPage);
// On the current page, shown, a valid picture, and (x, y) on the picture, edges included.
bool HitPicture(const TGraphPoint& p, std::int32_t currentPage, std::int32_t x, std::int32_t y);
// On the current page, shown, the caption shown, and (x, y) in the caption rectangle, edges included.
bool HitCaption(const TGraphPoint& p, std::int32_t currentPage, const TPointRect& captionRect, std::int32_t x,
                std::int32_t y);
// On the current page and a corner of the picture inside (x1, y1, x2, y2): rubber-band selection.
bool IntersectsRect(const TGraphPoint& p, std::int32_t currentPage, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2);

// Centre of the picture (Left / Top without a list).
std::int32_t CenterX(const TGraphPoint& p);
std::int32_t CenterY(const TGraphPoint& p);

// The nearest multiple of the step, a remainder of exactly half the step rounding down; a step below 1
// means no grid and leaves the coordinate.
std::int32_t SnapToGridValue(std::int32_t c, std::int32_t step);
// Moves Left and Top to the grid; no redraw.
void SnapToGrid(TGraphPoint& p, std::int32_t stepX, std::int32_t stepY);

// CaptionShown := not Attrib bit 14.
void ApplyCaptionHidden(TGraphPoint& p);
// Stores a picture list that is not null and differs from the record's; true when stored, and the caller
// then repaints the object.
bool SetImages(TGraphPoint& p, const TImageList* list);
