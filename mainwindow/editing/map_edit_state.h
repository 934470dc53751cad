#pragma once
// The edit state of the map: what the mouse or the keyboard is moving, the rubber band and the selection
// frame's mode, the selection, and the popup point. Objects are held weakly and answered only while they
// are valid, so a deleted object is never reached through the edit state. No Qt.
#include "core/record/graph_point.h"
#include "mainwindow/editing/edit_geometry.h"

#include <memory>
#include <vector>

// The selection frame's state.
enum FrameModeValue : int {
    FrameIdle = 0,          // the frame may be visible, showing the last selection
    FrameBand = 1,          // a rubber band being drawn
    FrameDragSelection = 2, // the selection dragged with the frame
    FrameDragAlone = 3,     // the frame dragged alone (a frame text follows it)
    FrameOnText = 4,        // the frame fitted to a text
};

// The object behind a weak reference while it is valid; null otherwise.
inline std::shared_ptr<TGraphPoint> LiveObject(const std::weak_ptr<TGraphPoint>& ref) {
    std::shared_ptr<TGraphPoint> object = ref.lock();
    return IsValidPoint(object) ? object : nullptr;
}

struct TMapEditState {
    std::weak_ptr<TGraphPoint> DraggedObject;
    TEditPoint DragGrabOffset;
    std::weak_ptr<TGraphPoint> CaptionDragObject;
    std::weak_ptr<TGraphPoint> KeyMoveObject;
    std::weak_ptr<TGraphPoint> KeyMoveCaptionObject;
    bool CursorMovedByKey = false;
    // Qt key code of the key last pressed, 0 after any key is released.
    int LastKeyDown = 0;
    // Modifiers of the last key or mouse press (Qt::KeyboardModifiers as an int).
    int LastShiftState = 0;
    TEditPoint PopupPoint;
    TEditPoint FrameAnchor;
    int FrameMode = FrameIdle;
    int GrabbedHandle = HandleNone;
    // The hover point that restarts the hint when the mouse leaves it by more than 3 pixels.
    TEditPoint HoverPoint;

    // The objects selected with the rubber band, in PointList order; only valid ones are answered.
    std::vector<std::shared_ptr<TGraphPoint>> Selection() const {
        std::vector<std::shared_ptr<TGraphPoint>> live;
        for (const auto& ref : SelectionList)
            if (auto object = LiveObject(ref))
                live.push_back(std::move(object));
        return live;
    }
    std::vector<std::weak_ptr<TGraphPoint>> SelectionList;
};
