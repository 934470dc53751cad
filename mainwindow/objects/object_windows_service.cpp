#include "mainwindow/objects/object_windows_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableObjectWindows final : public IObjectWindows {
public:
    bool EditProperties(QWidget*, const std::shared_ptr<TGraphPoint>&) override {
        ReportServiceUnavailable("Object properties");
        return false;
    }
    QWidget* MakeStateWindow(StateWindow, QWidget*, const std::shared_ptr<TGraphPoint>&) override {
        ReportServiceUnavailable("Object state windows");
        return nullptr;
    }
};

UnavailableObjectWindows standIn;
ServiceSlot<IObjectWindows> slot(standIn);

} // namespace

void SetObjectWindows(IObjectWindows* windows) {
    slot.Install(windows);
}

IObjectWindows& ObjectWindows() {
    return slot.Get();
}
