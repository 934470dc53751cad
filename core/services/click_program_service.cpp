#include "core/services/click_program_service.h"

#include "core/services/unavailable_service.h"

#include <atomic>

namespace {

class UnavailableClickPrograms final : public IClickProgramService {
public:
    bool RunClickProgramFile(const std::string&) override {
        ReportServiceUnavailable("Click programs");
        return false;
    }
};

UnavailableClickPrograms standIn;
std::atomic<IClickProgramService*> installed{nullptr};

} // namespace

void SetClickProgramService(IClickProgramService* service) {
    installed.store(service);
}

IClickProgramService& ClickProgramService() {
    IClickProgramService* service = installed.load();
    return service ? *service : standIn;
}
