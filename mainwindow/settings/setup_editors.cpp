#include "mainwindow/settings/setup_editors.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableEditors final : public ISetupEditors {
public:
    bool EditLine(void*, CMVINFO&) override {
        ReportServiceUnavailable("Line dialog");
        return false;
    }
    void ShowLineCommandWindow() override { ReportServiceUnavailable("Manual line request window"); }
    bool EditSubscriber(void*, ABONENT&) override {
        ReportServiceUnavailable("Subscriber editor");
        return false;
    }
    bool SetMixerControlValue(const SetupMixerAddr&, int) override {
        ReportServiceUnavailable("Mixer");
        return false;
    }
};

UnavailableEditors standIn;
ServiceSlot<ISetupEditors> slot(standIn);

} // namespace

void SetSetupEditors(ISetupEditors* service) {
    slot.Install(service);
}
ISetupEditors& SetupEditors() {
    return slot.Get();
}
