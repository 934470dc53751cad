/*
 * Integer helpers for map editing: key steps, caption offsets, the rubber band, and the four
 * corner handles of the selection frame. Handle places sit 4 pixels up and left of the frame's
 * corners. PlaceHandles and FrameOfHandles convert between that form and the frame, so a round
 * trip gives the same frame back.
 */
#include "mainwindow/editing/edit_geometry.h"

#include <algorithm>
#include <cstdlib>

TEditPoint CursorStep(NavKey key) {
    switch (key) {
    case NavKey::PageUp:
        return {1, -1};
    case NavKey::PageDown:
        return {1, 1};
    case NavKey::End:
        return {-1, 1};
    case NavKey::Home:
        return {-1, -1};
    case NavKey::Left:
        return {-1, 0};
    case NavKey::Up:
        return {0, -1};
    case NavKey::Right:
        return {1, 0};
    case NavKey::Down:
        return {0, 1};
    case NavKey::None:
        break;
    }
    return {};
}

std::optional<TEditPoint> SelectionStep(NavKey key, std::int32_t frameLeft, std::int32_t frameTop) {
    if (key == NavKey::None)
        return std::nullopt;
    const TEditPoint step = CursorStep(key);
    // A step up or left is refused once that frame edge is at -5 or beyond. Home with frameLeft -5
    // and frameTop 10 gives none, although the upward half alone would be allowed.
    if (step.Y < 0 && frameTop <= -5)
        return std::nullopt;
    if (step.X < 0 && frameLeft <= -5)
        return std::nullopt;
    return step;
}

std::int8_t ClampCaptionOffset(std::int32_t value) {
    // Values outside the byte are clamped: 200 becomes 127 and -300 becomes -128.
    return static_cast<std::int8_t>(std::clamp(value, -128, 127));
}

TEditRect RubberBand(TEditPoint anchor, TEditPoint cursor) {
    // Width and height are never negative, whichever way the cursor went. Anchor (50, 40) with
    // cursor (20, 60) gives left 20, top 40, width 30, height 20.
    return {std::min(anchor.X, cursor.X), std::min(anchor.Y, cursor.Y), std::abs(cursor.X - anchor.X),
            std::abs(cursor.Y - anchor.Y)};
}

THandlePlaces PlaceHandles(const TEditRect& frame) {
    const std::int32_t left = frame.Left - 4, top = frame.Top - 4;
    const std::int32_t right = frame.Left + frame.Width - 4, bottom = frame.Top + frame.Height - 4;
    return {TEditPoint{left, top}, TEditPoint{right, top}, TEditPoint{left, bottom},
            TEditPoint{right, bottom}};
}

THandlePlaces MoveHandle(THandlePlaces h, int tag, std::int32_t dx, std::int32_t dy) {
    if (tag < HandleLT || tag > HandleRB)
        return h;
    TEditPoint& grabbed = h[static_cast<std::size_t>(tag - 1)];
    grabbed.X += dx;
    grabbed.Y += dy;
    // The partner on the same vertical side, then the one on the same horizontal side.
    static constexpr int vertical[] = {0, HandleLB, HandleRB, HandleLT, HandleRT};
    static constexpr int horizontal[] = {0, HandleRT, HandleLT, HandleRB, HandleLB};
    // Dragging RB (tag 4): vertical[4] is RT, which takes RB's X, and horizontal[4] is LB, which
    // takes RB's Y. LT is untouched, so the opposite corner stays fixed.
    h[static_cast<std::size_t>(vertical[tag] - 1)].X = grabbed.X;
    h[static_cast<std::size_t>(horizontal[tag] - 1)].Y = grabbed.Y;
    return h;
}

TEditRect FrameOfHandles(const THandlePlaces& h) {
    const TEditPoint lt = h[HandleLT - 1];
    // Width or height goes negative when a handle passes its opposite one. SetFrameRect clamps
    // them at zero for the widget.
    return {lt.X + 4, lt.Y + 4, h[HandleRT - 1].X - lt.X, h[HandleLB - 1].Y - lt.Y};
}

bool InMapArea(TEditPoint p, std::int32_t clientWidth, std::int32_t clientHeight) {
    return p.X >= 0 && p.X <= clientWidth - 32 && p.Y >= 0 && p.Y <= clientHeight - 32;
}

TEditPoint LimitedMove(TEditPoint place, TEditPoint offset, std::int32_t pictureWidth,
                       std::int32_t pictureHeight, std::int32_t rightLimit, std::int32_t bottomLimit) {
    // Only the upper bound applies. Place (100, 50) plus offset (500, 0), with picture width 32
    // and right limit 400, gives x 368.
    return {std::min(place.X + offset.X, rightLimit - pictureWidth),
            std::min(place.Y + offset.Y, bottomLimit - pictureHeight)};
}
