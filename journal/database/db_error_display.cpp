#include "journal/database/db_error_display.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableDbErrorDisplay final : public IDbErrorDisplay {
public:
    void ShowMessageForm(void*, const std::string&, const std::string&) override {
        ReportServiceUnavailable("Database error window");
    }
};

UnavailableDbErrorDisplay standIn;
ServiceSlot<IDbErrorDisplay> slot(standIn);

} // namespace

void SetDbErrorDisplay(IDbErrorDisplay* display) {
    slot.Install(display);
}

IDbErrorDisplay& DbErrorDisplay() {
    return slot.Get();
}
