#pragma once
// Where lower code reaches a service of a higher layer: start-up installs the real service; until then,
// and after it is removed, calls go to a stand-in that does nothing visible.

#include <atomic>

template <class Service> class ServiceSlot {
public:
    explicit ServiceSlot(Service& standIn) : StandIn_(standIn) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // Installs the service (null puts the stand-in back). The service must outlive its use.
    void Install(Service* service) { Installed_.store(service); }
    Service& Get() const {
        Service* service = Installed_.load();
        return service ? *service : StandIn_;
    }
    bool IsInstalled() const { return Installed_.load() != nullptr; }

private:
    Service& StandIn_;
    std::atomic<Service*> Installed_{nullptr};
};
