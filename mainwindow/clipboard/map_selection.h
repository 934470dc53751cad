#pragma once
// The map's selection as the clipboard uses it: the selected objects and the selection frame around them.
// TPlainSelection keeps both without drawing anything, for a window that has no frame of its own.
#include "core/record/graph_point.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IMapSelection {
public:
    virtual ~IMapSelection() = default;

    // The selected objects still on the map, in selection order.
    virtual std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const = 0;
    virtual void ClearSelection() = 0;
    // The frame's bounds, also while it is hidden (after a page change).
    virtual QRect Frame() const = 0;
    virtual bool FrameVisible() const = 0;
    virtual void ShowSelectionFrame(bool show) = 0;
    // Selects again the objects of the current page whose picture has a corner in the visible frame.
    virtual int CollectFrameObjects() = 0;
    // Takes a deleted object out of the selection.
    virtual void ForgetObject(const TGraphPoint& object) = 0;
    // Hides the marker of the last pressed object.
    virtual void HideObjectMarker() = 0;
    // Fits the frame to a text's bounds and shows it, so that its corners resize the text.
    virtual void SelectFrameText(const QRect& bounds) = 0;
};

class TPlainSelection : public IMapSelection {
public:
    explicit TPlainSelection(std::function<std::int32_t()> currentPage);

    // Places and shows the frame and selects what it covers; the count selected.
    int SelectFrame(const QRect& frame);

    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override;
    void ClearSelection() override { Selected_.clear(); }
    QRect Frame() const override { return Frame_; }
    bool FrameVisible() const override { return FrameVisible_; }
    void ShowSelectionFrame(bool show) override { FrameVisible_ = show; }
    int CollectFrameObjects() override;
    void ForgetObject(const TGraphPoint& object) override;
    void HideObjectMarker() override {}
    void SelectFrameText(const QRect& bounds) override;

private:
    std::function<std::int32_t()> CurrentPage_;
    std::vector<std::weak_ptr<TGraphPoint>> Selected_;
    QRect Frame_;
    bool FrameVisible_ = false;
};
