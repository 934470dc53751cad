/*
 * Keeps the map selection as weak pointers to points, plus a frame rectangle and a shown flag, and
 * draws nothing. SelectFrame and CollectFrameObjects refill the selection from the point list for
 * the page that the constructor's callback reports. SelectionList hands out only the points that
 * still exist and are valid, so deleted points drop out of it even before ForgetObject is called.
 */
#include "mainwindow/clipboard/map_selection.h"

#include "core/map/point_geometry.h"
#include "core/record/point_list.h"

#include <utility>

TPlainSelection::TPlainSelection(std::function<std::int32_t()> currentPage)
    : CurrentPage_(std::move(currentPage)) {}

int TPlainSelection::SelectFrame(const QRect& frame) {
    Frame_ = frame;
    FrameVisible_ = true;
    // Returns the count that CollectFrameObjects selects.
    return CollectFrameObjects();
}

std::vector<std::shared_ptr<TGraphPoint>> TPlainSelection::SelectionList() const {
    std::vector<std::shared_ptr<TGraphPoint>> list;
    // Expired pointers and points that fail IsValidPoint are skipped, but they stay in Selected_.
    for (const auto& weak : Selected_)
        if (auto p = weak.lock(); IsValidPoint(p))
            list.push_back(std::move(p));
    return list;
}

int TPlainSelection::CollectFrameObjects() {
    // The selection is cleared before the visibility test, so a hidden frame leaves an empty
    // selection and returns 0.
    Selected_.clear();
    if (!FrameVisible_)
        return 0;
    // An empty callback counts as page 0.
    const std::int32_t page = CurrentPage_ ? CurrentPage_() : 0;
    // Passes left + width and top + height as the far edges, which are one past QRect::right() and
    // QRect::bottom().
    for (const auto& p : PointList.Snapshot())
        if (IntersectsRect(*p, page, Frame_.left(), Frame_.top(), Frame_.left() + Frame_.width(),
                           Frame_.top() + Frame_.height()))
            Selected_.push_back(p);
    return static_cast<int>(Selected_.size());
}

void TPlainSelection::ForgetObject(const TGraphPoint& object) {
    // Also drops entries whose object no longer exists.
    std::erase_if(Selected_, [&](const std::weak_ptr<TGraphPoint>& weak) {
        const auto p = weak.lock();
        return !p || p.get() == &object;
    });
}

void TPlainSelection::SelectFrameText(const QRect& bounds) {
    // Unlike SelectFrame, this leaves the current selection as it is.
    Frame_ = bounds;
    FrameVisible_ = true;
}
