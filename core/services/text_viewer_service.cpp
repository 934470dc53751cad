/*
 * Routes text-file viewing through a ServiceSlot to the installed viewer, or, while none is
 * installed, to one whose only effect is a single "not available" log entry.
 */
#include "core/services/text_viewer_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableTextViewer final : public ITextViewerService {
public:
    void ShowTextFile(void*, const std::string&, const std::string&) override {
        ReportServiceUnavailable("Text viewer");
    }
};

UnavailableTextViewer standIn;
ServiceSlot<ITextViewerService> slot(standIn);

} // namespace

void SetTextViewerService(ITextViewerService* service) {
    slot.Install(service);
}

ITextViewerService& TextViewerService() {
    return slot.Get();
}
