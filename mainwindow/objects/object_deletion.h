#pragma once
// Deleting a map object: through the one removal (lines paused, alarms and every reference purged, map
// modified), then every control-panel block binds its entries by name again. GUI thread only.
#include "core/record/graph_point.h"

#include <memory>

class TObjectRemoval;

// False when nothing was removed (the lines could not be paused, or the object is gone).
bool DeleteMapObject(TObjectRemoval& removal, const std::shared_ptr<TGraphPoint>& object);
// Every control-panel block (kind 23) binds its entries to objects by name at its next poll.
void MarkControlPanelsForRebind();
