#include "core/services/click_program_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableClickPrograms final : public IClickProgramService {
public:
    bool RunClickProgramFile(const std::string&) override {
        ReportServiceUnavailable("Click programs");
        return false;
    }
};

// Lives as long as the slot, which falls back to it whenever null is installed.
UnavailableClickPrograms standIn;
ServiceSlot<IClickProgramService> slot(standIn);

} // namespace

void SetClickProgramService(IClickProgramService* service) {
    slot.Install(service);
}

IClickProgramService& ClickProgramService() {
    return slot.Get();
}
