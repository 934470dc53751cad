#include "mainwindow/objects/audio_records_service.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class UnavailableAudioRecords final : public IAudioRecordsWindow {
public:
    void ShowModal(QWidget*) override { ReportServiceUnavailable("Audio records"); }
};

UnavailableAudioRecords standIn;
ServiceSlot<IAudioRecordsWindow> slot(standIn);

} // namespace

void SetAudioRecordsWindow(IAudioRecordsWindow* window) {
    slot.Install(window);
}

IAudioRecordsWindow& AudioRecordsWindow() {
    return slot.Get();
}
