/*
 * Gives the settings dialog its audio service and its service for other subsystems through two
 * slots, each constructed around a default object defined here. Callers reach whatever is
 * installed through SetupAudio and SetupNeighbours, and SetSetupAudio or SetSetupNeighbours
 * installs another one. SetupAudioStandIn and SetupNeighboursStandIn hand out the default objects
 * themselves, so a partial real service can pass on the calls it does not implement. The default
 * audio object names sound devices from ALSA cards. Most other calls invoke
 * ReportServiceUnavailable and report failure, while IpTelConnected, AutoThresholdQueue,
 * DatabaseWriterState and RemoteClientTexts answer false, empty or -1 without reporting.
 */
#include "mainwindow/settings/setup_services.h"

#include "audio/alsa_cards.h"
#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

namespace {

class AlsaSetupAudio final : public ISetupAudio {
public:
    void QueueSound(const std::string&) override { ReportServiceUnavailable("Sound queue"); }
    // Playback names come from AlsaCardNames(false) and recording names from AlsaCardNames(true).
    // The list is fetched anew on each call, so n indexes the cards as they are at that moment.
    std::optional<std::string> PlayDestinationName(int n) override { return Nth(AlsaCardNames(false), n); }
    std::optional<std::string> RecordDestinationName(int n) override { return Nth(AlsaCardNames(true), n); }
    bool SelectMixerControl(const SetupMixerAddr&) override {
        ReportServiceUnavailable("Mixer");
        return false;
    }
    bool AutoSetupMixer() override {
        ReportServiceUnavailable("Automatic mixer setup");
        return false;
    }
    // Answers false without calling ReportServiceUnavailable, unlike the dialog actions of this
    // class.
    bool IpTelConnected() override { return false; }
    void ShowMicrophoneDialog(void*) override { ReportServiceUnavailable("Microphone dialog"); }
    bool ShowMixerDialog(void*) override {
        ReportServiceUnavailable("Mixer dialog");
        return false;
    }
    void ShowCompressionDialog(void*) override { ReportServiceUnavailable("Compression format dialog"); }

private:
    // Bounds-checked pick: with two card names, n = 1 gives the second, while n = 2 or n = -1
    // gives none.
    static std::optional<std::string> Nth(const std::vector<std::string>& names, int n) {
        if (n < 0 || n >= static_cast<int>(names.size()))
            return std::nullopt;
        return names[n];
    }
};

class UnavailableNeighbours final : public ISetupNeighbours {
public:
    void ShowProgramWindow() override { ReportServiceUnavailable("Program window"); }
    void ShowHintStyleDialog(void*) override { ReportServiceUnavailable("Hint style dialog"); }
    void ShowAudioRecords() override { ReportServiceUnavailable("Audio records"); }
    void ShowMotorTypes(void*) override { ReportServiceUnavailable("Motor types dialog"); }
    void ShowCallLoops(void*) override { ReportServiceUnavailable("Security loop dialog"); }
    void ShowCheckFileView() override { ReportServiceUnavailable("Check-file view"); }
    std::optional<CheckFileCounts> CountCheckFiles() override {
        ReportServiceUnavailable("Check-file window");
        return std::nullopt;
    }
    void ShowCheckFileWindow(bool) override { ReportServiceUnavailable("Check-file window"); }
    void ShowAutoThresholdWindow(void*) override { ReportServiceUnavailable("Automatic threshold window"); }
    std::vector<AutoThresholdEntry> AutoThresholdQueue() override { return {}; }
    void ClearAutoThresholdQueue() override { ReportServiceUnavailable("Automatic threshold queue"); }
    int ChooseVideoServerKind(void*) override {
        ReportServiceUnavailable("Video server kind picker");
        return -1;
    }
    // -1 is the interface's value for "without a writer", so the dialog sees no writer rather than
    // an error.
    int DatabaseWriterState() override { return -1; }
    std::vector<std::string> RemoteClientTexts() override { return {}; }
    void DisconnectRemoteClient(const std::string&) override {
        ReportServiceUnavailable("Remote-client server");
    }
};

// Each default object is defined before its slot, so within this file it is constructed before the
// slot built around it.
AlsaSetupAudio audioStandIn;
ServiceSlot<ISetupAudio> audioSlot(audioStandIn);
UnavailableNeighbours neighboursStandIn;
ServiceSlot<ISetupNeighbours> neighboursSlot(neighboursStandIn);

} // namespace

// These return the default objects, not the installed services.
ISetupAudio& SetupAudioStandIn() {
    return audioStandIn;
}
ISetupNeighbours& SetupNeighboursStandIn() {
    return neighboursStandIn;
}

void SetSetupAudio(ISetupAudio* service) {
    audioSlot.Install(service);
}
ISetupAudio& SetupAudio() {
    return audioSlot.Get();
}
void SetSetupNeighbours(ISetupNeighbours* service) {
    neighboursSlot.Install(service);
}
ISetupNeighbours& SetupNeighbours() {
    return neighboursSlot.Get();
}
