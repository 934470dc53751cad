#pragma once
// The one way objects leave the map (menu, selection, command code, page clear, map-set load): with every
// line paused, each object is taken out of PointList, the alarm registers, the call queue, the selection
// and the clipboard and handed to the window to be freed; the map is then modified. Nothing is removed
// when the lines cannot all be paused. GUI thread only.
#include "core/record/graph_point.h"

#include <functional>
#include <memory>
#include <vector>

class IPollingService;

// What the main window keeps of objects besides PointList.
class IObjectRemovalHost {
public:
    virtual ~IObjectRemovalHost() = default;
    // Out of the call queue, the selection and the clipboard; then its picture goes from the map.
    virtual void ForgetObject(const std::shared_ptr<TGraphPoint>& object) = 0;
    virtual void SetMapModified() = 0;
};

class TObjectRemoval {
public:
    TObjectRemoval(IPollingService& polling, IObjectRemovalHost& host);

    // Removes the objects; false (nothing removed) when the lines could not be paused. Objects no longer
    // in PointList are skipped.
    bool Remove(const std::vector<std::shared_ptr<TGraphPoint>>& objects);
    // Removes every object for which pred holds; false when the lines could not be paused.
    bool RemoveIf(const std::function<bool(const TGraphPoint&)>& pred);

private:
    bool Paused(const std::function<void()>& work);

    IPollingService& Polling_;
    IObjectRemovalHost& Host_;
};
