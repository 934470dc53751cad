/*
 * Holds the installed journal browser in a slot. Until one is installed, the slot's default object
 * only reports that the journal browser is unavailable, so callers still get a usable reference.
 */
#include "journal/windows/journal_browser_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableJournalBrowser final : public IJournalBrowserService {
public:
    void ShowObjectRecords(QWidget*, const TJournalBrowserRequest&) override {
        ReportServiceUnavailable("Journal browser");
    }
};

// This object lives for the whole program, so the slot can fall back to it whenever null is
// installed.
UnavailableJournalBrowser standIn;
ServiceSlot<IJournalBrowserService> slot(standIn);

} // namespace

void SetJournalBrowserService(IJournalBrowserService* service) {
    slot.Install(service);
}

IJournalBrowserService& JournalBrowserService() {
    return slot.Get();
}
