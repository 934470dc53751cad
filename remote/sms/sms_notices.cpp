/*
 * Builds each notice text from the object's name and state text, then queues one copy to every
 * subscriber with a phone whose send bits allow that kind of notice. Nothing is built or queued
 * while the start-up mute counter is nonzero or no SMS thread exists.
 */
#include "remote/sms/sms_notices.h"

#include "core/services/main_window_services.h"
#include "remote/abonents.h"
#include "remote/sms/sms_thread.h"

#include <string>

namespace {

// Nothing during the start-up mute or without the SMS thread.
bool NoticesWanted() {
    return StartupMuteCounter.load() == 0 && SmsSenderThread != nullptr;
}

void Notify(std::int32_t flag, const std::string& text) {
    for (const ABONENT& a : Abonents) {
        if (a.GetPhone().empty())
            continue;
        // Both the general enable bit and the notice's own bit must be set.
        if ((a.Send & AbonentSendEnabled) && (a.Send & flag))
            SmsSenderThread->AddSms(a.GetPhone(), text);
    }
}

} // namespace

void SmsNotifyIntrusion(TGraphPoint& object) {
    if (NoticesWanted())
        Notify(AbonentSendIntrusion, object.GetName() + "- Проникновение в машинное помещение");
}

void SmsNotifyLiftFault(TGraphPoint& object) {
    if (NoticesWanted())
        Notify(AbonentSendLiftFault, object.GetName() + "- Лифт неисправен -" + object.LiftFaultText());
}

void SmsNotifyLiftStopped(TGraphPoint& object) {
    if (NoticesWanted())
        Notify(AbonentSendSafetyDevice, object.GetName() + "-Лифт остановлен-" + object.LiftModeText());
}
