/*
 * Holds the installed map service in a slot. Until one is installed, the slot's default object
 * only reports that map objects are unavailable, so callers still get a usable reference.
 */
#include "journal/windows/map_object_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableMapObjectService final : public IMapObjectService {
public:
    void ShowPointOnMap(const std::shared_ptr<TGraphPoint>&) override {
        ReportServiceUnavailable("Map objects");
    }
};

// This object lives as long as the program, so the slot can return to it when null is installed.
UnavailableMapObjectService standIn;
ServiceSlot<IMapObjectService> slot(standIn);

} // namespace

void SetMapObjectService(IMapObjectService* service) {
    slot.Install(service);
}

IMapObjectService& MapObjectService() {
    return slot.Get();
}
