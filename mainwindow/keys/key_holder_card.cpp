#include "mainwindow/keys/key_holder_card.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableCard final : public IKeyHolderCard {
public:
    void Show(const TMCODE&) override { ReportServiceUnavailable("Key-holder card"); }
    void Hide() override { ReportServiceUnavailable("Key-holder card"); }
};

UnavailableCard standIn;
ServiceSlot<IKeyHolderCard> slot(standIn);

} // namespace

void SetKeyHolderCard(IKeyHolderCard* service) {
    slot.Install(service);
}
IKeyHolderCard& KeyHolderCard() {
    return slot.Get();
}
