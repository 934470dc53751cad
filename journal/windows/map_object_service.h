#pragma once
// Showing an alarm's object on the map from the alarm windows: the main window installs the service at
// start-up; until then showing does nothing and says so.
#include <memory>

class TGraphPoint;

class IMapObjectService {
public:
    virtual ~IMapObjectService() = default;
    // Switches to the object's map page and marks the object.
    virtual void ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) = 0;
};

// Installs the service (null puts the stand-in back). The service must outlive its use.
void SetMapObjectService(IMapObjectService* service);
// The installed service, or the stand-in that shows nothing.
IMapObjectService& MapObjectService();
