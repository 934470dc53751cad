#pragma once
// Arithmetic of map editing: cursor steps of the navigation keys, caption offsets, the rubber band, the
// selection frame and its corner handles, and the limits of moves. No Qt.
#include <array>
#include <cstdint>
#include <optional>

struct TEditPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TEditPoint&) const = default;
};

struct TEditRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TEditRect&) const = default;
};

// The navigation keys that move with Shift.
enum class NavKey { None, PageUp, PageDown, End, Home, Left, Up, Right, Down };

// One pixel of StepCursorByKey: Page Up (+1, -1), Page Down (+1, +1), End (-1, +1), Home (-1, -1), the
// arrows along their axis; other keys (0, 0).
TEditPoint CursorStep(NavKey key);

// The step of the selection by a key: Up, Home and Page Up go up, Down, End and Page Down down, Left, Home
// and End left, Right, Page Up and Page Down right. None when the key would take the frame's top or left
// past -5 (the whole key does nothing then); no limit to the right and at the bottom.
std::optional<TEditPoint> SelectionStep(NavKey key, std::int32_t frameLeft, std::int32_t frameTop);

// A caption offset kept in its signed byte: -128 .. 127.
std::int8_t ClampCaptionOffset(std::int32_t value);

// The rubber band from the anchor to the cursor.
TEditRect RubberBand(TEditPoint anchor, TEditPoint cursor);

// The smallest rubber band that selects: 8 pixels each way.
inline constexpr std::int32_t MinimumBand = 8;

// The corner handles' tags and their place: the left-top corner of each 9 x 9 image sits 4 pixels up and
// left of the frame's corner.
enum HandleTag : int { HandleNone = 0, HandleLT = 1, HandleRT = 2, HandleLB = 3, HandleRB = 4 };
inline constexpr std::int32_t HandleSize = 9;
using THandlePlaces = std::array<TEditPoint, 4>; // indexed by tag - 1
THandlePlaces PlaceHandles(const TEditRect& frame);
// The grabbed handle moved by (dx, dy): the handle sharing its vertical side takes its left, the one sharing
// its horizontal side its top.
THandlePlaces MoveHandle(THandlePlaces handles, int tag, std::int32_t dx, std::int32_t dy);
// The frame the handles span.
TEditRect FrameOfHandles(const THandlePlaces& handles);

// x from 0 to width - 32 and y from 0 to height - 32, limits included: where objects moved along with a
// dragged one may go.
bool InMapArea(TEditPoint p, std::int32_t clientWidth, std::int32_t clientHeight);

// A selected object's place after a move to the popup point: at most the right edge less its picture width
// and the bottom limit less its picture height; no lower limits.
TEditPoint LimitedMove(TEditPoint place, TEditPoint offset, std::int32_t pictureWidth,
                       std::int32_t pictureHeight, std::int32_t rightLimit, std::int32_t bottomLimit);
