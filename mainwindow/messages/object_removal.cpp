#include "mainwindow/messages/object_removal.h"

#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "mainwindow/startup/system_services.h"

TObjectRemoval::TObjectRemoval(IPollingService& polling, IObjectRemovalHost& host)
    : Polling_(polling), Host_(host) {}

bool TObjectRemoval::Paused(const std::function<void()>& work) {
    // Threads waiting on a gateway answer give way at once.
    Polling_.SetGatewayTimeout(1);
    if (!Polling_.PauseAll()) {
        Polling_.SetGatewayTimeout(CmvTimeOut.load());
        return false;
    }
    work();
    Polling_.SetGatewayTimeout(CmvTimeOut.load());
    Polling_.ReleaseAll();
    Host_.SetMapModified();
    return true;
}

bool TObjectRemoval::Remove(const std::vector<std::shared_ptr<TGraphPoint>>& objects) {
    return Paused([&] {
        for (const std::shared_ptr<TGraphPoint>& object : objects) {
            if (!object || !PointList.IndexOf(object.get()))
                continue;
            // The registers find an object's entries only while it is valid: before it leaves the list.
            LiftAlarmList.DeleteOfPoint(object);
            SecurityAlarmList.DeleteOfPoint(object);
            if (PointList.Remove(object.get()))
                Host_.ForgetObject(object);
        }
    });
}

bool TObjectRemoval::RemoveIf(const std::function<bool(const TGraphPoint&)>& pred) {
    std::vector<std::shared_ptr<TGraphPoint>> chosen;
    for (const std::shared_ptr<TGraphPoint>& object : PointList.Snapshot())
        if (pred(*object))
            chosen.push_back(object);
    // Last first, so that the pictures go as the list shrinks from its end.
    return Remove({chosen.rbegin(), chosen.rend()});
}
