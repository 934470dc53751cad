/*
 * Deletes a map object through the given removal and, only when something was removed, flags every
 * control-panel object to bind its entries again.
 */
#include "mainwindow/objects/object_deletion.h"

#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "mainwindow/messages/object_removal.h"

bool DeleteMapObject(TObjectRemoval& removal, const std::shared_ptr<TGraphPoint>& object) {
    if (!IsValidPoint(object) || !PointList.IndexOf(object.get()))
        return false;
    if (!removal.Remove({object}))
        return false;
    // Rebinding runs only after a successful removal, so panels are never flagged when the object
    // stayed.
    MarkControlPanelsForRebind();
    return true;
}

void MarkControlPanelsForRebind() {
    for (const std::shared_ptr<TGraphPoint>& p : PointList.Snapshot())
        if (p->Type == KindControlPanel)
            p->KindArea.Lcz.BindPending = 1;
}
